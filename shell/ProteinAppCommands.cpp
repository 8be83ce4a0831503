// The application's commands: the handler table, the update rules that enable and check them, the
// view and selection commands, the About box and the popup menu on the 3D view.
#include "shell/ProteinApp.h"

#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/document/ProteinDoc.h"
#include "shell/MainFrame.h"
#include "model/Atom.h"
#include "model/Node.h"
#include "model/Residue.h"

using namespace ZentrioCommands;

// A later registration for the same id replaces the earlier handler.
void CProteinApp::AddCommand(int id, std::function<void()> handler) { m_commandHandlers[id] = std::move(handler); }

// A command counts as available exactly when a handler is registered for its id.
bool CProteinApp::IsCommandAvailable(int id) const { return m_commandHandlers.count(id) != 0; }

// Later groups override earlier ones for any id they register again.
void CProteinApp::RegisterCommands() {
    RegisterFileCommands();
    RegisterViewCommands();
    RegisterSelectionCommands();
    RegisterSurfaceCommands();
    RegisterOptionCommands();
    RegisterSequenceCommands();
    RegisterInspectionCommands();
    RegisterPickingCommands();
    RegisterNetworkCommands();
}

// Snapshot for the update rules; the document fields keep their defaults when there is no
// document.
CCommandState CProteinApp::GetCommandState() const {
    CCommandState s;
    s.hasDocument = m_pDocument != nullptr;
    s.loaded = m_bModelLoaded;
    s.alignmentLoaded = m_bAlignmentLoaded;
    s.selectionMode = m_bSelectionMode;
    s.rotationCenterMode = m_bRotationCenterMode;
    s.transformationMode = m_bTransformationMode;
    if (m_pDocument) {
        s.allSelected = m_pDocument->IsAllSelected();
        s.partiallySelected = m_pDocument->IsPartiallySelected();
        s.spin = m_pDocument->IsSpinOn();
        s.detailLevel = m_pDocument->m_nDetailLevel;
        s.selectionOperation = m_pDocument->GetSelectionOperation();
    }
    s.fullScreen = m_pMainFrame && m_pMainFrame->IsFullScreen();
    return s;
}

// Starts from the shared rules for the current state, then disables unregistered ids. It also
// disables the four view commands whenever there is no document or view.
CCommandUI CProteinApp::GetCommandUI(int id) const {
    CCommandUI ui = ::GetCommandUI(id, GetCommandState());
    // These handlers call m_pDocument without a null check, so they must stay disabled until a
    // document with a view exists.
    bool needsView = id == ID_RESET_MODEL_POSITION || id == ID_FIT_TO_WINDOW || id == ID_RESET_ROTATION_CENTER ||
                     id == ID_TRANSFORMATION_MODE;
    if (!IsCommandAvailable(id) || (needsView && !(m_pDocument && m_pDocument->GetView())))
        ui.enabled = false;
    return ui;
}

