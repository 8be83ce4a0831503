// What the document asks of the 3D view: scene rebuilds, camera, lights, background and surfaces. The
// view implements it; the document holds the interface only, so the document never depends on the view.
#pragma once

#include <memory>

class CSurfaceSet;

class CDocumentView {
public:
    virtual ~CDocumentView() = default;

    virtual void RebuildScene() = 0;
    // A new scene: drop what was built for the previous one and reset the camera to the new one.
    virtual void ResetScene() = 0;
    virtual void ResetModelPosition() = 0;
    virtual void FitToWindow() = 0;
    virtual void ResetRotationCenter() = 0;
    virtual void SetCameraDistance(float d) = 0;
    virtual float GetCameraDistance() const = 0;
    virtual bool IsLightEnabled(int bit) const = 0;
    virtual void EnableLight(int bit, int enable) = 0;
    virtual float GetLightIntensity(int bit) const = 0;
    virtual void SetLightIntensity(int bit, float v) = 0;
    virtual void SetBackgroundColor(float r, float g, float b, float a) = 0;
    // A new array of four floats (red, green, blue, alpha) that the caller frees with delete[].
    virtual float* GetBackgroundColor() const = 0;

    // Surfaces: the view draws from copies of the set's table pointers until the next SetSurfaces
    // (null: draw none) or ResetScene; it never frees them. A view that draws no surfaces keeps these.
    virtual void SetSurfaces(CSurfaceSet*) {}
    // Fills the surface colours from the molecules' schemes and potentials.
    virtual void ColorSurfaces() {}
    // The surface dots of molecule index in dot order, three floats each; null when it has no grid.
    virtual std::unique_ptr<float[]> GetSurfaceDots(int*, int) const { return nullptr; }
};
