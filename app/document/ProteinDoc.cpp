// The single document: scene list, display parameters, selections and the forwarding to the view.
#include "app/document/ProteinDoc.h"

#include <QWidget>

#include "model/Molecule.h"
#include "model/Node.h"
#include "model/RenderingContext.h"
#include "model/SelectionList.h"

// SetDetailLevel(15) keeps the derived sizes consistent with the member defaults: 15 + 3 gives 18
// sphere segments, and (15 / 2) * 2 + 3 = 17 gives 17 cylinder segments.
CProteinDoc::CProteinDoc()
    : m_pSelectionLists(std::make_unique<CVector_CSelectionList>()),
      m_pMolecules(std::make_unique<CVector_CNode>(2)) {
    SetDetailLevel(15);
}

CProteinDoc::~CProteinDoc() {
    // The molecules belong to the application and the saved lists are deleted by
    // RemoveAllSelections when the scene is cleared; only the vectors go here.
    m_pMolecules->RemoveAllElements();
    m_pSelectionLists->RemoveAllElements();
}

// A new document counts as changed from the start.
bool CProteinDoc::OnNewDocument() {
    m_bChanged = true;
    return true;
}

void CProteinDoc::AddView(QWidget* view) {
    if (view)
        m_views.push_back(view);
}

// Each widget's update() only schedules a repaint, so several calls in a row cost one redraw per
// widget.
void CProteinDoc::UpdateAllViews() {
    for (QWidget* view : m_views)
        view->update();
}

// ---- scene list ----

void CProteinDoc::AddMolecules(CVector_CNode* molecules) {
    // A null list changes nothing, and an empty list leaves the last molecule as it was.
    if (!molecules)
        return;
    for (int i = 0; i < molecules->Size(); ++i) {
        CNode* node = molecules->Get(i);
        m_pMolecules->Add(node);
        // After the loop this is the list's final entry, even if that entry is null, so a later
        // GetLastMolecule may return null.
        m_pLastMolecule = static_cast<CMolecule*>(node);
    }
}

// Unlike AddMolecules, this does not move the last-molecule pointer.
void CProteinDoc::AddMolecule(CMolecule* molecule) { m_pMolecules->Add(molecule); }

void CProteinDoc::RemoveAllMolecules() {
    // Setting the size to 0 only drops the pointers, because the application owns the molecules.
    m_pMolecules->SetSize(0);
    m_pLastMolecule = nullptr;
}

void CProteinDoc::SetMolecules(CVector_CNode* molecules) {
    // Clearing first makes this a replacement. ResetScene runs before RebuildScene so the view
    // starts from an empty scene.
    RemoveAllMolecules();
    AddMolecules(molecules);
    m_bChanged = true;
    if (m_pView) {
        m_pView->ResetScene();
        m_pView->RebuildScene();
    }
    UpdateAllViews();
}

// ---- display style ----

void CProteinDoc::UpdateNodeProperties(CRenderingContext* context, CNode* node, int mask, bool useSelection) {
    // Without a selection the node applies the properties to itself. With one, only the objects it
    // reports as selected receive them.
    if (!useSelection) {
        node->UpdateProperties(context, mask);
        return;
    }
    CVector_CNode selected;
    node->GetSelectedObjects(&selected);
    for (int i = 0; i < selected.Size(); ++i) {
        if (CNode* n = selected.Get(i))
            n->UpdateProperties(context, mask);
    }
}

void CProteinDoc::ApplyRenderingContext(CRenderingContext* context) {
    if (!context)
        return;
    // A mask of 0 means the context changed no property group, so no molecule is visited.
    int mask = context->GetChangedGroupMask();
    if (mask == 0)
        return;
    // The choice is made once for the whole scene. As soon as anything is selected, the style goes
    // only to selected objects, and unselected molecules keep theirs.
    bool useSelection = IsAllSelected() || IsPartiallySelected();
    for (int i = 0; i < m_pMolecules->Size(); ++i) {
        if (CNode* molecule = m_pMolecules->Get(i))
            UpdateNodeProperties(context, molecule, mask, useSelection);
    }
}

void CProteinDoc::ApplyRenderingContextToNode(CRenderingContext* context, CNode* node) {
    if (!context || !node)
        return;
    int mask = context->GetChangedGroupMask();
    if (mask == 0)
        return;
    // For a single node, the choice depends on that node's own selection rather than on the whole
    // scene's.
    UpdateNodeProperties(context, node, mask, node->IsSelected() || node->IsPartialSelected());
}

void CProteinDoc::ApplyRenderingContextAndUpdate(CRenderingContext* context) {
    ApplyRenderingContext(context);
    UpdateScene();
}

void CProteinDoc::ApplyRenderingContextToNodeAndUpdate(CRenderingContext* context, CNode* node) {
    ApplyRenderingContextToNode(context, node);
    UpdateScene();
}

