// The model options window: the five pages under tabs, the statistics box with the molecule combo,
// and OK, Apply and Cancel.
#include "dialogs/ModelOptionsDialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

#include "dialogs/DialogLayout.h"
#include "dialogs/ModelOptionsPages.h"
#include "dialogs/ModelStatistics.h"
#include "model/Molecule.h"

namespace {
const int BUTTON_WIDTH = 75;
const int BUTTON_HEIGHT = 24;
const int BUTTON_GAP = 5;
// The initial height and the least width; Layout fits the tabs, box and buttons to whatever size
// the window gets.
const int WINDOW_WIDTH = 270;
const int WINDOW_HEIGHT = 385;
} // namespace

// ---- the statistics box ----

CMoleculeStatic::CMoleculeStatic(CModelOptionsDialog* dialog, QWidget* parent) : QFrame(parent), m_pDialog(dialog) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // Placeholder text until UpdateStatistics writes the selected molecule's figures.
    m_pStatistics = new QLabel("TEST statistic\nlabel", this);
    m_pStatistics->setObjectName("statistics");
    m_pStatistics->setFrameShape(QFrame::StyledPanel);
    m_pStatistics->setFrameShadow(QFrame::Sunken);
    m_pStatistics->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName("molecules");
    // Only a choice of the user selects: filling the combo selects nothing.
    connect(m_pCombo, &QComboBox::activated, this, [this] { m_pDialog->OnMoleculeSelected(); });
}

void CMoleculeStatic::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    int w = width();
    int h = height();
    // The label is pinned to the top at a fixed height, 1 pixel in from the frame; the combo is
    // centred vertically in the bottom strip, 10 pixels in from each side.
    m_pStatistics->setGeometry(1, 1, w - 2, CModelOptionsDialog::STATISTICS_HEIGHT);
    int comboHeight = m_pCombo->sizeHint().height();
    int strip = CModelOptionsDialog::COMBO_STRIP;
    // Example with strip 30, combo 22 and box height 200: top = 200 - 30 + 4 = 174.
    m_pCombo->setGeometry(10, h - strip + (strip - comboHeight) / 2, w - 20, comboHeight);
}

// ---- the dialog ----

CModelOptionsDialog::CModelOptionsDialog(QWidget* parent, COptionsHost* host)
    : CBaseDialog("", false, false, WS_SYSMENU, parent), m_pHost(host) {
    m_pBox = new CMoleculeStatic(this, this);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName("tabs");
    m_pAtoms = new CModelOptionsDialog_Atoms(this, m_pTabs);
    m_pResidues = new CModelOptionsDialog_Residues(this, m_pTabs);
    m_pChains = new CModelOptionsDialog_Chains(this, m_pTabs);
    m_pModels = new CModelOptionsDialog_Models(this, m_pTabs);
    m_pElements = new CModelOptionsDialog_Elements(this, m_pTabs);
    m_pTabs->addTab(m_pAtoms, "Atoms");
    m_pTabs->addTab(m_pResidues, "Residues");
    m_pTabs->addTab(m_pChains, "Chains");
    m_pTabs->addTab(m_pModels, "Models");
    m_pTabs->addTab(m_pElements, "Elements");
    m_pTabs->setCurrentIndex(ATOMS);

    m_pOk = new QPushButton("OK", this);
    m_pApply = new QPushButton("Apply", this);
    m_pApply->setObjectName(QString("button%1").arg(ID_APPLY));
    m_pCancel = new QPushButton("Cancel", this);
    // No button becomes default by gaining focus; OK alone is the default button.
    for (QPushButton* b : {m_pOk, m_pApply, m_pCancel})
        b->setAutoDefault(false);
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    setWindowTitle("Model options");
    // 270 pixels wide, or wider where this platform's font needs it for the five tabs and the
    // statistics lines of a large structure.
    QFontMetrics metrics(GetStatistics()->font());
    // Example: a tab bar asking 290 pixels and a sample line of 250 give max(270, 298, 262) = 298.
    int width = std::max({WINDOW_WIDTH, m_pTabs->tabBar()->sizeHint().width() + 8,
                          metrics.horizontalAdvance("Model total: 99 chains, 9999 residues, 99999 atoms") + 12});
    // Placed at the origin; showEvent centres it on the parent.
    setGeometry(0, 0, width, WINDOW_HEIGHT);
    Layout();
    // Apply starts disabled and the dialog starts unmodified.
    EnableApply(false);
    m_pOk->setFocus();
}

