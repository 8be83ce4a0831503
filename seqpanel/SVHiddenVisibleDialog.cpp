// Lists, moves and commits of the "Visible and hidden" window.
#include "seqpanel/SVHiddenVisibleDialog.h"

#include <QGroupBox>
#include <QListWidget>

#include "seqpanel/BaseListCtrl.h"
#include "seqpanel/BaseSeqDialog.h"
#include "seqpanel/SeqIcons.h"
#include "seqpanel/SeqNotifyButton.h"

namespace {
// Each list item carries its row's element pointer under this role, stored as a quintptr, so
// SelectedRows can hand m_working the same element objects that RefillLists read, even when two
// rows have the same name.
constexpr int ROW_ROLE = Qt::UserRole;
}

SVHiddenVisibleDialog::SVHiddenVisibleDialog(CBaseSeqDialog* parent)
    : CBaseDialog("Visible and hidden", false, false, WS_SYSMENU, parent), m_pParent(parent) {
    resize(450, 300);
    const int w = width();
    const int h = height();
    m_pOK = new seqpanel::CNotifyButton("OK", this);
    auto* apply = new seqpanel::CNotifyButton("Apply", this);
    auto* cancel = new seqpanel::CNotifyButton("Cancel", this);
    // The three 75-wide buttons are spaced 80 apart from here: in the 450-wide window x starts at
    // 118, so OK, Apply and Cancel sit at 118, 198 and 278, 3 pixels into the 30-pixel strip at
    // the bottom.
    int x = w / 2 - 107;
    for (QPushButton* button : {static_cast<QPushButton*>(m_pOK), static_cast<QPushButton*>(apply),
                                static_cast<QPushButton*>(cancel)}) {
        button->setGeometry(x, h - 30 + 3, 75, 24);
        x += 80;
    }
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    // Apply commits without closing the window, so the user can go on moving rows afterwards.
    connect(apply, &QPushButton::clicked, this, [this] { Commit(false); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    const int panelHeight = h - 30;
    // For a 450-wide window groupWidth is 205, so the Hidden box starts at 6 + 205 + 40 = 251; the
    // 40-pixel gap between the boxes holds the ">" and "<" buttons at x 217.
    const int groupWidth = w / 2 - 20;
    auto* visibleGroup = new QGroupBox("Visible", this);
    auto* hiddenGroup = new QGroupBox("Hidden", this);
    visibleGroup->setGeometry(6, 6, groupWidth, panelHeight - 12);
    hiddenGroup->setGeometry(6 + groupWidth + 40, 6, groupWidth, panelHeight - 12);
    // The controls start under the boxes' titles and frames, whose height the style gives for the font.
    const int top = visibleGroup->contentsRect().top();
    m_pVisibleList = new QListWidget(visibleGroup);
    m_pVisibleList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The Visible list starts 30 pixels lower than the Hidden list, which leaves room above it for
    // the up and down buttons.
    m_pVisibleList->setGeometry(6, top + 30, groupWidth - 12, panelHeight - 12 - top - 30 - 6);
    m_pHiddenList = new QListWidget(hiddenGroup);
    m_pHiddenList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pHiddenList->setGeometry(6, top, groupWidth - 12, panelHeight - 12 - top - 6);
    m_pUp = new CFButton(visibleGroup);
    m_pDown = new CFButton(visibleGroup);
    m_pUp->SetImages(SeqIcon(2017), QIcon());
    m_pDown->SetImages(SeqIcon(2018), QIcon());
    m_pUp->setFixedSize(24, 24);
    m_pDown->setFixedSize(24, 24);
    // The two 24-wide buttons meet at the box's centre: up ends exactly at groupWidth / 2 and down
    // starts 2 pixels right of it.
    m_pUp->move(groupWidth / 2 - 24, top);
    m_pDown->move(groupWidth / 2 + 2, top);
    connect(m_pUp, &QPushButton::clicked, this, [this] {
        // Focus goes back to the visible list after the move, since clicking the button took it
        // away.
        MoveVisibleRow(true);
        m_pVisibleList->setFocus();
    });
    connect(m_pDown, &QPushButton::clicked, this, [this] {
        MoveVisibleRow(false);
        m_pVisibleList->setFocus();
    });
    auto* toHidden = new seqpanel::CNotifyButton(">", this);
    auto* toVisible = new seqpanel::CNotifyButton("<", this);
    toHidden->setGeometry(6 + groupWidth + 6, 6 + 50, 28, 24);
    toVisible->setGeometry(6 + groupWidth + 6, 6 + 50 + 29, 28, 24);
    // ">" (toVisible false) hides the rows selected in the Visible list; "<" shows the rows
    // selected in the Hidden list again.
    connect(toHidden, &QPushButton::clicked, this, [this] { MoveRows(false); });
    connect(toVisible, &QPushButton::clicked, this, [this] { MoveRows(true); });
    setWindowIcon(SeqIcon(128));
}

void SVHiddenVisibleDialog::SetRows(CBaseListCtrl* grid) {
    m_pGrid = grid;
    // The working set is cleared first, so a null grid leaves it empty and RefillLists leaves both
    // lists empty; otherwise rows are copied in the grid's current order.
    m_working.Clear();
    if (grid) {
        std::vector<CBaseListElement*> rows;
        for (int i = 0; i < grid->CountRows(); ++i)
            rows.push_back(grid->GetRow(i));
        m_working.SetRows(rows);
    }
    RefillLists();
}

void SVHiddenVisibleDialog::DetachRows() {
    m_pGrid = nullptr;
    m_working.Clear();
    // The lists are emptied here too, because their items hold pointers to the rows the grid is
    // about to replace.
    m_pVisibleList->clear();
    m_pHiddenList->clear();
    hide();
}

void SVHiddenVisibleDialog::RefillLists() {
    m_pVisibleList->clear();
    m_pHiddenList->clear();
    if (!m_pGrid)
        return;
    // Both lists are rebuilt from scratch in m_working's order, each row going to Visible or
    // Hidden by its m_bVisible flag.
    for (CBaseListElement* row : m_working.GetRows()) {
        auto* item = new QListWidgetItem(QString::fromStdString(row->GetName()));
        item->setData(ROW_ROLE, QVariant::fromValue(reinterpret_cast<quintptr>(row)));
        if (row->m_bVisible) {
            m_pVisibleList->addItem(item);
            // m_bReselect is used up once: a visible row carrying it is selected after this refill
            // and the flag is cleared, so later refills leave it unselected; hidden rows keep
            // their flag.
            if (row->m_bReselect) {
                item->setSelected(true);
                row->m_bReselect = false;
            }
        } else {
            m_pHiddenList->addItem(item);
        }
    }
}

std::vector<CBaseListElement*> SVHiddenVisibleDialog::SelectedRows(QListWidget* list) const {
    std::vector<CBaseListElement*> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.push_back(reinterpret_cast<CBaseListElement*>(list->item(i)->data(ROW_ROLE).value<quintptr>()));
    return rows;
}

void SVHiddenVisibleDialog::MoveRows(bool toVisible) {
    if (!m_pGrid)
        return;
    // The selection is read from the source list: the Hidden list when showing rows, the Visible
    // list when hiding them.
    m_working.MoveRows(SelectedRows(toVisible ? m_pHiddenList : m_pVisibleList), toVisible);
    RefillLists();
}

void SVHiddenVisibleDialog::MoveVisibleRow(bool up) {
    if (!m_pGrid)
        return;
    m_working.MoveVisibleRows(SelectedRows(m_pVisibleList), up);
    RefillLists();
}

void SVHiddenVisibleDialog::Commit(bool cancel) {
    if (!m_pGrid)
        return;
    m_working.Commit(cancel);
    // Even on cancel the grid receives m_working's row order after its Commit, and the parent
    // window is then refreshed to show the result.
    m_pGrid->ReorderRows(m_working.GetRows());
    if (m_pParent)
        m_pParent->RefreshWindow();
}

void SVHiddenVisibleDialog::OnOK() {
    Commit(false);
    CBaseDialog::OnOK();
}

void SVHiddenVisibleDialog::OnCancel() {
    // Cancel commits with cancel set before closing, so the grid is brought back in step with
    // m_working rather than left as it was.
    Commit(true);
    CBaseDialog::OnCancel();
}

void SVHiddenVisibleDialog::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    // On every showing the OK button takes focus and the window is raised and activated over the
    // sequence window.
    m_pOK->setFocus();
    raise();
    activateWindow();
}
