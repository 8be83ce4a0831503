// The pages of the model options dialog: lists filled from the molecule, ticks and ranges turned into
// pending hides and shows, each change reported to the dialog.
#include "dialogs/ModelOptionsPages.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <string>

#include "app/controls/NumericEdit.h"
#include "dialogs/FlatButton.h"
#include "dialogs/ModelOptionsDialog.h"
#include "dialogs/ModelOptionsRules.h"
#include "model/Chain.h"
#include "model/Molecule.h"

using Rules = CModelOptionsRules;

namespace {
// The image of a name button: a short text centred in the 32 x 32 square the button shows clipped
// to its 22 x 22 face.
QIcon GlyphIcon(const char* text) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x30, 0x80));
    // The text box is inset 5 pixels on each side, (32 - 22) / 2, so centring the text in it
    // centres it on the visible face.
    painter.drawText(QRect(5, 5, 22, 22), Qt::AlignCenter, QString::fromLatin1(text));
    return QIcon(pixmap);
}

QString MoleculeLabel(const CMolecule* molecule, const char* missing) {
    // The molecule's ID is used only when both the molecule and its ID are non-null; otherwise the
    // given fallback text is shown.
    return molecule && molecule->GetID() ? QString::fromLatin1(molecule->GetID()) : QString::fromLatin1(missing);
}
} // namespace

// ---- shared ----

CModelOptionsPage::CModelOptionsPage(CModelOptionsDialog* dialog, QWidget* parent)
    : CBaseDialog("", false, true, 0, parent), m_pDialog(dialog) {
    m_pList = new QListWidget(this);
    m_pList->setObjectName("list");
    m_pList->setFrameShape(QFrame::StyledPanel);
    m_pList->setFrameShadow(QFrame::Sunken);
    // Every tick the user changes reaches the page's OnItemChanged override; the page's own fills
    // and re-ticks go through QSignalBlocker so they never come back here as pending changes.
    connect(m_pList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnItemChanged(item); });
}

void CModelOptionsPage::ClearMolecule() {
    // The molecule is forgotten before the list empties, and the list's signals are blocked, so no
    // handler acts on the half-cleared list (the residue page's row-change handler included).
    m_pMolecule = nullptr;
    QSignalBlocker block(m_pList);
    m_pList->clear();
}

void CModelOptionsPage::OnCancel() { m_pDialog->OnCancel(); }

// IDCANCEL is forwarded to the dialog's cancel; IDOK is reported as handled but does nothing; any
// other id is left unhandled (false).
bool CModelOptionsPage::OnCommand(int id) {
    if (id == IDCANCEL) {
        m_pDialog->OnCancel();
        return true;
    }
    return id == IDOK;
}

// The value goes under Qt::UserRole: the chains page stores the chain index there, and the other
// pages leave it at 0. Items that are not checkable (the residue lines) get no check state at all.
QListWidgetItem* CModelOptionsPage::AddItem(const QString& text, bool checkable, bool checked, int data) {
    QSignalBlocker block(m_pList);
    auto* item = new QListWidgetItem(text, m_pList);
    item->setData(Qt::UserRole, data);
    if (checkable) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    return item;
}

void CModelOptionsPage::AddPlaceholders(std::initializer_list<const char*> texts, bool checkable) {
    for (const char* text : texts)
        AddItem(QString::fromLatin1(text), checkable, true);
}

