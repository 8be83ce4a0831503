// Camera of the 3D view: the accumulated orientation (modelview matrix), the model translation, the
// rotation centre and zoom offset, the projection shape and the two frusta, and the rotate and
// translate primitives that navigation, spinning and the camera-distance setting use.
#pragma once
#include "model/Vector.h"
#include "vectrix/PyramidOfView.h"
#include "view/GLMatrix.h"

// The axis-aligned box around the bounds of every molecule of a scene (all zeros when empty).
struct CSceneBox {
    float m_min[3] = {0.0f, 0.0f, 0.0f};
    float m_max[3] = {0.0f, 0.0f, 0.0f};

    static CSceneBox FromMolecules(const CVector_CNode* molecules);
    CPoint3f GetCenter() const;
};

class CViewCamera {
public:
    CViewCamera();

    // Projection shape and the frusta for a client area of w x h pixels (0 counts as 1, so neither
    // the projection nor the frustum planes ever degenerate).
    void Resize(int w, int h);
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    float GetAspect() const { return m_fAspect; }
    float GetVerticalAngle() const { return m_fVerticalAngle; }  // degrees
    // The focal length in pixels that maps a screen offset to eye space at depth 1.
    float GetFocalLength() const;

    // Identity orientation, scene centred in x and y, near face of the box at the fit distance.
    void ResetModelPosition(const CSceneBox& box);
    // Keeps the orientation and places the turned scene so that its atoms (the box's corners when
    // molecules is null or holds no atom) fill the view as much as the reset makes them fill it.
    void FitToWindow(const CSceneBox& box, const CVector_CNode* molecules = nullptr);
    void ResetRotationCenter(const CSceneBox& box);
    void SetRotationCenter(float x, float y, float z);
    void SetCameraDistance(float d);
    float GetCameraDistance() const { return -m_fZoomOffset; }

    // Turn by angle degrees about the screen axis a through the rotation centre; in transformation
    // mode only the moved-part matrix turns.
    void Rotate(const CVector3f& a, float angle);
    void RotateX(float angle) { Rotate(CVector3f(1, 0, 0), angle); }
    void RotateY(float angle) { Rotate(CVector3f(0, 1, 0), angle); }
    void RotateZ(float angle) { Rotate(CVector3f(0, 0, 1), angle); }
    // Move by s along the screen axis a; outside transformation mode moves along z add to the zoom.
    void Translate(const CVector3f& a, float s);
    void TranslateX(float s) { Translate(CVector3f(1, 0, 0), s); }
    void TranslateY(float s) { Translate(CVector3f(0, 1, 0), s); }
    void TranslateZ(float s);

    // The moved part follows the camera again (end of a drag).
    void SyncMovedPart();
    // The frame transform: modelview times the translation by the model translation.
    CGLMatrix GetFrameMatrix() const;
    // Writes the coordinates at which the selected atoms of non-hidden nodes were drawn during a
    // transformation-mode drag back into the molecules, then recomputes their bounds and axes.
    // Returns the number of atoms written.
    int WriteBackMovedAtoms(const CVector_CNode* molecules) const;

    // Eye-space position of a model point under the frame transform.
    CPoint3f ToEye(const CTuple3f& p) const { return GetFrameMatrix().Transform(p); }

    bool m_bTransformationMode = false;
    float m_fFieldOfView = 30.0f;
    float m_fNearPlane = 1.0f;
    float m_fFarPlane = 100000.0f;
    float m_fZoomOffset = 0.0f;
    CPoint3f m_RotationCenter;
    CPoint3f m_ModelTranslation;
    CPoint3f m_MovedPartTranslation;
    CGLMatrix m_Modelview;
    CGLMatrix m_MovedPartMatrix;
    CPyramidOfView m_CullingFrustum;
    CPyramidOfView m_SelectionFrustum;

private:
    // The model translation that centres the box (already expressed in the frame it is seen in).
    CVector3f FitTranslation(const float* min, const float* max) const;

    int m_nWidth = 1, m_nHeight = 1;
    float m_fAspect = 1.0f;
    float m_fVerticalAngle = 30.0f;
};
