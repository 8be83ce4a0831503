// The matrix diagram window: controls, layout, model and node kind, hover report and clones.
#include "dialogs/AtomProximityGridDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include "app/controls/DialogUnits.h"
#include "app/controls/NotifyCombo.h"
#include "dialogs/AtomProximityGridCtrl.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/MoleculeWalk.h"
#include "dialogs/ProximityColorGenerator.h"
#include "model/ElementTable.h"

namespace {
const int MARGIN = 3;
const int GAP = 5;  // between the labels and combos of the top row
const int BUTTON_WIDTH = 75;
const int BUTTON_HEIGHT = 24;
const int STATUS_HEIGHT = 20;
const int COMBO_WIDTH = 100;
// Combo item k stands for generator mode k + 1: OnNotify adds one to the picked index and
// ShowModes subtracts one, so this order must follow the generator's mode numbers.
const char* const MODE_ITEMS[] = {"Distance", "Identity", "SS Bond", "Hydrogen bonds"};
// Control IDs given to the combos; OnNotify tells the four combos apart by them.
const int UPPER_MODE_ID = 1, LOWER_MODE_ID = 2, TYPE_ID = 3, MODEL_ID = 4;
} // namespace

CAtomProximityGridDialog::CAtomProximityGridDialog(QWidget* parent)
    : CBaseDialog("Matrix diagram", false, false, WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                  parent) {
    // The initial size is in dialog units, so it scales with the font; OnInitDialog then builds
    // the controls straight away.
    const CDialogUnits units(this);
    resize(units.DluX(400), units.DluY(300));
    OnInitDialog();
}

CAtomProximityGridDialog::~CAtomProximityGridDialog() {
    // The clones go first; each is a whole window owned through m_clones, so destroying this
    // dialog also destroys every copy it opened.
    m_clones.clear();
    m_nodes.RemoveAllElements();
    m_molecules.RemoveAllElements();
}

