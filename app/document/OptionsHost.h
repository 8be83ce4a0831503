// What the option dialogs (model options, element colours, lights, view options) ask of the
// application. The application implements it; the dialogs hold the interface only.
#pragma once

class COptionsHost {
public:
    virtual ~COptionsHost() = default;

    // Settled hides and shows of the molecule tree: the scene is rebuilt.
    virtual void UpdateScene() = 0;
    // The colour dialog's element colours into the colour manager, then a scene update.
    virtual void ApplyElementColors() = 0;
    // The colour manager's built-in element colours, shown again in the colour dialog.
    virtual void ResetElementColors() = 0;
    // One light of the 3D view, named by its bit (1 front, 2 back, 4 top left, 8 top right,
    // 16 bottom left, 32 bottom right).
    virtual void SetLightIntensity(int lightBit, float intensity) = 0;
    virtual void EnableLight(int lightBit, bool on) = 0;
    // The options dialog's values into the document and the view.
    virtual void ApplyViewOptions() = 0;
};
