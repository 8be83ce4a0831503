// The "Visible and hidden" window of the sequence windows: the grid's rows in two lists, Visible and
// Hidden, moved between them with ">" and "<" and reordered with the up and down buttons; OK and
// Apply hand the visibility and order to the grid, Cancel restores the visibility.
#pragma once

#include "app/controls/BaseDialog.h"
#include "seqpanel/RowVisibility.h"
#include "seqpanel/SeqFlatButton.h"

class CBaseListCtrl;
class CBaseSeqDialog;
class QListWidget;

namespace seqpanel {
class CNotifyButton;
}

// The small icon button that moves the selected visible rows up or down.
class CFButton : public seqpanel::CFlatButton {
    Q_OBJECT
public:
    explicit CFButton(QWidget* parent = nullptr) : seqpanel::CFlatButton(parent) {}
};

class SVHiddenVisibleDialog : public CBaseDialog {
    Q_OBJECT
public:
    explicit SVHiddenVisibleDialog(CBaseSeqDialog* parent);

    // Takes the grid's rows (null: none) and fills the lists.
    void SetRows(CBaseListCtrl* grid);
    // Drops every row pointer (the grid is replacing its rows) and hides the window.
    void DetachRows();
    void MoveRows(bool toVisible);
    void MoveVisibleRow(bool up);
    void Commit(bool cancel);
    void RefillLists();

    void OnOK() override;
    void OnCancel() override;

    QListWidget* GetVisibleList() const { return m_pVisibleList; }
    QListWidget* GetHiddenList() const { return m_pHiddenList; }
    CBaseListCtrl* GetGrid() const { return m_pGrid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<CBaseListElement*> SelectedRows(QListWidget* list) const;

    CBaseSeqDialog* m_pParent;
    CBaseListCtrl* m_pGrid = nullptr;
    CRowVisibility m_working;
    QListWidget* m_pVisibleList;
    QListWidget* m_pHiddenList;
    seqpanel::CNotifyButton* m_pOK;
    CFButton* m_pUp;
    CFButton* m_pDown;
};