void CModelOptionsPage::SetItemChecked(QListWidgetItem* item, bool checked) {
    QSignalBlocker block(m_pList);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CModelOptionsPage::ReportChange() { m_pDialog->OnPageChanged(); }

void CModelOptionsPage::resizeEvent(QResizeEvent* event) {
    // The base handler runs first; the atoms and residues pages then lay the list out again below
    // their own controls.
    CBaseDialog::resizeEvent(event);
    m_pList->setGeometry(rect());
}

// ---- Atoms ----

CModelOptionsDialog_Atoms::CModelOptionsDialog_Atoms(CModelOptionsDialog* dialog, QWidget* parent)
    : CModelOptionsPage(dialog, parent) {
    const struct {
        int id;
        const char* glyph;
        const char* tip;
    } buttons[BUTTON_COUNT] = {{ID_ALL_NAMES, "ALL", "Show every atom name"},
                               {ID_BACKBONE, "BB", "Backbone only: CA, C, N and O"},
                               {ID_CA_C_N, "NCC", "CA, C and N only"},
                               {ID_CA_ONLY, "CA", "CA only"},
                               {ID_HYDROGEN, "H", "Hide or show the hydrogen atoms"}};
    // One flat button is created per table row; the table's id becomes both the control id and the
    // object name, for example "button61452" for the hydrogen button.
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        auto* button = new CFlatButton(this);
        button->SetDlgCtrlID(buttons[i].id);
        button->setObjectName(QString("button%1").arg(buttons[i].id));
        button->SetImages(GlyphIcon(buttons[i].glyph), QIcon());
        button->setToolTip(QString::fromLatin1(buttons[i].tip));
        // The buttons sit in a row 27 pixels apart starting at x = 3, so the fifth (i = 4) lands
        // at x = 111.
        button->move(3 + 27 * i, 3);
        int id = buttons[i].id;
        // The id is captured by value, so each button's click calls OnButton with its own id.
        connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
        m_pButtons[i] = button;
    }
    AddPlaceholders({"Atom 1", "Atom 2"}, true);
}

CFlatButton* CModelOptionsDialog_Atoms::GetButton(int id) const {
    // This is a linear search over the five buttons. It returns nullptr for an unknown id;
    // ID_HYDROGEN, the id this file looks up, is always created by the constructor.
    for (CFlatButton* button : m_pButtons)
        if (button->GetDlgCtrlID() == id)
            return button;
    return nullptr;
}

void CModelOptionsDialog_Atoms::resizeEvent(QResizeEvent* event) {
    CModelOptionsPage::resizeEvent(event);
    // The list starts at y = 25, below the strip of buttons placed at y = 3.
    m_pList->setGeometry(0, 25, width(), height() - 25);
}

void CModelOptionsDialog_Atoms::SetMolecule(CMolecule* molecule) {
    ClearMolecule();
    m_pMolecule = molecule;
    // There is one item per distinct atom name, in first-seen order and folded by case. An item is
    // ticked only if every atom with that name is shown.
    for (const CNameState& state : Rules::AtomNames(molecule))
        AddItem(QString::fromStdString(state.name), true, state.shown);
    // The hydrogen button starts pushed when the element states report the hydrogens as not shown.
    GetButton(ID_HYDROGEN)->SetState(Rules::HasHiddenHydrogens(molecule) ? CFlatButton::STATE_PUSHED
                                                                         : CFlatButton::STATE_FLAT);
}

void CModelOptionsDialog_Atoms::RefreshChecks() {
    if (!m_pMolecule)
        return;
    // The list holds the molecule's names in the order the rules give them.
    std::vector<CNameState> states = Rules::AtomNames(m_pMolecule);
    // Items are matched to states by position, so this relies on AtomNames giving the same names
    // in the same order as when the list was filled. The loop stops at the shorter of the two.
    for (int i = 0; i < m_pList->count() && i < static_cast<int>(states.size()); ++i)
        SetItemChecked(m_pList->item(i), states[i].shown);
    CFlatButton* hydrogen = GetButton(ID_HYDROGEN);
    bool pushed = Rules::HasHiddenHydrogens(m_pMolecule);
    // The button's state is set only when it differs from the tree.
    if ((hydrogen->GetState() == CFlatButton::STATE_PUSHED) != pushed)
        hydrogen->SetState(pushed ? CFlatButton::STATE_PUSHED : CFlatButton::STATE_FLAT);
}

void CModelOptionsDialog_Atoms::OnItemChanged(QListWidgetItem* item) {
    if (!m_pMolecule)
        return;
    // The item text converted to Latin-1 is the atom name passed to the rules, which remove or
    // restore those atoms as a pending change.
    Rules::ShowAtomName(m_pMolecule, item->text().toLatin1().constData(), item->checkState() == Qt::Checked);
    ReportChange();
}