void CProteinDoc::ExtractFromNode(CRenderingContext* context, CNode* node, bool useSelection) {
    if (!useSelection) {
        node->ExtractContext(context);
        return;
    }
    CVector_CNode selected;
    node->GetSelectedObjects(&selected);
    for (int i = 0; i < selected.Size(); ++i) {
        if (CNode* n = selected.Get(i))
            n->ExtractContext(context);
    }
}

void CProteinDoc::ExtractSceneContext(CRenderingContext* context) {
    if (!context)
        return;
    // Flushing clears earlier values, and extract mode is on only while the nodes report their
    // settings into the context.
    context->Flush();
    context->SetExtractMode(true);
    bool useSelection = IsAllSelected() || IsPartiallySelected();
    for (int i = 0; i < m_pMolecules->Size(); ++i) {
        if (CNode* molecule = m_pMolecules->Get(i))
            ExtractFromNode(context, molecule, useSelection);
    }
    context->SetExtractMode(false);
}

void CProteinDoc::ExtractNodeContext(CRenderingContext* context, CNode* node) {
    if (!context || !node)
        return;
    context->Flush();
    context->SetExtractMode(true);
    // As with applying, a selected or partly selected node reports only its selected objects.
    ExtractFromNode(context, node, node->IsSelected() || node->IsPartialSelected());
    context->SetExtractMode(false);
}

void CProteinDoc::UpdateScene() {
    m_bChanged = true;
    if (m_pView)
        m_pView->RebuildScene();
    UpdateAllViews();
}

void CProteinDoc::OnSceneChanged(const void* sender) {
    // The document ignores a report that names it as sender, so its own forwarded report cannot
    // trigger a second rebuild.
    if (sender == this)
        return;
    // Only a null sender (the document's saved selections) is passed on to the application, with
    // the document as sender. Other senders have already reached the application themselves.
    if (!sender && m_pApp)
        m_pApp->OnSceneChanged(this);
    m_bChanged = true;
    if (m_pView)
        m_pView->RebuildScene();
    UpdateAllViews();
}

// ---- selection ----

bool CProteinDoc::IsAllSelected() const {
    // This returns true for an empty scene or one holding only null entries.
    for (int i = 0; i < m_pMolecules->Size(); ++i) {
        CNode* molecule = m_pMolecules->Get(i);
        if (molecule && !molecule->IsSelected())
            return false;
    }
    return true;
}

// With three molecules of which one is selected, 1 > 0 and 1 < 3 make this true. A single partly
// selected molecule makes it true at once.
bool CProteinDoc::IsPartiallySelected() const {
    int selected = 0;
    int count = 0;
    for (int i = 0; i < m_pMolecules->Size(); ++i) {
        CNode* molecule = m_pMolecules->Get(i);
        if (!molecule)
            continue;
        ++count;
        if (molecule->IsSelected())
            ++selected;
        else if (molecule->IsPartialSelected())
            return true;
    }
    return selected > 0 && selected < count;
}

const char* CProteinDoc::GetSelectionText() {
    // An empty scene passes this test because IsAllSelected is true. Then no parents are found and
    // the text comes back empty.
    if (!IsAllSelected() && !IsPartiallySelected()) {
        m_szSelectionText = "None selected object";
        return m_szSelectionText.c_str();
    }
    CVector_CNode parents;
    std::string text;
    bool multiple = false;
    // Parents accumulate across molecules, and the loop stops as soon as more than one has been
    // found.
    for (int i = 0; i < m_pMolecules->Size() && !multiple; ++i) {
        if (CNode* molecule = m_pMolecules->Get(i))
            molecule->GetSelectedParents(&parents);
        multiple = parents.Size() > 1;
    }
    if (multiple)
        text = "Multiple selected objects";
    else if (parents.Size() == 1 && parents.Get(0))
        text = parents.Get(0)->GetSelectionInfo();
    // The node classes give up to 199 characters; the status text keeps the first 99.
    if (text.size() > SELECTION_TEXT_LENGTH)
        text.resize(SELECTION_TEXT_LENGTH);
    // The returned pointer refers to the member string and stays valid until the next call.
    m_szSelectionText = text;
    return m_szSelectionText.c_str();
}

void CProteinDoc::SaveSelection(const char* id) {
    if (!id)
        return;
    // The selected objects of every molecule go into one list under the given id.
    CVector_CNode nodes;
    for (int i = 0; i < m_pMolecules->Size(); ++i) {
        if (CNode* molecule = m_pMolecules->Get(i))
            molecule->GetSelectedObjects(&nodes);
    }
    for (int i = 0; i < m_pSelectionLists->Size(); ++i) {
        CSelectionList* list = m_pSelectionLists->Get(i);
        // An existing list with the same id is overwritten, so ids stay unique.
        if (list && list->CheckID(id)) {
            list->Clear();
            list->SetNodes(&nodes);
            return;
        }
    }
    auto list = std::make_unique<CSelectionList>(id);
    list->SetNodes(&nodes);
    // The vector takes the new list over and RemoveAllSelections deletes it.
    m_pSelectionLists->Add(list.release());
}