void CModelOptionsDialog::resizeEvent(QResizeEvent* event) {
    CBaseDialog::resizeEvent(event);
    Layout();
}

void CModelOptionsDialog::Layout() {
    // Tabs on top with a 1-pixel strip free at both sides, the box below them, the buttons at the bottom.
    int w = width();
    int h = height();
    // The tabs take the header, the page and one spare pixel; the box takes the rest above the
    // button strip.
    int tabHeight = TAB_HEADER + PAGE_HEIGHT + 1;
    m_pTabs->setGeometry(1, 0, w - 2, tabHeight);
    m_pBox->setGeometry(1, tabHeight, w - 2, h - BUTTON_STRIP - tabHeight);
    int x = (w - (3 * BUTTON_WIDTH + 2 * BUTTON_GAP)) / 2;
    for (QPushButton* b : {m_pOk, m_pApply, m_pCancel}) {
        // The three buttons are centred as a group, 27 pixels above the bottom: in a 270-pixel
        // window the first starts at (270 - 235) / 2 = 17.
        b->setGeometry(x, h - 27, BUTTON_WIDTH, BUTTON_HEIGHT);
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
}

// Maps a page constant to its page; any other value gives null.
CModelOptionsPage* CModelOptionsDialog::GetPage(int page) const {
    switch (page) {
    case ATOMS:
        return m_pAtoms;
    case RESIDUES:
        return m_pResidues;
    case CHAINS:
        return m_pChains;
    case MODELS:
        return m_pModels;
    case ELEMENTS:
        return m_pElements;
    default:
        return nullptr;
    }
}

CMolecule* CModelOptionsDialog::GetMolecule() const {
    return static_cast<CMolecule*>(m_molecules.Get(m_nSelectedMolecule));
}

void CModelOptionsDialog::SetMolecules(CVector_CNode* molecules) {
    // Everything built from the old list goes first: the models page, the list, the combo
    // (silently) and the selection.
    m_pModels->ClearModels();
    m_molecules.RemoveAllElements();
    {
        QSignalBlocker block(GetCombo());
        GetCombo()->clear();
    }
    // With the selection reset, AddMolecule selects the first molecule added.
    m_nSelectedMolecule = -1;
    for (int i = 0; molecules && i < molecules->Size(); ++i)
        if (auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(i)))
            AddMolecule(molecule);
    if (m_molecules.Size() == 0) {
        // An empty scene: nothing may keep pointing at the molecules that were cleared away.
        for (CModelOptionsPage* page : {static_cast<CModelOptionsPage*>(m_pAtoms), static_cast<CModelOptionsPage*>(m_pResidues),
                                        static_cast<CModelOptionsPage*>(m_pChains), static_cast<CModelOptionsPage*>(m_pElements)})
            page->ClearMolecule();
    }
    UpdatePages();
}

void CModelOptionsDialog::UpdatePages() {
    CMolecule* molecule = GetMolecule();
    if (!molecule)
        return;
    UpdateStatistics();
    // The models page is not given one molecule; AddMolecule adds every molecule to it.
    m_pAtoms->SetMolecule(molecule);
    m_pResidues->SetMolecule(molecule);
    m_pChains->SetMolecule(molecule);
    m_pElements->SetMolecule(molecule);
    // The combo follows the selection with its signals blocked.
    QSignalBlocker block(GetCombo());
    GetCombo()->setCurrentIndex(m_nSelectedMolecule);
}