void CModelOptionsDialog_Atoms::SetNameChecks(const char* name, bool state) {
    if (!m_pMolecule)
        return;
    for (int i = 0; i < m_pList->count(); ++i) {
        QListWidgetItem* item = m_pList->item(i);
        QByteArray text = item->text().toLatin1();
        // With a null name every item matches. Otherwise the match is exact, byte for byte.
        if (name && text != name)
            continue;
        SetItemChecked(item, state);
        Rules::ShowAtomName(m_pMolecule, text.constData(), state);
    }
    // The change is reported once, after the loop, even when no item matched.
    ReportChange();
}

void CModelOptionsDialog_Atoms::OnButton(int id) {
    if (!m_pMolecule)
        return;
    if (id == ID_HYDROGEN) {
        // Pushed: the hydrogens come back and the button returns; otherwise they go and it stays pushed.
        CFlatButton* button = GetButton(ID_HYDROGEN);
        bool show = button->GetState() == CFlatButton::STATE_PUSHED;
        Rules::ShowElement(m_pMolecule, Rules::HYDROGEN, show);
        button->SetState(show ? CFlatButton::STATE_FLAT : CFlatButton::STATE_PUSHED);
        ReportChange();
        return;
    }
    // This table maps each button id to the rules' name set; the hydrogen id was handled above.
    const int sets[4][2] = {{ID_ALL_NAMES, Rules::ALL_NAMES},
                            {ID_BACKBONE, Rules::BACKBONE},
                            {ID_CA_C_N, Rules::CA_C_N},
                            {ID_CA_ONLY, Rules::CA_ONLY}};
    for (const auto& set : sets) {
        // Only the entry matching the id runs; an id not in the table changes nothing and reports
        // nothing.
        if (set[0] != id)
            continue;
        // Every name not in the set goes, every name in it comes back.
        for (int i = 0; i < m_pList->count(); ++i) {
            QListWidgetItem* item = m_pList->item(i);
            QByteArray text = item->text().toLatin1();
            // For example, with BACKBONE an item "CA" stays ticked and its atoms are restored,
            // while "CB" is unticked and its atoms are removed. The comparison is exact, so a
            // lower-case "ca" would go.
            bool shown = Rules::IsInNameSet(set[1], text.toStdString());
            SetItemChecked(item, shown);
            Rules::ShowAtomName(m_pMolecule, text.constData(), shown);
        }
        ReportChange();
    }
}

// ---- Residues ----

CModelOptionsDialog_Residues::CModelOptionsDialog_Residues(CModelOptionsDialog* dialog, QWidget* parent)
    : CModelOptionsPage(dialog, parent) {
    m_pFromLabel = new QLabel("from:", this);
    m_pToLabel = new QLabel("to:", this);
    m_pFirst = new CNumericEdit(nullptr, this, false, WS_TABSTOP);
    m_pFirst->setObjectName("first");
    m_pLast = new CNumericEdit(nullptr, this, false, WS_TABSTOP);
    m_pLast->setObjectName("last");
    m_pMin = new QPushButton("MIN", this);
    m_pMin->setObjectName(QString("button%1").arg(ID_MIN));
    m_pMax = new QPushButton("MAX", this);
    m_pMax->setObjectName(QString("button%1").arg(ID_MAX));
    for (QPushButton* b : {m_pMin, m_pMax})
        b->setAutoDefault(false);
    connect(m_pMin, &QPushButton::clicked, this, [this] { OnMin(); });
    connect(m_pMax, &QPushButton::clicked, this, [this] { OnMax(); });
    // Choosing a chain line reloads the two fields with that chain's bounds and range.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnChainSelected(); });
    AddPlaceholders({"Residie 1", "Residue 2"}, false);
}

void CModelOptionsDialog_Residues::resizeEvent(QResizeEvent* event) {
    CModelOptionsPage::resizeEvent(event);
    Layout();
}

