// The sequence viewer: a resizable modeless window showing every molecule of the scene (a line per
// chain that is not a heterogen chain) and every pairwise structure alignment in a grid. Residues
// marked with the mouse, Select all or a typed sequence are committed to the model's selection by
// Apply or OK, and the host is told the scene changed; Cancel drops the marks.
#pragma once

#include "seqpanel/BaseSeqDialog.h"

class CAminoAcidListCtrl;

class CAminoAcidListDlg : public CBaseSeqDialog {
    Q_OBJECT
public:
    CAminoAcidListDlg(CSeqPanelHost* host, QWidget* parent);
    ~CAminoAcidListDlg() override;

    bool OnInitDialog() override;
    void RefreshWindow() override;
    void UpdateModeButtons() override;
    void UpdateButtons(bool applied) override;
    void OnOK() override;
    void OnCancel() override;
    void OnApply() override;

    CAminoAcidListCtrl* GetGrid() const;

protected:
    void OnRowsFilled() override;
    void Layout() override;
    void OnShowOrHide() override;
};
