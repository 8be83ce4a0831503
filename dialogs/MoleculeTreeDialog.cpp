// The tree explorer window: tool buttons, layout, rebuilding, applying marks as the selection.
#include "dialogs/MoleculeTreeDialog.h"

#include <QPushButton>

#include "app/controls/DialogUnits.h"
#include "app/document/DisplayPropertiesListener.h"
#include "app/document/SceneChangedListener.h"
#include "dialogs/FlatButton.h"
#include "dialogs/ToolIcons.h"
#include "dialogs/TreeCtrlEx.h"
#include "model/Molecule.h"

namespace {
const int MARGIN = 3;
const int BUTTON_WIDTH = 75;
const int BUTTON_HEIGHT = 24;

// One tool button: its control id, its left edge on the top row, its icon, and whether a second
// image built with MakeToolIcon(icon, true) goes with the first.
struct ToolSpec {
    int id;
    int x;
    CToolIcon icon;
    bool alternative;
};
// Within a group the buttons step by 27 pixels, with a 32-pixel step between the mode, expand and
// mark groups (57 to 89, 170 to 202). Only the two mark buttons get a second image.
const ToolSpec TOOLS[] = {
    {CMoleculeTreeDialog::MODE_SINGLE_ID, 3, CToolIcon::MarkSingle, false},
    {CMoleculeTreeDialog::MODE_ADD_ID, 30, CToolIcon::MarkAdd, false},
    {CMoleculeTreeDialog::MODE_TOGGLE_ID, 57, CToolIcon::MarkToggle, false},
    {CMoleculeTreeDialog::COLLAPSE_ID, 89, CToolIcon::CollapseAll, false},
    {CMoleculeTreeDialog::EXPAND_ONE_ID, 116, CToolIcon::ExpandOne, false},
    {CMoleculeTreeDialog::EXPAND_TWO_ID, 143, CToolIcon::ExpandTwo, false},
    {CMoleculeTreeDialog::EXPAND_THREE_ID, 170, CToolIcon::ExpandThree, false},
    {CMoleculeTreeDialog::MARK_ALL_ID, 202, CToolIcon::MarkAll, true},
    {CMoleculeTreeDialog::UNMARK_ALL_ID, 229, CToolIcon::UnmarkAll, true},
};
} // namespace

CMoleculeTreeDialog::CMoleculeTreeDialog(CDisplayPropertiesListener* display, CSceneChangedListener* scene,
                                         QWidget* parent)
    : CBaseDialog("Tree explorer", false, false, WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, parent),
      m_pDisplayListener(display), m_pSceneListener(scene) {
    // The size is 200 by 300 dialog units in the font in use. OnInitDialog runs here, so the tree
    // and buttons exist as soon as the object does.
    const CDialogUnits units(this);
    resize(units.DluX(200), units.DluY(300));
    OnInitDialog();
}

bool CMoleculeTreeDialog::OnInitDialog() {
    // This guard makes a later call return at once, so the controls are built only once.
    if (m_pTree)
        return true;
    m_pTree = new CTreeCtrlEx(this);
    m_pTree->m_onMarksChanged = [this] { UpdateMarkButtons(); };
    // A mouse selection marks the clicked item and turns Apply on. It also re-enables hover on
    // both mark buttons, because the marks have changed.
    m_pTree->m_onMouseSelect = [this](QTreeWidgetItem* item) {
        EnableApply(true);
        m_pTree->MarkItem(item, -1, true);
        GetToolButton(MARK_ALL_ID)->EnableHover(true);
        GetToolButton(UNMARK_ALL_ID)->EnableHover(true);
        m_pTree->SetSkip(true);
    };
    auto makeButton = [this](const char* text) {
        auto* button = new QPushButton(text, this);
        // With autoDefault off, none of the three buttons becomes the default button just by
        // taking focus.
        button->setAutoDefault(false);
        return button;
    };
    m_pOK = makeButton("OK");
    m_pApply = makeButton("Apply");
    m_pCancel = makeButton("Cancel");
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    // ApplyMarks clears the marks, so Mark All is made clickable again afterwards.
    connect(m_pApply, &QPushButton::clicked, this, [this] {
        ApplyMarks(true);
        GetToolButton(MARK_ALL_ID)->EnableHover(true);
    });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The buttons are created in TOOLS order. Each lambda keeps its own copy of the id, so a click
    // always runs the action of the button that was clicked.
    for (const ToolSpec& spec : TOOLS) {
        auto* button = new CFlatButton(this);
        button->SetDlgCtrlID(spec.id);
        button->move(spec.x, MARGIN);
        button->SetImages(MakeToolIcon(spec.icon), spec.alternative ? MakeToolIcon(spec.icon, true) : QIcon());
        const int id = spec.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnToolButton(id); });
        m_tools.push_back(button);
    }
    // Single mode starts pushed. RebuildTree then enables the tools only if there are molecules,
    // and Apply starts off because nothing has been marked yet.
    SetModeButton(MODE_SINGLE_ID);
    GetToolButton(MARK_ALL_ID)->EnableHover(true);
    Layout();
    RebuildTree();
    EnableApply(false);
    return true;
}