void CModelOptionsDialog_Residues::Layout() {
    // One row of 18 pixels in sixths of the page: "from:", first field, MIN, "to:", last field, MAX.
    const int row = 18;
    // For example, with a width of 300, s = 50: "from:" spans 0–37, the first field 40–97, MIN
    // 100–147, "to:" 150–187, the last field 190–247 and MAX 250–297.
    int s = width() / 6;
    m_pFromLabel->setGeometry(0, 0, s - 13, row);
    m_pFirst->MoveAndLayout(QRect(s - 10, 0, s + 7, row));
    m_pMin->setGeometry(2 * s, 0, s - 3, row);
    m_pToLabel->setGeometry(3 * s, 0, s - 13, row);
    m_pLast->MoveAndLayout(QRect(4 * s - 10, 0, s + 7, row));
    m_pMax->setGeometry(5 * s, 0, s - 3, row);
    // The list fills the rest of the page, starting 2 pixels below the row.
    m_pList->setGeometry(0, row + 2, width(), height() - row - 2);
}

void CModelOptionsDialog_Residues::ClearMolecule() {
    CModelOptionsPage::ClearMolecule();
    // The ranges are dropped with the list, so range index, list row and chain index stay equal.
    m_ranges.clear();
}

void CModelOptionsDialog_Residues::ReadRanges() {
    // A chain's range is in its residue numbers, lowest to highest: the numbers are what the range is
    // compared with, and a chain need not start at 1. What it shows is the range of its shown residues.
    m_ranges.clear();
    for (int c = 0; m_pMolecule && c < m_pMolecule->CountChains(); ++c) {
        CChain* chain = m_pMolecule->GetChain(c);
        CRange range{0, 0, 0, 0};
        // For example, a chain numbered 5 to 120 with residues 10 to 50 shown gives first 10, last
        // 50, lowest 5, highest 120. With none shown, first and last fall back to 5 and 120. A
        // missing chain, or one with no residues, stays at all zeros.
        if (chain && Rules::ChainNumberRange(chain, &range.lowest, &range.highest) &&
            !Rules::ShownNumberRange(chain, &range.first, &range.last)) {
            range.first = range.lowest;
            range.last = range.highest;
        }
        // An entry is pushed for every chain index, null chains included, to keep ranges aligned
        // with chain indices.
        m_ranges.push_back(range);
    }
}

void CModelOptionsDialog_Residues::SetMolecule(CMolecule* molecule) {
    ClearMolecule();
    m_pMolecule = molecule;
    ReadRanges();
    // With no molecule, ReadRanges leaves no ranges, so this loop never dereferences molecule.
    for (int c = 0; c < static_cast<int>(m_ranges.size()); ++c) {
        CChain* chain = molecule->GetChain(c);
        // A missing chain is labelled with a space as its id. The lines are not checkable; a range
        // is edited through the fields.
        AddItem(QString::fromStdString(Rules::RangeLine(chain ? chain->m_id : ' ', m_ranges[c].first,
                                                        m_ranges[c].last)),
                false, false);
    }
}

void CModelOptionsDialog_Residues::RefreshChecks() {
    // A number typed and not applied is given up, also where no chain is chosen to show its range.
    m_pFirst->RevertValue();
    m_pLast->RevertValue();
    if (!m_pMolecule)
        return;
    ReadRanges();
    // Each line's text is rewritten in place, so the current row survives.
    for (int i = 0; i < static_cast<int>(m_ranges.size()); ++i)
        ShowRangeLine(i);
    // With no row selected, OnChainSelected returns and the fields keep the values they were
    // reverted to.
    OnChainSelected();
}

void CModelOptionsDialog_Residues::ShowRangeLine(int index) {
    CChain* chain = m_pMolecule ? m_pMolecule->GetChain(index) : nullptr;
    QListWidgetItem* item = m_pList->item(index);
    // Nothing is done for a missing chain or a row past the end of the list.
    if (!chain || !item)
        return;
    QSignalBlocker block(m_pList);
    item->setText(QString::fromStdString(Rules::RangeLine(chain->m_id, m_ranges[index].first, m_ranges[index].last)));
}