void CProteinApp::OnCommand(int id) {
    // Rechecking enabled here means a disabled command reached by a shortcut does nothing.
    if (!IsCommandAvailable(id) || !GetCommandUI(id).enabled)
        return;
    // A copy: the handler may change the table (a dialog registering its own commands).
    std::function<void()> handler = m_commandHandlers.at(id);
    handler();
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

void CProteinApp::RegisterViewCommands() {
    // Each detail command maps to a fixed level, for example ID_DETAIL_NORMAL calls
    // SetDetailLevel(15).
    const std::pair<int, int> levels[] = {{ID_DETAIL_VERY_LOW, 2}, {ID_DETAIL_LOW, 5}, {ID_DETAIL_NORMAL, 15},
                                          {ID_DETAIL_HIGH, 25},    {ID_DETAIL_VERY_HIGH, 40}};
    for (const auto& [id, level] : levels)
        AddCommand(id, [this, level = level] { SetDetailLevel(level); });
    AddCommand(ID_VIEW_FULLSCREEN, [this] {
        if (m_pMainFrame)
            m_pMainFrame->ToggleFullScreen();
    });
    AddCommand(ID_HELP, [this] {
        if (m_pMainFrame)
            m_pMainFrame->ShowHelp();
    });
    AddCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    AddCommand(ID_RESET_MODEL_POSITION, [this] { m_pDocument->ResetModelPosition(); });
    AddCommand(ID_FIT_TO_WINDOW, [this] { m_pDocument->FitToWindow(); });
    AddCommand(ID_RESET_ROTATION_CENTER, [this] { m_pDocument->ResetRotationCenter(); });
    AddCommand(ID_TRANSFORMATION_MODE, [this] {
        // The flag is toggled first and its new value is passed on, so the app and the document
        // agree.
        m_bTransformationMode = !m_bTransformationMode;
        m_pDocument->SetTransformationMode(m_bTransformationMode);
    });
}

// The popup's select and deselect items act on the atom, residue, chain or molecule (level 0..3)
// of the node the popup was opened on.
void CProteinApp::ChangeContextNodeSelection(bool select, int level) {
    // Example: on an atom, level 2 walks two parents up, and level 0 keeps the atom. On a residue,
    // the walk starts at level 1, so level 1 is the residue itself and level 3 walks two parents
    // up. A residue with level 0, or any other node kind, selects nothing. A missing parent also
    // stops the walk with nothing selected.
    CNode* node = m_pContextNode;
    if (!node)
        return;
    CNode* target = nullptr;
    if (dynamic_cast<CAtom*>(node)) {
        CNode* n = node;
        for (int i = 0; i < level && n; ++i)
            n = n->GetParent();
        target = n;
    } else if (dynamic_cast<CResidue*>(node) && level >= 1) {
        CNode* n = node;
        for (int i = 1; i < level && n; ++i)
            n = n->GetParent();
        target = n;
    }
    if (!target)
        return;
    select ? target->Select() : target->Deselect();
    // The application is the sender, so OnSceneChanged forwards the change to the document.
    OnSceneChanged(this);
}

void CProteinApp::RegisterSelectionCommands() {
    AddCommand(ID_SELECT_ALL, [this] { OnSelectAll(); });
    AddCommand(ID_POPUP_SELECT_ALL, [this] { OnSelectAll(); });
    AddCommand(ID_DESELECT_ALL, [this] { OnDeselectAll(); });
    AddCommand(ID_POPUP_DESELECT_ALL, [this] { OnDeselectAll(); });
    AddCommand(ID_INVERSE_SELECTION, [this] { OnInverseSelection(); });
    // Both arrays are indexed by the same level that ChangeContextNodeSelection interprets.
    const int popup[4] = {ID_POPUP_SELECT_ATOM, ID_POPUP_SELECT_RESIDUE, ID_POPUP_SELECT_CHAIN,
                          ID_POPUP_SELECT_STRUCTURE};
    const int popupOff[4] = {ID_POPUP_DESELECT_ATOM, ID_POPUP_DESELECT_RESIDUE, ID_POPUP_DESELECT_CHAIN,
                             ID_POPUP_DESELECT_STRUCTURE};
    for (int level = 0; level < 4; ++level) {
        AddCommand(popup[level], [this, level] { ChangeContextNodeSelection(true, level); });
        AddCommand(popupOff[level], [this, level] { ChangeContextNodeSelection(false, level); });
    }
}

// Applies op to every molecule of the scene, then reports the change with the application as sender.
void CProteinApp::ChangeSelection(void (CNode::*op)()) {
    // Null entries in the molecule list are skipped.
    for (int i = 0; i < m_pMolecules->Size(); ++i)
        if (CNode* m = m_pMolecules->Get(i))
            (m->*op)();
    OnSceneChanged(this);
}

void CProteinApp::OnSelectAll() { ChangeSelection(&CNode::Select); }
void CProteinApp::OnDeselectAll() { ChangeSelection(&CNode::Deselect); }
void CProteinApp::OnInverseSelection() { ChangeSelection(&CNode::InverseSelection); }

void CProteinApp::OnAppAbout() {
    // A modal dialog on the stack: the labels, layout and button are parented to it and go with it
    // when exec returns.
    QDialog box(m_pMainFrame.get());
    box.setWindowTitle(QString("About %1").arg(GetAppTitle()));
    // Product name in cyan on a blue ground, then the version texts.
    box.setStyleSheet("QDialog, QLabel { background-color: #0000FF; color: white; }");
    auto* layout = new QVBoxLayout(&box);
    auto* name = new QLabel("Zentrio", &box);
    name->setStyleSheet("color: #00FFFF; font-weight: bold;");
    layout->addWidget(name);
    for (const char* text : {"Version 1.0.12", "Build: 31", "Date: 12.04.2005"})
        layout->addWidget(new QLabel(text, &box));
    auto* ok = new QPushButton("OK", &box);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    layout->addWidget(ok);
    // Sent before exec blocks, so listeners hear of the box before it is closed.
    Broadcast("About");
    box.exec();
}

// Gathers the atom, residue, chain and molecule above the picked node into levels 0..3 and derives
// popup item states from their selection. It then enables the frame's popup actions.
void CProteinApp::UpdateContextMenu(CNode* picked) {
    if (!m_pDocument)
        return;
    CPopupNodeState state;
    CNode* levels[4] = {nullptr, nullptr, nullptr, nullptr};
    if (auto* atom = dynamic_cast<CAtom*>(picked)) {
        state.kind = CPopupNodeState::ATOM;
        levels[0] = atom;
    } else if (dynamic_cast<CResidue*>(picked)) {
        state.kind = CPopupNodeState::RESIDUE;
        levels[1] = picked;
    } else if (picked) {
        state.kind = CPopupNodeState::OTHER;
    }
    // A picked atom's parent is taken as its residue, and the residue's parents fill the chain and
    // molecule slots.
    if (levels[0])
        levels[1] = levels[0]->GetParent();
    if (levels[1]) {
        levels[2] = levels[1]->GetParent();
        levels[3] = levels[2] ? levels[2]->GetParent() : nullptr;
    }
    for (int i = 0; i < 4; ++i) {
        // Empty levels report neither selected nor partial. A picked residue therefore leaves the
        // atom items off, and another node kind leaves all four levels off.
        state.selected[i] = levels[i] && levels[i]->IsSelected();
        state.partial[i] = levels[i] && levels[i]->IsPartialSelected();
    }
    // UpdatePopupStates fills m_popupEnabled, which is read back by position below.
    UpdatePopupStates(true, m_pDocument->IsAllSelected(), m_pDocument->IsPartiallySelected(), state, m_popupEnabled);
    if (!m_pMainFrame)
        return;
    // The ten popup ids are taken as consecutive from ID_POPUP_SELECT_ALL, each matched to the
    // same index of m_popupEnabled.
    for (int i = 0; i < 10; ++i)
        if (QAction* a = m_pMainFrame->GetPopupAction(ID_POPUP_SELECT_ALL + i))
            a->setEnabled(m_popupEnabled[i]);
    // These two items depend only on whether a handler is registered.
    for (int id : {ID_SAVED_SELECTIONS, ID_SAVE_SELECTION})
        if (QAction* a = m_pMainFrame->GetPopupAction(id))
            a->setEnabled(IsCommandAvailable(id));
}

void CProteinApp::ShowContextMenu(CNode* picked) {
    // No menu on an empty scene. The picked node is stored before the menu opens, so commands
    // chosen from it act on that node.
    if (m_pMolecules->Size() == 0 || !m_pMainFrame)
        return;
    m_pContextNode = picked;
    UpdateContextMenu(picked);
    m_pMainFrame->GetPopupMenu()->popup(QCursor::pos());
}