// A linear search that returns null for an id not in TOOLS. Every id this dialog passes here is in
// TOOLS.
CFlatButton* CMoleculeTreeDialog::GetToolButton(int id) const {
    for (CFlatButton* button : m_tools)
        if (button->GetDlgCtrlID() == id)
            return button;
    return nullptr;
}

void CMoleculeTreeDialog::Layout() {
    if (!m_pTree)
        return;
    const int w = width(), h = height();
    // The tree fills the space between the tool row and the bottom button band: it starts at 27
    // and leaves 30 pixels at the bottom. The max calls keep the sizes at zero or more in a tiny
    // window.
    m_pTree->setGeometry(MARGIN, 27, std::max(0, w - 2 * MARGIN), std::max(0, h - 30 - 27));
    // Three buttons of 75 with two gaps of 5 make a group of 235. The group is centred: a width of
    // 400 puts the buttons at 82, 162 and 242, each 27 pixels above the bottom.
    const int group = 3 * BUTTON_WIDTH + 10;
    int x = (w - group) / 2;
    for (QPushButton* button : {m_pOK, m_pApply, m_pCancel}) {
        button->setGeometry(x, h - 27, BUTTON_WIDTH, BUTTON_HEIGHT);
        x += BUTTON_WIDTH + 5;
    }
}

void CMoleculeTreeDialog::resizeEvent(QResizeEvent* event) {
    CBaseDialog::resizeEvent(event);
    Layout();
}

void CMoleculeTreeDialog::showEvent(QShowEvent* event) {
    // OK is re-enabled on every show, and the window is centred on its parent. Focus goes to OK
    // after the base class has shown the window.
    m_pOK->setEnabled(true);
    if (QWidget* main = parentWidget())
        move(main->geometry().center() - rect().center());
    CBaseDialog::showEvent(event);
    m_pOK->setFocus();
}

void CMoleculeTreeDialog::SetMolecules(CVector_CNode* molecules) {
    // Only nodes that cast to CMolecule are kept. The tree is rebuilt and its marks dropped on
    // every call, even when the list has not changed.
    m_molecules.clear();
    if (molecules)
        for (int k = 0; k < molecules->Size(); ++k)
            if (auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(k)))
                m_molecules.push_back(molecule);
    RebuildTree();
}

void CMoleculeTreeDialog::RebuildTree() {
    // The marks are cleared before SetRoots so that none refer to the old nodes. m_nNodeCount is
    // what UpdateMarkButtons compares the mark count against.
    m_pTree->Marks().Clear();
    m_pTree->SetRoots(m_molecules);
    m_nNodeCount = CTreeMarks::CountNodes(m_molecules);
    m_pTree->setCurrentItem(nullptr);
    const bool any = !m_molecules.empty();
    for (CFlatButton* button : m_tools) {
        const int id = button->GetDlgCtrlID();
        // All tools are enabled only when there are molecules. The two mark buttons also get their
        // hover set from that, and UpdateMarkButtons then refines it from the marks.
        if (id == MARK_ALL_ID || id == UNMARK_ALL_ID) {
            button->setEnabled(any);
            button->EnableHover(any);
        } else {
            button->setEnabled(any);
        }
    }
    UpdateMarkButtons();
}

void CMoleculeTreeDialog::RefreshTree() {
    m_pTree->viewport()->update();
    UpdateMarkButtons();
}

void CMoleculeTreeDialog::UpdateMarkButtons() {
    const int marked = m_pTree->Marks().Count();
    // Mark All loses hover only when every node is marked and at least one exists: 12 of 12 turns
    // it off, 11 of 12 leaves it on. Unmark All has hover only while something is marked.
    GetToolButton(MARK_ALL_ID)->EnableHover(!(marked == m_nNodeCount && marked != 0) && !m_molecules.empty());
    GetToolButton(UNMARK_ALL_ID)->EnableHover(marked > 0);
}

