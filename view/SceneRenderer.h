// Draws the scene of the 3D view with fixed-function OpenGL into whatever context is current: the
// GL state and six eye-fixed lights, projection, the fast frame while dragging (prebuilt lines only)
// and the full lit frame (culling, spheres and half-bond cylinders with distance-dependent detail).
// It knows neither the widget nor the document: the host hands it the molecules and the settings.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "model/Vector.h"
#include "view/AtomBatch.h"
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
    int m_nAtomVertices = 0;                 // vertices the spheres and half bonds sent
    int m_nAtomTriangles = 0;                // triangles of them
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
    CGLMatrix GetLastFrameMatrix() const { return m_nFramesDrawn > 0 ? m_LastFrame : m_Camera.GetFrameMatrix(); }
    // Frames drawn so far, still and dragging (what waits for the next frame watches).
    int CountFramesDrawn() const { return m_nFramesDrawn; }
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
    const CAtomBatch& AtomBatch() const { return m_AtomBatch; }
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
    // The model length one pixel spans at the point of a sphere nearest the eye (at least at the
    // near plane); 0 for a sphere wholly outside the culling frustum.
    float GetPixelSize(const CTuple3f& centre, float radius) const;
    // Backbone tubes drawn with the pieces shorter than a pixel merged and the runs outside the view
    // left out; off, every piece.
    bool m_bMergeSubpixelPieces = true;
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
    // Spheres and half bonds of each molecule gathered into one batch of shared vertices (each
    // half bond one ring of quads, its middle disk left out where the partner's half hides it, the
    // faces turned away culled). Off: each atom tessellated by the quadrics in its own frame, the
    // way the batch's picture is checked against.
    bool m_bBatchAtoms = true;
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
    // Calls draw for every atom of the molecule that the full frame draws (not hidden, not off, seen
    // in the last culling), in tree order.
    template <class F> void ForEachDrawnAtom(CMolecule* molecule, F draw) const;
    // What the full frame draws of an atom: its sphere (radius 0: none), its halves of bonds or not,
    // the segments its detail value gives and its colour. False when it draws nothing.
    struct SAtomLook {
        CPoint3f m_Position;
        float m_fRadius = 0.0f;
        bool m_bBonds = false;
        int m_nSphereSegments = 0, m_nCylinderSegments = 0;
        float m_Color[3] = {0, 0, 0};
    };
    bool GetAtomLook(CAtom* atom, SAtomLook& look) const;
    // Calls draw with the partner of each bond of which the atom draws its half.
    template <class F> static void ForEachBondPartner(const CAtom* atom, F draw);
    // The molecule's spheres and half bonds, each atom in its own frame (quadrics or templates).
    void DrawMoleculeAtoms(CMolecule* molecule);
    // The molecule's spheres and half bonds through the batch.
    void BatchMoleculeAtoms(CMolecule* molecule);
    unsigned TemplateList(int kind, int segments);
    void ForgetTemplates();

    const CVector_CNode* m_pMolecules = nullptr;
    CViewSettings m_Settings;
    CViewCamera m_Camera;
    CBondLineArrays m_Lines;
    CBackboneModels m_Backbone;
    CAtom* m_pCenterAtom = nullptr;
    CGLMatrix m_LastFrame;
    int m_nFramesDrawn = 0;
    float m_BackgroundColor[4] = {0, 0, 0, 0};
    float m_fFogStart = 0.0f, m_fFogEnd = 0.0f;
    CVector3f m_FocusPoint;
    CSurfaceModel m_SurfaceModel;
    unsigned char* m_pSurfaceUnseen = nullptr;
    int m_nSurfaceEntries = 0;
    GLUquadric* m_pQuadric = nullptr;
    CAtomBatch m_AtomBatch;
    std::vector<const CAtom*> m_BondDrawers;  // of the molecule in the batch, sorted
    std::map<std::pair<int, int>, unsigned> m_Templates;  // (kind, segments) -> display list
    struct SLight {
        bool m_bEnabled = true;
        float m_Color[4] = {0.5f, 0.5f, 0.5f, 1.0f};  // diffuse and specular
    };
    SLight m_Lights[6];  // by GL light index
    void ApplyLights() const;
};