bool CAtomProximityGridDialog::OnInitDialog() {
    // Runs once: a later call finds the grid already built and keeps the existing controls.
    if (m_pGrid)
        return true;
    m_pClose = new QPushButton("Close", this);
    m_pClose->setAutoDefault(false);
    connect(m_pClose, &QPushButton::clicked, this, [this] { OnOK(); });
    m_pStatus = new QLabel("No information", this);
    m_pStatus->setFrameShape(QFrame::Panel);
    m_pStatus->setFrameShadow(QFrame::Sunken);
    m_pGrid = new CAtomProximityGridCtrl(this);
    // Every hover change in the grid reaches the status line through ShowCellInfo.
    connect(m_pGrid, &CAtomProximityGridCtrl::cellHovered, this, &CAtomProximityGridDialog::ShowCellInfo);
    auto makeCombo = [this](int id) {
        auto* combo = new CNotifyCombo(this);
        combo->SetDlgCtrlID(id);
        combo->SetOwner(this);
        combo->setMaxVisibleItems(8);
        return combo;
    };
    m_pUpperMode = makeCombo(UPPER_MODE_ID);
    m_pLowerMode = makeCombo(LOWER_MODE_ID);
    m_pTypeCombo = makeCombo(TYPE_ID);
    for (const char* item : MODE_ITEMS) {
        m_pUpperMode->addItem(item);
        m_pLowerMode->addItem(item);
    }
    for (const char* item : {"Residue", "Atom", "AA-Residue"})
        m_pTypeCombo->addItem(item);
    // Label k sits left of combo k in LayoutTopRow, so the first label goes with the upper-mode
    // combo and the second with the lower-mode one.
    const char* labels[4] = {"Mode 2:", "Mode 1:", "Type:", "Model:"};
    for (int k = 0; k < 4; ++k) {
        m_labels[k] = new QLabel(labels[k], this);
        m_labels[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_pModelCombo = makeCombo(MODEL_ID);
    m_pClone = new QPushButton("Clone", this);
    m_pClone->setAutoDefault(false);
    connect(m_pClone, &QPushButton::clicked, this, [this] { Clone()->show(); });
    // No generator yet: the mode combos show nothing, the type combo the kind.
    ShowModes();
    m_pClone->setFocus();
    Layout();
    // Creates the first generator, an atom one, and hands it to the grid.
    SetType(TYPE_ATOMS);
    return true;
}

// The top row, from the left: label, combo, label, combo ... Labels and the three first combos are
// their drawn-up widths (40 and 100 px) in the font in use, wider where their captions need it; the
// model combo takes the rest of the row. Returns the model combo's left edge.
int CAtomProximityGridDialog::LayoutTopRow(int width) {
    const CDialogUnits units(this);
    const int comboHeight = m_pUpperMode->sizeHint().height();
    CNotifyCombo* combos[4] = {m_pUpperMode, m_pLowerMode, m_pTypeCombo, m_pModelCombo};
    int x = MARGIN;
    for (int k = 0; k < 4; ++k) {
        // At least 40 dialog units, or the caption's width when that is wider.
        const int labelWidth = AtLeastCaption(m_labels[k], units.X(40));
        m_labels[k]->setGeometry(x, MARGIN, labelWidth, comboHeight);
        x += labelWidth + GAP;
        // The fourth label is followed by the model combo, whose width is set below from whatever
        // is left.
        if (k == 3)
            break;
        const int cw = AtLeastCaption(combos[k], units.X(COMBO_WIDTH));
        combos[k]->setGeometry(x, MARGIN, cw, comboHeight);
        x += cw + GAP;
    }
    // The model combo takes the rest of the row up to GAP from the right edge, but never less than
    // 20 dialog units. Example with one pixel per unit and no widened captions: x = 3 + 3 × 150 +
    // 45 = 498, so a 600-pixel row gives 600 − 5 − 498 = 97.
    m_pModelCombo->setGeometry(x, MARGIN, std::max(units.X(20), width - GAP - x), comboHeight);
    return x;
}

void CAtomProximityGridDialog::Layout() {
    // Guards against calls made before the controls exist.
    if (!m_pGrid)
        return;
    const CDialogUnits units(this);
    const int w = width(), h = height();
    LayoutTopRow(w);
    const int statusHeight = std::max(units.Y(STATUS_HEIGHT), m_pStatus->sizeHint().height());
    const int buttonWidth = units.X(BUTTON_WIDTH), buttonHeight = units.Y(BUTTON_HEIGHT);
    m_pStatus->setGeometry(0, h - statusHeight, w, statusHeight);
    const int top = MARGIN + m_pUpperMode->sizeHint().height() + MARGIN;
    const int buttonTop = h - statusHeight - MARGIN - buttonHeight;
    // The grid starts under the top row and ends MARGIN above the buttons, which sit above the
    // status line; a window too small for it gives the grid zero size rather than a negative one.
    m_pGrid->setGeometry(MARGIN, top, std::max(0, w - 2 * MARGIN), std::max(0, buttonTop - MARGIN - top));
    // Close and Clone are centred as a pair, MARGIN on each side of the middle.
    m_pClose->setGeometry(w / 2 - buttonWidth - MARGIN, buttonTop, buttonWidth, buttonHeight);
    m_pClone->setGeometry(w / 2 + MARGIN, buttonTop, buttonWidth, buttonHeight);
}

// Until the window is first shown it widens to show the whole name of every model in the model combo
// (as far as the screen allows); after that its size is the user's.
void CAtomProximityGridDialog::FitModelNames() {
    if (m_bShown || !m_pModelCombo)
        return;
    const int left = LayoutTopRow(width());
    // The width that shows the whole current caption of the model combo after the labels and
    // combos to its left.
    int needed = left + CaptionWidth(m_pModelCombo) + GAP;
    if (const QScreen* s = screen())
        needed = std::min(needed, s->availableGeometry().width() - (frameGeometry().width() - width()));
    // Only ever grows the window.
    if (needed > width())
        resize(needed, height());
}

void CAtomProximityGridDialog::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    // Set after the base handler, so the first showing ends the widening done by FitModelNames.
    m_bShown = true;
}

void CAtomProximityGridDialog::resizeEvent(QResizeEvent* event) {
    CBaseDialog::resizeEvent(event);
    Layout();
}

void CAtomProximityGridDialog::SetMolecules(CVector_CNode* molecules) {
    m_molecules.RemoveAllElements();
    {
        // The combo's signals are blocked so that clearing it is not reported as a model choice.
        QSignalBlocker block(m_pModelCombo);
        m_pModelCombo->clear();
    }
    // With no selection, the first molecule added below selects itself.
    m_nSelectedModel = -1;
    if (molecules)
        for (int k = 0; k < molecules->Size(); ++k)
            AddMolecule(molecules->Get(k));
    // Without a molecule nothing calls SelectModel, so the old nodes are cleared here and the grid
    // is redrawn empty.
    if (m_molecules.Size() == 0) {
        m_nodes.RemoveAllElements();
        if (m_pGenerator)
            m_pGenerator->SetNodes(&m_nodes);
        m_pGrid->Refresh();
    }
    // Clones never keep molecules of an earlier scene.
    for (auto& clone : m_clones)
        clone->SetMolecules(molecules);
}

void CAtomProximityGridDialog::AddMolecule(CNode* node) {
    auto* molecule = dynamic_cast<CMolecule*>(node);
    // Nodes that are not molecules are skipped, as are calls made before the controls exist.
    if (!molecule || !m_pGrid)
        return;
    m_molecules.Add(molecule);
    {
        QSignalBlocker block(m_pModelCombo);
        // The name is the header's fixed-width field: its padding is not shown.
        const QString name = molecule->GetName() ? QString::fromLatin1(molecule->GetName()).trimmed() : QString();
        // A molecule with no name or a blank one is listed as ---, so each molecule adds exactly
        // one item and combo indexes match indexes in m_molecules.
        m_pModelCombo->addItem(name.isEmpty() ? QString("---") : name);
    }
    // Widens the window for the new name while it has not yet been shown.
    FitModelNames();
    // Only the first molecule after a reset selects itself; later ones are only listed.
    if (m_nSelectedModel < 0)
        SelectModel(0);
}

void CAtomProximityGridDialog::SelectModel(int index) {
    m_nSelectedModel = index;
    {
        QSignalBlocker block(m_pModelCombo);
        m_pModelCombo->setCurrentIndex(index);
    }
    // Sync rebuilds the generator for the new model's nodes, keeping the kind and the modes.
    Sync();
}

void CAtomProximityGridDialog::Sync() {
    SetType(m_nType);
    ShowModes();
}

void CAtomProximityGridDialog::ShowModes() {
    QSignalBlocker a(m_pUpperMode), b(m_pLowerMode), c(m_pTypeCombo);
    // Modes count from 1 and combo items from 0; with no generator, index -1 leaves the combo
    // blank.
    m_pUpperMode->setCurrentIndex(m_pGenerator ? m_pGenerator->GetUpperMode() - 1 : -1);
    m_pLowerMode->setCurrentIndex(m_pGenerator ? m_pGenerator->GetLowerMode() - 1 : -1);
    // Kinds 10, 11 and 12 map to items 0, 1 and 2 (Residue, Atom, AA-Residue).
    m_pTypeCombo->setCurrentIndex(m_nType - TYPE_RESIDUES);
}

CNode* CAtomProximityGridDialog::GetSelectedMolecule() const {
    // A negative or stale index, as after SetMolecules emptied the list, gives null.
    if (m_nSelectedModel < 0 || m_nSelectedModel >= m_molecules.Size())
        return nullptr;
    return m_molecules.Get(m_nSelectedModel);
}

void CAtomProximityGridDialog::SetType(int kind) {
    if (kind != TYPE_RESIDUES && kind != TYPE_ATOMS && kind != TYPE_AA_RESIDUES)
        return;
    m_nType = kind;
    // The new generator inherits the old one's modes; the first one gets distance for both.
    int upper = CAtomProximityColorGeneratorBase::DISTANCE, lower = CAtomProximityColorGeneratorBase::DISTANCE;
    if (m_pGenerator) {
        upper = m_pGenerator->GetUpperMode();
        lower = m_pGenerator->GetLowerMode();
    }
    // The grid drops its pointer before the assignment below destroys the old generator, so it
    // never holds a deleted one.
    m_pGrid->SetGenerator(nullptr);
    switch (kind) {
    case TYPE_RESIDUES: m_pGenerator = std::make_unique<CAtomProximityColorGeneratorResidues>(); break;
    case TYPE_ATOMS: m_pGenerator = std::make_unique<CAtomProximityColorGeneratorAtoms>(); break;
    default: m_pGenerator = std::make_unique<CAtomProximityColorGeneratorAAResidues>(); break;
    }
    m_pGenerator->SetUpperMode(upper);
    m_pGenerator->SetLowerMode(lower);
    // The nodes are refilled before SetNodes and the grid is attached last, so the grid only sees
    // a generator that has its full node list and modes; attaching also resets both scroll
    // positions to 0.
    RefillNodes();
    m_pGenerator->SetNodes(&m_nodes);
    m_pGrid->SetGenerator(m_pGenerator.get());
}

void CAtomProximityGridDialog::RefillNodes() {
    m_nodes.RemoveAllElements();
    auto* molecule = dynamic_cast<CMolecule*>(GetSelectedMolecule());
    if (m_nType == TYPE_ATOMS) {
        ForEachAtom(molecule, [this](CAtom* atom) { m_nodes.Add(atom); });
        return;
    }
    ForEachResidue(molecule, [this](CResidue* residue) {
        // The amino-acid kind takes the amino-acid residues that have a CA atom.
        if (m_nType == TYPE_RESIDUES ||
            (residue->GetAtom("CA") && residue->m_name && CElementsManager::IsAmino(residue->m_name)))
            m_nodes.Add(residue);
    });
}

bool CAtomProximityGridDialog::OnNotify(QWidget* from, int id, int code) {
    (void)from;
    // Only selection changes are handled; all other notifications are reported as not handled.
    if (code != NOTIFY_CODE_SELCHANGE)
        return false;
    switch (id) {
    case UPPER_MODE_ID:
    case LOWER_MODE_ID: {
        CNotifyCombo* combo = id == UPPER_MODE_ID ? m_pUpperMode : m_pLowerMode;
        const int item = combo->currentIndex();
        // A cleared combo or a missing generator changes nothing.
        if (item < 0 || !m_pGenerator)
            return true;
        id == UPPER_MODE_ID ? m_pGenerator->SetUpperMode(item + 1) : m_pGenerator->SetLowerMode(item + 1);
        break;
    }
    case TYPE_ID: {
        const int item = m_pTypeCombo->currentIndex();
        if (item < 0)
            return true;
        // Items 0, 1 and 2 become kinds 10, 11 and 12.
        SetType(TYPE_RESIDUES + item);
        break;
    }
    case MODEL_ID:
        SelectModel(m_pModelCombo->currentIndex());
        break;
    default:
        // Unknown IDs are reported as not handled, so other handlers can take them.
        return false;
    }
    // Every handled change redraws all cells, because a new mode, kind or model changes the
    // colours.
    m_pGrid->Refresh();
    return true;
}

void CAtomProximityGridDialog::ShowCellInfo(int i, int j) {
    // Either index at -1 means the pointer left the matrix, so the status line is emptied.
    if (i == -1 || j == -1) {
        m_pStatus->clear();
        return;
    }
    if (!m_pGenerator)
        return;
    // For column 3 and row 7 the line reads 3,7 / followed by the generator's description of that
    // pair.
    m_pStatus->setText(QString("%1,%2 / %3").arg(i).arg(j).arg(QString::fromStdString(m_pGenerator->GetPairInfo(i, j))));
}

QString CAtomProximityGridDialog::GetStatusText() const { return m_pStatus->text(); }

CAtomProximityGridDialog* CAtomProximityGridDialog::Clone() {
    // Created without a parent, so the copy is its own top-level window; this dialog owns it
    // through m_clones.
    auto clone = std::make_unique<CAtomProximityGridDialog>(nullptr);
    // Loading the molecules selects model 0; the original's model, then its kind, then its modes
    // are applied on top in that order, because SetType makes a new generator that would otherwise
    // carry the clone's earlier modes.
    clone->SetMolecules(&m_molecules);
    clone->SelectModel(m_nSelectedModel);
    clone->SetType(m_nType);
    if (m_pGenerator) {
        clone->m_pGenerator->SetUpperMode(m_pGenerator->GetUpperMode());
        clone->m_pGenerator->SetLowerMode(m_pGenerator->GetLowerMode());
    }
    // The combos and the picture show the copied modes only after these two calls.
    clone->ShowModes();
    clone->m_pGrid->Refresh();
    // A copy opened exactly over its original would look like no window at all.
    CascadeFrom(clone.get(), this);
    m_clones.push_back(std::move(clone));
    // The returned pointer stays valid until this dialog is destroyed.
    return m_clones.back().get();
}