void CProteinDoc::AddSelection(const char* id) {
    if (!id)
        return;
    for (int i = 0; i < m_pSelectionLists->Size(); ++i) {
        CSelectionList* list = m_pSelectionLists->Get(i);
        if (list && list->CheckID(id)) {
            list->Select();
            break;
        }
    }
    // The scene is reported even when no list matches the id.
    OnSceneChanged(nullptr);
}

void CProteinDoc::SetSelection(const char* id) {
    if (!id)
        return;
    // Clearing every molecule's selection first turns the adding into a replacement.
    for (int i = 0; i < m_pMolecules->Size(); ++i) {
        if (CNode* molecule = m_pMolecules->Get(i))
            molecule->Deselect();
    }
    AddSelection(id);
}

void CProteinDoc::RemoveAllSelections() {
    for (int i = 0; i < m_pSelectionLists->Size(); ++i) {
        // Each list is cleared and then deleted when the unique_ptr goes out of scope. The size
        // reset afterwards drops the stale pointers.
        std::unique_ptr<CSelectionList> list(m_pSelectionLists->Get(i));
        if (list)
            list->Clear();
    }
    m_pSelectionLists->SetSize(0);
}

// ---- view state ----

void CProteinDoc::SetDetailLevel(int level) {
    // Levels below 1 are raised to 1, which gives 1 + 3 = 4 sphere segments and (1 / 2) * 2 + 3 =
    // 3 cylinder segments. The working level follows the detail level.
    if (level < 1)
        level = 1;
    m_nDetailLevel = level;
    m_nWorkingLevel = level;
    m_nSphereSegments = GetSphereSegments(level);
    m_nCylinderSegments = GetCylinderSegments(level);
}

void CProteinDoc::SetTransformationMode(bool on) {
    // Only a redraw follows; the scene is not rebuilt.
    m_bTransformationMode = on;
    UpdateAllViews();
}

void CProteinDoc::SetRotationCenterMode(bool on) {
    m_bRotationCenterMode = on;
    UpdateAllViews();
}

// ---- forwarded to the view ----

// Without a view (a program started without OpenGL) the getters give 0 and the setters do nothing.

void CProteinDoc::ResetModelPosition() {
    if (m_pView)
        m_pView->ResetModelPosition();
    UpdateAllViews();
}

void CProteinDoc::FitToWindow() {
    if (m_pView)
        m_pView->FitToWindow();
    UpdateAllViews();
}

void CProteinDoc::ResetRotationCenter() {
    if (m_pView)
        m_pView->ResetRotationCenter();
    UpdateAllViews();
}

// The result is 1 or 0 rather than a bool, and it is 0 when there is no view.
int CProteinDoc::IsLightEnabled(int lightBit) const { return m_pView && m_pView->IsLightEnabled(lightBit) ? 1 : 0; }

float CProteinDoc::GetLightIntensity(int lightBit) const {
    return m_pView ? m_pView->GetLightIntensity(lightBit) : 0.0f;
}

void CProteinDoc::EnableLight(int lightBit, bool on) {
    // Light changes are not followed by a redraw here.
    if (m_pView)
        m_pView->EnableLight(lightBit, on ? 1 : 0);
}

void CProteinDoc::SetLightIntensity(int lightBit, float intensity) {
    if (m_pView)
        m_pView->SetLightIntensity(lightBit, intensity);
}

void CProteinDoc::SetBackgroundColor(float r, float g, float b, float a) {
    if (m_pView)
        m_pView->SetBackgroundColor(r, g, b, a);
    UpdateAllViews();
}

float* CProteinDoc::GetBackgroundColor() const {
    // Without a view the result is transparent black, and the caller must still free it.
    return m_pView ? m_pView->GetBackgroundColor() : new float[4]{0.0f, 0.0f, 0.0f, 0.0f};
}

// The camera distance is passed on without a redraw.
void CProteinDoc::SetCameraDistance(float distance) {
    if (m_pView)
        m_pView->SetCameraDistance(distance);
}

float CProteinDoc::GetCameraDistance() const { return m_pView ? m_pView->GetCameraDistance() : 0.0f; }

void CProteinDoc::SetSurfaces(CSurfaceSet* surfaces) {
    if (m_pView)
        m_pView->SetSurfaces(surfaces);
    UpdateAllViews();
}

void CProteinDoc::ColorSurfaces() {
    if (m_pView)
        m_pView->ColorSurfaces();
    UpdateAllViews();
}

std::unique_ptr<float[]> CProteinDoc::GetSurfaceDots(int* count, int index) const {
    // Without a view the result is null and count is not written.
    return m_pView ? m_pView->GetSurfaceDots(count, index) : nullptr;
}