void CModelOptionsDialog::AddMolecule(CMolecule* molecule) {
    m_molecules.Add(molecule);
    {
        QSignalBlocker block(GetCombo());
        // A molecule without an ID still gets an item, which keeps the combo and the list the same
        // length.
        GetCombo()->addItem(molecule->GetID() ? QString::fromLatin1(molecule->GetID())
                                              : QString("Molecule ID is inaccessible"));
    }
    m_pModels->AddModel(molecule);
    // Only the first molecule added after a reset is selected; later ones only extend the list.
    if (m_nSelectedMolecule < 0)
        SelectMolecule(0);
}

void CModelOptionsDialog::SelectMolecule(int index) {
    // Out-of-range indices, such as -1 from a combo with no current item, change nothing.
    if (index < 0 || index >= m_molecules.Size())
        return;
    m_nSelectedMolecule = index;
    UpdatePages();
}

void CModelOptionsDialog::OnMoleculeSelected() { SelectMolecule(GetCombo()->currentIndex()); }

void CModelOptionsDialog::EnableApply(bool enable) {
    // m_bModified always mirrors the Apply button's enabled state.
    m_pApply->setEnabled(enable);
    m_bModified = enable;
}

void CModelOptionsDialog::UpdateStatistics() {
    CMolecule* molecule = GetMolecule();
    if (!molecule)
        return;
    // The statistics text is built from the whole list and the selected molecule.
    GetStatistics()->setText(QString::fromStdString(CModelStatistics::Text(&m_molecules, molecule)));
}

void CModelOptionsDialog::OnPageChanged() {
    UpdateStatistics();
    // A name or an element change hides or shows atoms of the other page too: their ticks follow.
    m_pAtoms->RefreshChecks();
    m_pElements->RefreshChecks();
    // Any page change stays pending until Apply, OK or Cancel.
    EnableApply(true);
}

void CModelOptionsDialog::ApplyOrCancel(bool apply) {
    // Every listed molecule gets the same action, not only the selected one; null entries are
    // skipped.
    for (int i = 0; i < m_molecules.Size(); ++i) {
        CNode* molecule = m_molecules.Get(i);
        if (!molecule)
            continue;
        if (apply)
            molecule->ApplyChanges();
        else
            molecule->CancelChanges();
    }
    // After either action nothing is pending.
    EnableApply(false);
    if (m_pHost)
        m_pHost->UpdateScene();
    // After a cancel the ticks, ranges and counts show the tree as it is again.
    if (!apply) {
        for (int page = ATOMS; page <= ELEMENTS; ++page)
            GetPage(page)->RefreshChecks();
    }
    // The statistics are rewritten after the molecules have applied or dropped their changes.
    UpdateStatistics();
}

void CModelOptionsDialog::OnOK() {
    // Changes are applied before the base class's OK handling runs.
    ApplyOrCancel(true);
    CBaseDialog::OnOK();
}

void CModelOptionsDialog::OnApply() { ApplyOrCancel(true); }

void CModelOptionsDialog::OnCancel() {
    // Pending changes are dropped before the base class's Cancel handling runs.
    ApplyOrCancel(false);
    CBaseDialog::OnCancel();
}

// The window shown or hidden by the program (not by the main window being minimised or restored, which
// leaves pending changes pending): nothing waits for Apply.
void CModelOptionsDialog::showEvent(QShowEvent* event) {
    // Only the Apply state is reset: the molecules' pending changes are neither applied nor
    // cancelled here.
    if (!event->spontaneous())
        EnableApply(false);
    CBaseDialog::showEvent(event);
    CenterOnWindow(this, parentWidget());
    // Focus returns to OK on every show.
    m_pOk->setFocus();
}

void CModelOptionsDialog::hideEvent(QHideEvent* event) {
    if (!event->spontaneous())
        EnableApply(false);
    CBaseDialog::hideEvent(event);
}
