// The sequence editor: a resizable modeless window that edits the application's alignment store
// through a working copy in its grid, with a toolbar (selection modes, options, rows, headers, select
// all, help, the column and gap removers, the scores panel), a search field, an optional scores panel,
// the buttons OK, Undo, Apply, Cancel and Save... and a status line. Apply and OK hand the edited
// alignment back to the application and tell it the scene changed; Save writes the alignment shown.
#pragma once

#include "seqpanel/BaseSeqDialog.h"

class CSeqEditorCtrl;
class CSVEditorOptionsDialog;
class QPlainTextEdit;

class CSeqEditorDialog : public CBaseSeqDialog {
    Q_OBJECT
public:
    enum : int {
        // Its own toolbar commands beside the ones both windows have.
        ID_HELP = 1020, ID_REMOVE_GAPPED_COLUMNS = 1021, ID_REMOVE_SELECTED_GAPS = 1022, ID_CALCULATE = 1023,
        // The Undo (98743) and Save (98744) buttons' commands arrive as their low 16 bits.
        ID_UNDO = 98743 & 0xFFFF, ID_SAVE = 98744 & 0xFFFF,
    };
    static constexpr int SCORES_PANEL_SIZE = 150;

    explicit CSeqEditorDialog(CSeqPanelHost* host, QWidget* parent = nullptr);
    ~CSeqEditorDialog() override;

    bool OnInitDialog() override;

    // ---- the interface where the editor differs from the viewer
    // Binds the application's store (null: none). Changes not applied yet are offered for saving first,
    // and the user may keep them: then -1, with the binding and the edits kept (Cancel, or a save chosen
    // with Yes that was not made), and the host calls off what was to replace them.
    int SetAlignmentStore(CAlignmentStore* store) override;

    // ---- the window
    void RefreshWindow() override;
    void UpdateModeButtons() override;
    // OK, Apply and Undo follow whether the working copy differs from the application's store as bound
    // or last applied (the argument only names the caller's view of it).
    void UpdateButtons(bool applied) override;
    void UpdateScores();
    void ShowScores(bool show);
    CAlignmentStore* GetHostStore() const { return m_pHostStore; }
    void OnOK() override;
    void OnCancel() override;
    void OnApply() override;
    void OnUndo();
    // Writes the alignment shown: the format of the file's extension, else of the chosen file type.
    // True when the file was written.
    bool OnSave();

    CSeqEditorCtrl* GetGrid() const;
    seqpanel::CNotifyButton* GetUndoButton() const { return m_pUndo; }
    seqpanel::CNotifyButton* GetSaveButton() const { return m_pSave; }
    QPlainTextEdit* GetScoresPanel() const { return m_pScores; }
    QFrame* GetGridFrame() const { return m_pFrame; }
    bool IsScoresShown() const { return m_bScoresShown; }
    CSVEditorOptionsDialog* GetOptionsDialog() const;

protected:
    void OnRowsFilled() override;
    bool OnCommand(int id) override;
    void OnOwnToolbarCommand(int id) override;
    void Layout() override;

private:
    // Binds the store without a question.
    int Bind(CAlignmentStore* store);
    // Shows "Internal Error" when handing the edits back failed.
    bool ApplyToHost();
    // With more sequences than the editor shows, asks before Remove gapped columns or Remove selected
    // gaps (the command), saying which sequences it changes.
    bool ConfirmAllRows(int command);

    seqpanel::CNotifyButton* m_pUndo = nullptr;
    seqpanel::CNotifyButton* m_pSave = nullptr;
    QPlainTextEdit* m_pScores = nullptr;
    bool m_bScoresShown = false;
    CAlignmentStore* m_pHostStore = nullptr;
};
