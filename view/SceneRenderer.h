// Draws the scene of the 3D view with fixed-function OpenGL into whatever context is current: the
// GL state and six eye-fixed lights, projection, the fast frame while dragging (prebuilt lines only)
// and the full lit frame (culling, spheres and half-bond cylinders with distance-dependent detail).
// It knows neither the widget nor the document: the host hands it the molecules and the settings.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "model/Vector.h"
#include "view/BondLineArrays.h"
#include "view/ViewCamera.h"
#include "view/ViewSettings.h"
#include "view/backbone/BackboneModels.h"
#include "view/surface/SurfaceModel.h"

class CAtom;
class CMolecule;
struct GLUquadric;

// What the last frame drew, for tests and benchmarks.
struct CFrameStats {
    int m_nSpheres = 0;
    int m_nCylinders = 0;                    // half-bond cylinders
    std::map<int, int> m_SphereSegments;     // slices (= stacks) -> spheres drawn with them
    std::map<int, int> m_CylinderSegments;   // sides -> half cylinders drawn with them
    std::vector<std::pair<int, int>> m_HBondRanges, m_SelectedHBondRanges;  // (start, count) drawn
    int m_nLineVertices = 0;                 // vertices of all line arrays drawn
    int m_nSurfaces = 0;                     // molecular surfaces drawn
    void Clear() { *this = CFrameStats(); }
};

class CSceneRenderer {
public:
    // Light bits (which light of the six a call addresses).
    static constexpr int LIGHT_FRONT = 1, LIGHT_BACK = 2, LIGHT_TOP_LEFT = 4, LIGHT_TOP_RIGHT = 8,
                         LIGHT_BOTTOM_LEFT = 16, LIGHT_BOTTOM_RIGHT = 32;

    CSceneRenderer();
    ~CSceneRenderer();
    CSceneRenderer(const CSceneRenderer&) = delete;
    CSceneRenderer& operator=(const CSceneRenderer&) = delete;

    // With the context current: the fixed state and the six lights (set under an identity modelview,
    // so they stay fixed relative to the eye). Call once per context.
    void InitializeGL();
    // With the context current: viewport, projection and frusta for a w x h client area.
    void Resize(int w, int h);
    // With the context current: one frame. Dragging draws the fast frame.
    void DrawFrame(bool dragging);
    // The frame transform of the last frame drawn (picks are made in the frame on the screen); the
    // camera's own before the first frame.
    CGLMatrix GetLastFrameMatrix() const { return m_bFrameDrawn ? m_LastFrame : m_Camera.GetFrameMatrix(); }
    // With the context current: forget the display lists (before the context goes away).
    void ReleaseGL();

    // The scene and the values drawn. The molecule list is not owned.
    void SetMolecules(const CVector_CNode* molecules) { m_pMolecules = molecules; }
    const CVector_CNode* GetMolecules() const { return m_pMolecules; }
    CViewSettings& Settings() { return m_Settings; }
    const CViewSettings& Settings() const { return m_Settings; }
    CViewCamera& Camera() { return m_Camera; }
    const CViewCamera& Camera() const { return m_Camera; }
    const CBondLineArrays& Lines() const { return m_Lines; }
    // Rebuilds the line arrays from the tree (selection, visibility, colours, star size).
    void RebuildLines();
    // Rebuilds the backbone models of the chains (styles, colours, detail, sizes).
    void RebuildBackbone() { m_Backbone.Build(m_pMolecules, m_Settings); }
    CBackboneModels& Backbone() { return m_Backbone; }
    const CBackboneModels& Backbone() const { return m_Backbone; }
    // Rubber-band selection by what the lit backbone models draw: calls select once for every
    // residue with a triangle not wholly outside the frustum (the solid trace at this frame's detail).
    int SelectBackboneInFrustum(const CPyramidOfView& frustum, const std::function<void(CResidue*)>& select) const {
        return m_Backbone.SelectInFrustum(
            frustum, m_Settings, [this](const CTuple3f& p) { return GetDetailWeight(p); }, select);
    }
    // The document's rebuild: nothing unless its changed flag is set; otherwise the geometry is
    // rebuilt and the flag cleared. True when the host must repaint.
    bool RebuildScene(bool& changed);

