// The sequence viewer: a resizable modeless window showing every molecule of the scene (a line per
// chain that is not a heterogen chain) and every pairwise structure alignment in a grid. Residues
// marked with the mouse, Select all or a typed sequence are committed to the model's selection by
// Apply or OK, and the host is told the scene changed; Cancel drops the marks.
#pragma once

#include "seqpanel/BaseSeqDialog.h"

class CAminoAcidListCtrl;
class CEditEx;
class CSVOptionsDialog;
class QFrame;
class QLabel;
class SVHiddenVisibleDialog;

namespace seqpanel {
class CFlatButton;
class CNotifyButton;
}

class CAminoAcidListDlg : public CBaseSeqDialog {
    Q_OBJECT
public:
    static constexpr int TOOLBAR_BUTTONS = 11;

    CAminoAcidListDlg(CSeqPanelHost* host, QWidget* parent);
    ~CAminoAcidListDlg() override;

    bool OnInitDialog() override;
    void SelectSequenceText(const char* text) override;
    void RefreshWindow() override;
    void UpdateModeButtons() override;
    void UpdateButtons(bool applied) override;
    void SetStatusText(const char* text) override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply() override;
    // A toolbar command; ignored while its button is disabled.
    void OnToolbarCommand(int id);

    CAminoAcidListCtrl* GetGrid() const;
    seqpanel::CFlatButton* GetToolbarButton(int id) const override;
    seqpanel::CNotifyButton* GetOKButton() const { return m_pOK; }
    seqpanel::CNotifyButton* GetApplyButton() const { return m_pApply; }
    seqpanel::CNotifyButton* GetCancelButton() const { return m_pCancel; }
    CEditEx* GetSearchField() const { return m_pSearch; }
    QLabel* GetStatusLine() const { return m_pStatus; }
    CSVOptionsDialog* GetOptionsDialog() const { return m_pOptions; }

protected:
    void OnRowsFilled() override;
    bool OnNotify(QWidget* from, int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Layout();
    void OnShowOrHide();

    seqpanel::CNotifyButton* m_pOK = nullptr;
    seqpanel::CNotifyButton* m_pCancel = nullptr;
    seqpanel::CNotifyButton* m_pApply = nullptr;
    QFrame* m_pFrame = nullptr;
    CSVOptionsDialog* m_pOptions = nullptr;
    seqpanel::CFlatButton* m_pButtons[TOOLBAR_BUTTONS] = {};
    CEditEx* m_pSearch = nullptr;
    QLabel* m_pStatus = nullptr;
    int m_nToolbarBottom = 0;
    int m_nBottomPanelHeight = 48;
    bool m_bLayoutReady = false;
    int m_nMargin = 3;
};
