// The application's broadcasts and scene state: model and scene changes, applied display
// properties, clearing the scene, the title and status texts, and the small forwards to the document.
#include "shell/ProteinApp.h"

#include "app/document/ProteinDoc.h"
#include "shell/MainFrame.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/MoleculeTreeDialog.h"
#include "dialogs/SavedSelectionsDialog.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "model/Node.h"
#include "model/RenderingContext.h"
#include "model/colour/ColorManager.h"
#include "seqpanel/ISeqPanel.h"

// Hands the event name to the m_onBroadcast callback; with no callback set the call does nothing,
// so every caller may broadcast unconditionally.
void CProteinApp::Broadcast(const char* name) {
    if (m_onBroadcast)
        m_onBroadcast(name);
}

// Runs after the molecule list changes. It pushes m_pMoleculeContext to each non-null molecule and
// hands the list to the display options dialog and the document. It then refreshes the dialogs,
// sequence viewer and inspection windows. Command states are updated last so they see the final
// state.
void CProteinApp::OnModelChanged() {
    Broadcast("OnModelChanged");
    SetDefaultDisplayPreset();
    for (int i = 0; i < m_pMolecules->Size(); ++i)
        if (CNode* molecule = m_pMolecules->Get(i))
            molecule->SetProperties(m_pMoleculeContext.get());
    if (m_pDisplayOptionsDialog) {
        m_pDisplayOptionsDialog->SetMolecules(m_pMolecules.get());
        m_pDisplayOptionsDialog->UpdateControls();
    }
    if (m_pDocument) {
        // The color manager reads the document's molecule list before SetMolecules replaces it two
        // lines down, so reordering these calls changes which list it gets.
        m_pDocument->SetColorManager(m_pColorManager.get());
        m_pColorManager->SetData(m_pDocument->GetMolecules());
        m_pDocument->SetMolecules(m_pMolecules.get());
    }
    UpdateModelOptionsDialog();
    ShowSceneInSequenceViewer();
    UpdateInspectionWindows();
    // An empty scene, as left by ClearScene, skips the surface potential computation.
    if (m_pMolecules->Size() > 0)
        ComputeSurfacePotentials();
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

// The sender check keeps the document from being told of a change it reported itself. Without a
// document the method returns right after broadcasting, so the viewer and dialogs are not
// refreshed.
void CProteinApp::OnSceneChanged(const void* sender) {
    Broadcast("OnSceneChanged");
    if (!m_pDocument)
        return;
    if (sender != m_pDocument.get())
        m_pDocument->OnSceneChanged(sender);
    if (m_pSequenceViewer)
        m_pSequenceViewer->Refresh();
    // The rendering context is first filled from the document's scene and only then applied, so
    // ApplyChanges works on the current values.
    m_pDocument->ExtractSceneContext(m_pRenderingContext.get());
    m_pRenderingContext->ApplyChanges();
    RefreshInspectionWindows();
    if (m_pDisplayOptionsDialog)
        m_pDisplayOptionsDialog->UpdateControls();
    UpdateSelectionStatus();
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}


// Returns false and leaves everything untouched when the editor refuses to release the alignment
// store. Otherwise it tears down the store, scene, surfaces and selections, then rebuilds
// dependent views through OnModelChanged on the now empty list.
bool CProteinApp::ClearScene() {
    // The editor lets go of the store while the store and its chain still exist.
    if (!SetEditorAlignmentStore(nullptr))
        return false;
    m_AlignmentStore.Clear();
    m_bModelLoaded = false;
    m_eLoadOutcome = ELoadOutcome::SUCCEEDED;
    DeleteScene();
    // The surfaces of the removed molecules go too (the view first lets go of them).
    if (m_pDocument)
        m_pDocument->SetSurfaces(nullptr);
    m_SurfaceSet.Free();
    if (m_pSavedSelectionsDialog)
        m_pSavedSelectionsDialog->ClearSelections();
    if (m_pDocument)
        m_pDocument->RemoveAllSelections();
    // With the molecules deleted, this resets dialogs and viewers to the empty scene and skips
    // potentials.
    OnModelChanged();
    ClearPickedObjectInfo();
    // Cleared so popup selection commands find no node and do nothing instead of touching a
    // deleted one.
    m_pContextNode = nullptr;
    m_bAlignmentLoaded = false;
    // The files the removed molecules were read from are no longer needed.
    m_SceneFiles.RemoveAll();
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
    return true;
}

void CProteinApp::UpdateScene() {
    if (m_pDocument)
        m_pDocument->UpdateScene();
}

// Example with GetAppTitle() returning T: name "a.pdb", title null, one molecule loaded gives
// "a.pdb - T". A null name gives "Untitled - T", and no molecules gives just "T". An empty title
// part drops the " - " separator.
void CProteinApp::UpdateTitle(const char* name, const char* title) {
    std::string part = title ? title : GetAppTitle();
    std::string text;
    if (m_pMolecules->Size() > 0) {
        text = name ? name : "Untitled";
        if (!part.empty())
            text += " - ";
        text += part;
    } else {
        text = part;
    }
    if (m_pMainFrame)
        m_pMainFrame->setWindowTitle(QString::fromLocal8Bit(text.c_str()));
}

void CProteinApp::UpdateSelectionStatus() {
    // Shows the document's selection text in status pane 2. It needs both the frame and the
    // document.
    if (m_pMainFrame && m_pDocument)
        m_pMainFrame->SetPaneText(2, QString::fromLatin1(m_pDocument->GetSelectionText()));
}


// The same per-molecule loop as in OnModelChanged, but with the caller's context; null entries are
// skipped.
void CProteinApp::ApplyRenderingContextToMolecules(CRenderingContext* context) {
    for (int i = 0; i < m_pMolecules->Size(); ++i)
        if (CNode* molecule = m_pMolecules->Get(i))
            molecule->SetProperties(context);
}

// The scene is rebuilt only when the level really changes. The options dialog is set either way,
// so it matches the requested level even without a document.
void CProteinApp::SetDetailLevel(int level) {
    if (m_pDocument && level != m_pDocument->m_nDetailLevel) {
        m_pDocument->SetDetailLevel(level);
        m_pDocument->UpdateScene();
    }
    if (m_pOptionsDialog)
        m_pOptionsDialog->SetDetailLevel(level);
}

void CProteinApp::SetLightIntensity(int lightBit, float intensity) {
    if (m_pDocument)
        m_pDocument->SetLightIntensity(lightBit, intensity);
}

void CProteinApp::EnableLight(int lightBit, bool on) {
    if (m_pDocument)
        m_pDocument->EnableLight(lightBit, on);
}

void CProteinApp::SetSelectionMode() {
    if (m_pDocument)
        m_pDocument->SetSelectionMode();
}

void CProteinApp::ClearSelectionMode() {
    if (m_pDocument)
        m_pDocument->ClearSelectionMode();
}

// Returns -1 when there is no document to ask.
int CProteinApp::GetSelectionOperation() const { return m_pDocument ? m_pDocument->GetSelectionOperation() : -1; }

void CProteinApp::SetSelectionOperation(int operation) {
    if (m_pDocument)
        m_pDocument->SetSelectionOperation(operation);
}

void CProteinApp::SaveSelection(const char* id) {
    if (m_pDocument)
        m_pDocument->SaveSelection(id);
    // The saved-selections list is refreshed even when no document stored anything.
    UpdateSavedSelections();
}

void CProteinApp::SetSelection(const char* id) {
    if (m_pDocument)
        m_pDocument->SetSelection(id);
}

void CProteinApp::AddSelection(const char* id) {
    if (m_pDocument)
        m_pDocument->AddSelection(id);
}