void CModelOptionsDialog_Residues::OnChainSelected() {
    int index = m_pList->currentRow();
    if (!m_pMolecule || index < 0 || index >= static_cast<int>(m_ranges.size()))
        return;
    // The fields go up to the chain's highest number. Their lower bound stays at 0 (or the chain's
    // lowest number when that is below it), so that a number can be typed digit by digit; a range
    // below the chain's lowest number is refused when it is applied.
    const CRange& range = m_ranges[index];
    for (CNumericEdit* field : {m_pFirst, m_pLast}) {
        // For example, a chain numbered 5 to 120 gives both fields a minimum of 0 and a maximum of
        // 120; a chain starting at −3 gives a minimum of −3.
        field->SetMinValue(std::min(range.lowest, 0));
        field->SetMaxValue(range.highest);
    }
    m_pFirst->SetIntValue(range.first);
    m_pLast->SetIntValue(range.last);
}

void CModelOptionsDialog_Residues::ApplyRange() {
    int index = m_pList->currentRow();
    if (!m_pMolecule || index < 0 || index >= static_cast<int>(m_ranges.size()))
        return;
    int first = m_pFirst->GetIntValue();
    int last = m_pLast->GetIntValue();
    // The values read are written back, so each field shows exactly the number it yielded.
    m_pFirst->SetIntValue(first);
    m_pLast->SetIntValue(last);
    CRange& range = m_ranges[index];
    CChain* chain = m_pMolecule->GetChain(index);
    // For example, with bounds 5 to 120, the ranges 0–50 (below the lowest) and 60–40 (reversed)
    // are refused, and both fields show the stored range again.
    if (!chain || !Rules::IsValidRange(first, last, range.lowest, range.highest)) {
        m_pFirst->SetIntValue(range.first);
        m_pLast->SetIntValue(range.last);
        return;
    }
    range.first = first;
    range.last = last;
    // The chain is named to the molecule by a one-character id string plus its hetero flag; the
    // residues outside first..last become the pending change.
    m_pMolecule->TruncateChain(std::string(1, chain->m_id).c_str(), chain->m_hetero, first, last);
    ShowRangeLine(index);
    ReportChange();
}

void CModelOptionsDialog_Residues::OnMax() {
    int index = m_pList->currentRow();
    if (!m_pMolecule || index < 0 || index >= static_cast<int>(m_ranges.size()))
        return;
    // Only the last field is set; the first keeps whatever was typed, and if that makes the range
    // invalid the whole apply is refused.
    m_pLast->SetIntValue(m_ranges[index].highest);
    ApplyRange();
}

void CModelOptionsDialog_Residues::OnMin() {
    int index = m_pList->currentRow();
    if (!m_pMolecule || index < 0 || index >= static_cast<int>(m_ranges.size()))
        return;
    // Only the first field is set; the last keeps its typed value and goes through the same check
    // in ApplyRange.
    m_pFirst->SetIntValue(m_ranges[index].lowest);
    ApplyRange();
}

bool CModelOptionsDialog_Residues::OnCommand(int id) {
    // Enter in a field applies the range.
    if (id == IDOK) {
        ApplyRange();
        return true;
    }
    // Any other command falls to the base, where IDCANCEL cancels the dialog.
    return CModelOptionsPage::OnCommand(id);
}

// ---- Chains ----

CModelOptionsDialog_Chains::CModelOptionsDialog_Chains(CModelOptionsDialog* dialog, QWidget* parent)
    : CModelOptionsPage(dialog, parent) {
    AddPlaceholders({"chain 1", "chain 2"}, true);
}

void CModelOptionsDialog_Chains::SetMolecule(CMolecule* molecule) {
    ClearMolecule();
    m_pMolecule = molecule;
    // The chain index is kept in each item because missing chains are skipped, so a list row need
    // not equal the chain index.
    for (int c = 0; molecule && c < molecule->CountChains(); ++c) {
        CChain* chain = molecule->GetChain(c);
        if (!chain)
            continue;
        // An item is ticked when the chain's IsHiddenAfterApply is false.
        AddItem(QString(QChar::fromLatin1(chain->m_id)), true, !chain->IsHiddenAfterApply(), c);
    }
}