    // Camera requests of the document.
    CSceneBox GetSceneBox() const { return CSceneBox::FromMolecules(m_pMolecules); }
    // Half the diagonal of the given molecule's box; 0 without one.
    static float GetSceneRadius(const CNode* lastMolecule);
    void ResetCamera(const CNode* lastMolecule);
    void ResetModelPosition() { m_Camera.ResetModelPosition(GetSceneBox()); }
    void FitToWindow() { m_Camera.FitToWindow(GetSceneBox(), m_pMolecules); }
    void ResetRotationCenter();
    void SetRotationCenter(float x, float y, float z) { m_Camera.SetRotationCenter(x, y, z); }
    CAtom* GetCenterAtom() const { return m_pCenterAtom; }
    void SetCenterAtom(CAtom* atom);

    // Lights; any other bit addresses no light. Kept here and applied at every frame, so they need no
    // current context and survive a new one.
    bool IsLightEnabled(int bit) const;
    void EnableLight(int bit, bool on);
    float GetLightIntensity(int bit) const;
    void SetLightIntensity(int bit, float v);
    void SetLightColor(int bit, const float* rgb);
    static int LightOfBit(int bit);  // GL_LIGHTn, or -1

    void SetBackgroundColor(float r, float g, float b, float a);
    void GetBackgroundColor(float* rgba) const;
    void SetFogStart(float v);
    void SetFogEnd(float v);
    float GetFogStart() const { return m_fFogStart; }
    float GetFogEnd() const { return m_fFogEnd; }

    // Culling of the tree against the frustum (sets node visibility and the focus point); needs the
    // frame transform, which DrawFrame supplies, or the camera's when called alone.
    void UpdateVisibility();
    void UpdateVisibility(const CGLMatrix& frame);
    // Detail weight of a model point: 1 near the eye, falling to 0 at the detail-far distance.
    float GetDetailWeight(const CTuple3f& p) const;
    const CVector3f& GetFocusPoint() const { return m_FocusPoint; }

    // The molecular surfaces, drawn last in the full frame.
    CSurfaceModel& Surfaces() { return m_SurfaceModel; }
    const CSurfaceModel& Surfaces() const { return m_SurfaceModel; }
    // Per molecule: 1 until something of it is seen in a frame (the surfaces' bookkeeping).
    void SetSurfaceUnseen(unsigned char* flags, int entries) {
        m_pSurfaceUnseen = flags;
        m_nSurfaceEntries = entries;
    }

    // Sphere and cylinder templates in display lists (same triangles, compiled once per segment
    // count) instead of tessellating every atom every frame. Off: on Mesa's software renderer the
    // replay of one small list per atom measured about twice as slow as tessellating.
    bool m_bUseTemplates = false;
    // Lines of the dragging frame smoothed like those of the still frame. Off: on Mesa's software
    // renderer smoothed 2-pixel lines cost about 2.5 times plain ones, which kept a drag of a
    // 100,000-atom scene far from interactive; the still frame drawn when the drag ends is smoothed.
    bool m_bSmoothDragLines = false;
    float m_fDetailNear = 0.0f;
    float m_fDetailFar = 300.0f;
    CFrameStats m_Stats;

    // Drawing steps of the frame (the frame transform current).
    void DrawSelectionLines();
    void DrawBondLines();
    void DrawHBondLines(int start, int count);
    void DrawSelectedHBondLines(int start, int count);
    void DrawAtomsAndBonds();
    // In rotation-centre mode: the translucent marker on the rotation centre.
    void DrawRotationCenter();

private:
    void SelectionColor(float* rgb) const;
    void DrawSphere(float radius, int segments);
    void DrawHalfBond(const CAtom* atom, const CAtom* partner, float radius, int segments);
    unsigned TemplateList(int kind, int segments);
    void ForgetTemplates();

    const CVector_CNode* m_pMolecules = nullptr;
    CViewSettings m_Settings;
    CViewCamera m_Camera;
    CBondLineArrays m_Lines;
    CBackboneModels m_Backbone;
    CAtom* m_pCenterAtom = nullptr;
    CGLMatrix m_LastFrame;
    bool m_bFrameDrawn = false;
    float m_BackgroundColor[4] = {0, 0, 0, 0};
    float m_fFogStart = 0.0f, m_fFogEnd = 0.0f;
    CVector3f m_FocusPoint;
    CSurfaceModel m_SurfaceModel;
    unsigned char* m_pSurfaceUnseen = nullptr;
    int m_nSurfaceEntries = 0;
    GLUquadric* m_pQuadric = nullptr;
    std::map<std::pair<int, int>, unsigned> m_Templates;  // (kind, segments) -> display list
    struct SLight {
        bool m_bEnabled = true;
        float m_Color[4] = {0.5f, 0.5f, 0.5f, 1.0f};  // diffuse and specular
    };
    SLight m_Lights[6];  // by GL light index
    void ApplyLights() const;
};