void CMoleculeTreeDialog::SetModeButton(int id) {
    // Exactly the chosen mode button is pushed. The tree mode comes from the id's offset, so
    // MODE_TOGGLE_ID (7002) gives MODE_SINGLE + 2. The three ids and CTreeMarks' modes must stay
    // consecutive and in the same order.
    for (int mode : {MODE_SINGLE_ID, MODE_ADD_ID, MODE_TOGGLE_ID})
        GetToolButton(mode)->SetState(mode == id ? CFlatButton::STATE_PUSHED : CFlatButton::STATE_FLAT);
    m_pTree->SetMode(CTreeMarks::MODE_SINGLE + (id - MODE_SINGLE_ID));
}

void CMoleculeTreeDialog::ClearMarks() {
    m_pTree->Marks().Clear();
    m_pTree->viewport()->update();
    UpdateMarkButtons();
}

void CMoleculeTreeDialog::OnToolButton(int id) {
    CFlatButton* button = GetToolButton(id);
    // A button without hover does nothing, so turning hover off acts as a disabled state for the
    // mark buttons while they stay enabled.
    if (!button || !button->IsHoverEnabled() || !button->isEnabled())
        return;
    switch (id) {
    case MODE_SINGLE_ID:
    case MODE_ADD_ID:
    case MODE_TOGGLE_ID:
        SetModeButton(id);
        break;
    case COLLAPSE_ID:
    case EXPAND_ONE_ID:
    case EXPAND_TWO_ID:
    case EXPAND_THREE_ID:
        button->SetState(CFlatButton::STATE_FLAT);
        // Collapse expands 0 levels. Otherwise the level is the offset plus one: EXPAND_TWO_ID
        // (7004) gives 2.
        m_pTree->ExpandLevels(id == COLLAPSE_ID ? 0 : id - EXPAND_ONE_ID + 1);
        break;
    case MARK_ALL_ID:
        button->SetState(CFlatButton::STATE_FLAT);
        // Mark All only marks the nodes; they become the selection on Apply or OK.
        m_pTree->Marks().MarkAll(m_molecules);
        m_pTree->viewport()->update();
        EnableApply(true);
        button->EnableHover(false);
        GetToolButton(UNMARK_ALL_ID)->EnableHover(true);
        break;
    case UNMARK_ALL_ID:
        // Deselects the whole model at once, without Apply.
        button->SetState(CFlatButton::STATE_FLAT);
        ClearMarks();
        // Apply is enabled first because ApplyMarks returns early unless m_bModified is set. With
        // the marks just cleared, it deselects every molecule and selects nothing. Passing false
        // leaves Apply enabled.
        EnableApply(true);
        ApplyMarks(false);
        GetToolButton(MARK_ALL_ID)->EnableHover(true);
        button->EnableHover(false);
        break;
    default:
        break;
    }
}

void CMoleculeTreeDialog::ApplyMarks(bool disableApply) {
    // Nothing happens unless something was changed since the last apply.
    if (!m_bModified)
        return;
    if (m_pDisplayListener)
        m_pDisplayListener->OnDisplayPropertiesChanged();
    // Every molecule is deselected before the marked nodes are selected, so the selection
    // afterwards is exactly the marks. The display listener hears of the change before it is made,
    // and the scene listener after it.
    for (CNode* molecule : m_molecules)
        molecule->Deselect();
    m_pTree->Marks().SelectMarked();
    ClearMarks();
    if (disableApply)
        EnableApply(false);
    if (m_pSceneListener)
        m_pSceneListener->OnSceneChanged(this);
}

void CMoleculeTreeDialog::EnableApply(bool enable) {
    // m_bModified always matches the Apply button's state. Enabling also turns OK on; disabling
    // leaves OK as it is.
    m_bModified = enable;
    m_pApply->setEnabled(enable);
    if (enable)
        m_pOK->setEnabled(true);
}

void CMoleculeTreeDialog::OnOK() {
    // The clear and disable that follow also cover the case where ApplyMarks returned early
    // because nothing was modified.
    ApplyMarks(true);
    ClearMarks();
    EnableApply(false);
    hide();
}

void CMoleculeTreeDialog::OnCancel() {
    // Cancel drops the marks without touching the selection. The window is hidden, not destroyed,
    // so it can be shown again.
    ClearMarks();
    EnableApply(false);
    hide();
}