void CModelOptionsDialog_Chains::RefreshChecks() {
    for (int i = 0; m_pMolecule && i < m_pList->count(); ++i) {
        QListWidgetItem* item = m_pList->item(i);
        // The stored chain index, not the row, finds the chain.
        if (CChain* chain = m_pMolecule->GetChain(item->data(Qt::UserRole).toInt()))
            SetItemChecked(item, !chain->IsHiddenAfterApply());
    }
}

void CModelOptionsDialog_Chains::OnItemChanged(QListWidgetItem* item) {
    CChain* chain = m_pMolecule ? m_pMolecule->GetChain(item->data(Qt::UserRole).toInt()) : nullptr;
    if (!chain)
        return;
    std::string id(1, chain->m_id);
    // A tick restores the chain and an untick removes it, both named by id string and hetero flag.
    if (item->checkState() == Qt::Checked)
        m_pMolecule->RestoreChain(id.c_str(), chain->m_hetero);
    else
        m_pMolecule->RemoveChain(id.c_str(), chain->m_hetero);
    ReportChange();
}

// ---- Models ----

CModelOptionsDialog_Models::CModelOptionsDialog_Models(CModelOptionsDialog* dialog, QWidget* parent)
    : CModelOptionsPage(dialog, parent) {}

void CModelOptionsDialog_Models::AddModel(CMolecule* molecule) {
    if (!molecule)
        return;
    // The model vector and the list grow together, so list row i is model i; a null molecule is
    // added to neither.
    m_models.Add(molecule);
    AddItem(MoleculeLabel(molecule, "Molecule ID is unaccessible"), true, !molecule->IsHiddenAfterApply());
}

void CModelOptionsDialog_Models::ClearModels() {
    // Both are emptied together to keep rows and models aligned. This page uses ClearModels rather
    // than ClearMolecule, since it lists every molecule.
    QSignalBlocker block(m_pList);
    m_pList->clear();
    m_models.RemoveAllElements();
}

void CModelOptionsDialog_Models::RefreshChecks() {
    // The loop is bounded by the shorter of the list and the model vector.
    for (int i = 0; i < m_pList->count() && i < m_models.Size(); ++i)
        SetItemChecked(m_pList->item(i), !m_models.Get(i)->IsHiddenAfterApply());
}

void CModelOptionsDialog_Models::OnItemChanged(QListWidgetItem* item) {
    // The item's row picks the model, relying on the alignment kept by AddModel and ClearModels.
    CNode* model = m_models.Get(m_pList->row(item));
    if (!model)
        return;
    if (item->checkState() == Qt::Checked)
        model->Show();
    else
        model->Hide();
    ReportChange();
}

// ---- Elements ----

CModelOptionsDialog_Elements::CModelOptionsDialog_Elements(CModelOptionsDialog* dialog, QWidget* parent)
    : CModelOptionsPage(dialog, parent) {
    AddPlaceholders({"Element 1", "Element 2", "Element 3"}, true);
}

void CModelOptionsDialog_Elements::SetMolecule(CMolecule* molecule) {
    ClearMolecule();
    m_pMolecule = molecule;
    // There is one item per distinct element symbol in first-seen order. Atoms whose element lies
    // outside the element table yield no symbol and add no item.
    for (const CNameState& state : Rules::Elements(molecule))
        AddItem(QString::fromStdString(state.name), true, state.shown);
}

void CModelOptionsDialog_Elements::RefreshChecks() {
    if (!m_pMolecule)
        return;
    std::vector<CNameState> states = Rules::Elements(m_pMolecule);
    // As on the atoms page, states are matched to items by position, up to the shorter of the two.
    for (int i = 0; i < m_pList->count() && i < static_cast<int>(states.size()); ++i)
        SetItemChecked(m_pList->item(i), states[i].shown);
}

void CModelOptionsDialog_Elements::OnItemChanged(QListWidgetItem* item) {
    if (!m_pMolecule)
        return;
    // The item text is taken as the element symbol, and every atom of that element is shown or
    // hidden as a pending change.
    Rules::ShowElement(m_pMolecule, item->text().toLatin1().constData(), item->checkState() == Qt::Checked);
    ReportChange();
}
