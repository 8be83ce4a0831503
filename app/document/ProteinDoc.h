// The single document: the scene as the 3D view sees it (molecule list, detail level, geometry
// sizes, surface parameters, speeds, selection mode and saved selections), with the operations
// that apply display styles to the molecules and forward camera, light and surface calls to the view.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Vector.h"

#include "app/document/DocumentView.h"
#include "app/document/SceneChangedListener.h"

class CColorManager;
class CMolecule;
class CNode;
class CRenderingContext;
class CSurfaceSet;
class QWidget;

class CProteinDoc {
public:
    // The status-bar selection text keeps at most this many characters.
    static constexpr std::size_t SELECTION_TEXT_LENGTH = 99;

    CProteinDoc();
    ~CProteinDoc();
    CProteinDoc(const CProteinDoc&) = delete;
    CProteinDoc& operator=(const CProteinDoc&) = delete;

    // The document is never saved or loaded: saving succeeds without writing anything.
    bool OnNewDocument();
    bool DoFileSave() { return true; }

    // Links of the document: the application it reports scene changes to, the 3D view it forwards
    // to and the widgets redrawn by an update of all views (none of them owned).
    void SetApp(CSceneChangedListener* app) { m_pApp = app; }
    void SetView(CDocumentView* view) { m_pView = view; }
    CDocumentView* GetView() const { return m_pView; }
    void AddView(QWidget* view);
    void UpdateAllViews();

    // Scene list.
    CVector_CNode* GetMolecules() const { return m_pMolecules.get(); }
    void AddMolecules(CVector_CNode* molecules);
    void AddMolecule(CMolecule* molecule);
    void RemoveAllMolecules();
    void SetMolecules(CVector_CNode* molecules);
    CMolecule* GetLastMolecule() const { return m_pLastMolecule; }

    // Display style.
    void ApplyRenderingContext(CRenderingContext* context);
    void ApplyRenderingContextToNode(CRenderingContext* context, CNode* node);
    void ApplyRenderingContextAndUpdate(CRenderingContext* context);
    void ApplyRenderingContextToNodeAndUpdate(CRenderingContext* context, CNode* node);
    void ExtractSceneContext(CRenderingContext* context);
    void ExtractNodeContext(CRenderingContext* context, CNode* node);
    void UpdateScene();
    // sender: the object that changed the scene; null for the document's own saved selections.
    void OnSceneChanged(const void* sender);

    // Selection.
    bool IsAllSelected() const;
    bool IsPartiallySelected() const;
    const char* GetSelectionText();
    void SetSelectionMode() { m_bSelectionMode = true; }
    void ClearSelectionMode() { m_bSelectionMode = false; }
    bool IsSelectionMode() const { return m_bSelectionMode; }
    int GetSelectionOperation() const { return m_nSelectionOperation; }
    void SetSelectionOperation(int operation) { m_nSelectionOperation = operation; }
    void SaveSelection(const char* id);
    void SetSelection(const char* id);
    void AddSelection(const char* id);
    CVector_CSelectionList* GetSelectionLists() const { return m_pSelectionLists.get(); }
    void RemoveAllSelections();

    // View state.
    void SetDetailLevel(int level);
    int GetSphereSegments(int level) const { return level + 3; }
    int GetCylinderSegments(int level) const { return (level / 2) * 2 + 3; }
    void SetColorManager(CColorManager* manager) { m_pColorManager = manager; }
    bool IsHBondsShown() const { return m_bHBonds; }
    bool IsSpinOn() const { return m_bSpin; }
    void SetSpin(bool on) { m_bSpin = on; }
    void SetTransformationMode(bool on);
    void SetRotationCenterMode(bool on);

    // Forwarded to the 3D view.
    void ResetModelPosition();
    void FitToWindow();
    void ResetRotationCenter();
    int IsLightEnabled(int lightBit) const;
    float GetLightIntensity(int lightBit) const;
    void EnableLight(int lightBit, bool on);
    void SetLightIntensity(int lightBit, float intensity);
    void SetBackgroundColor(float r, float g, float b, float a);
    // A new array of four floats (red, green, blue, alpha) that the caller frees with delete[].
    float* GetBackgroundColor() const;
    void SetCameraDistance(float distance);
    float GetCameraDistance() const;
    // The view draws the set's surfaces (null: none, while a surface task changes the tables).
    void SetSurfaces(CSurfaceSet* surfaces);
    void ColorSurfaces();
    std::unique_ptr<float[]> GetSurfaceDots(int* count, int index) const;
    // The spin delay, milliseconds between two spin steps (100 at start). The document keeps it, so
    // it is stored and restored with or without a 3D view; the view's spin pacer reads it per step.
    void SetSpinDelay(std::int64_t milliseconds) { m_nSpinDelay = milliseconds; }
    std::int64_t GetSpinDelay() const { return m_nSpinDelay; }

    // Display members read directly by the view (defaults of the constructor).
    bool m_bSpin = false;
    int m_nDetailLevel = 15;
    int m_nWorkingLevel = 15;
    int m_nSphereSegments = 18;
    int m_nCylinderSegments = 17;
    float m_fStickSize = 0.25f;       // Å
    float m_fSpare = 0.5f;            // not used by the shell
    float m_fBallSize = 0.5f;
    float m_fCPKScale = 1.0f;         // factor on the van-der-Waals radius
    float m_fStarSize = 0.3f;
    float m_fRibbonWidth = 1.0f;
    float m_fStrandWidth = 1.0f;
    float m_fHelixRadius = 1.0f;
    float m_fTraceRadius = 0.5f;
    float m_fWormRadius = 0.3f;
    float m_fSolventRadius = 0.5f;    // surface parameters
    float m_fSmoothFactor = 0.5f;
    float m_fSurfaceAlpha = 0.6f;     // the surface base value; nothing changes it
    int m_nVoxelCount = 40;
    CColorManager* m_pColorManager = nullptr;
    bool m_bChanged = false;
    bool m_bRotationCenterMode = false;
    bool m_bTransformationMode = false;
    CMolecule* m_pLastMolecule = nullptr;
    float m_fRotationSpeed = 0.4f;
    float m_fScalingSpeed = 0.4f;
    std::unique_ptr<CVector_CSelectionList> m_pSelectionLists;
    bool m_bHBonds = true;
    bool m_bSelectionMode = false;
    int m_nSelectionOperation = 0;     // 0 normal, 1 OR, 2 XOR
    std::unique_ptr<CVector_CNode> m_pMolecules; // the list is owned, the molecules are not
    std::string m_szSelectionText;
    std::atomic<std::int64_t> m_nSpinDelay{100};

private:
    // Applies (or extracts) the context on the selected objects of node, or on node itself.
    void UpdateNodeProperties(CRenderingContext* context, CNode* node, int mask, bool useSelection);
    void ExtractFromNode(CRenderingContext* context, CNode* node, bool useSelection);

    CSceneChangedListener* m_pApp = nullptr;
    CDocumentView* m_pView = nullptr;
    std::vector<QWidget*> m_views;
};
