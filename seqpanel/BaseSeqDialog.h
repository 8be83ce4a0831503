// The common base of the two sequence windows: a resizable modeless dialog that implements the
// interface the application drives, holding the window's grid and the host it reports to. The
// operations the two windows share are implemented here on the grid; each window adds its own.
#pragma once

#include "app/controls/BaseDialog.h"
#include "seqpanel/BaseListCtrl.h"
#include "seqpanel/ISeqPanel.h"

class CSeqPanelHost;
class SVHiddenVisibleDialog;
namespace seqpanel {
class CFlatButton;
}

class CBaseSeqDialog : public CBaseDialog, public CISeqPanel, public CListCtrlOwner {
    Q_OBJECT
public:
    // Both windows are popups with a caption, system menu, sizing frame and minimise/maximise boxes.
    static constexpr DWORD WINDOW_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                          WS_MAXIMIZEBOX;
    // The toolbar commands both windows have, and their Apply button.
    enum : int {
        ID_NORMAL = 1002, ID_OR = 1003, ID_XOR = 1004, ID_RECTANGLE = 1005, ID_LINES = 1006, ID_COLUMNS = 1007,
        ID_HEADERS = 1008, ID_OPTIONS = 1009, ID_HIDE_SHOW = 1010, ID_SELECT_ALL = 1011, ID_DESELECT_ALL = 1012,
        ID_APPLY = 1062,
    };

    CBaseSeqDialog(CSeqPanelHost* host, QWidget* parent, const char* caption);
    ~CBaseSeqDialog() override;

    // Marks every occurrence of the typed residues (the search field's Enter).
    virtual void SelectSequenceText(const char* text) = 0;
    // Repaints the window at once.
    virtual void RefreshWindow();
    // Sets the toolbar's mode, style and caption toggles from the grid's settings.
    virtual void UpdateModeButtons() {}
    void OnCancel() override = 0;

    // The window's toolbar button of this command (nullptr when it has none).
    virtual seqpanel::CFlatButton* GetToolbarButton(int id) const = 0;
    // The window's Apply: hands the marked residues (or the edits) to the application.
    virtual void OnApply() = 0;

    CBaseListCtrl* GetListCtrl() const { return m_pListCtrl; }
    SVHiddenVisibleDialog* GetVisibilityDialog() const { return m_pVisibility; }
    CSeqPanelHost* GetHost() const { return m_pHost; }
    QWidget* GetOwnerWidget() override { return this; }

    // ---- CISeqPanel ----
    void SetShowHeaders(bool show) override;
    bool GetShowHeaders() override;
    bool SetRowOffset(int offset) override;
    int GetRowOffset() override;
    bool SetFirstColumn(int column) override;
    int GetFirstColumn() override;
    void SetSymbolSelectionMode(int mode) override;
    int GetSymbolSelectionMode() override;
    void SetAreaSelectionStyle(int style) override;
    int GetAreaSelectionStyle() override;
    int HighlightResidue(CResidue* residue) override;
    int SetAlignmentStore(CAlignmentStore* store) override;
    void AddAlignments(CVector_CAlignment* alignments) override;
    void AddAlignment(CAlignment* alignment) override;
    void AddMolecules(CVector_CNode* molecules) override;
    void AddMolecule(CMolecule* molecule) override;
    void SetAlignments(CVector_CAlignment* alignments) override;
    void SetAlignment(CAlignment* alignment) override;
    void SetMolecules(CVector_CNode* molecules) override;
    void SetMolecule(CMolecule* molecule) override;
    void Reserved(int value) override;
    int DoModal() override;
    void Show() override;
    int Refresh() override;
    void SetBackgroundColor(COLORREF color) override;
    void SetUnselectedColor(COLORREF color) override;
    void SetAppliedColor(COLORREF color) override;
    void SetUserSelectionColor(COLORREF color) override;
    void SetUserSelectionOfAppliedColor(COLORREF color) override;
    void SetSymbolForegroundColor(COLORREF color) override;
    void SetSelectedHeaderColor(COLORREF color) override;
    COLORREF GetBackgroundColor() override;
    COLORREF GetUnselectedColor() override;
    COLORREF GetAppliedColor() override;
    COLORREF GetUserSelectionColor() override;
    COLORREF GetUserSelectionOfAppliedColor() override;
    COLORREF GetSymbolForegroundColor() override;
    COLORREF GetSelectedHeaderColor() override;

protected:
    // After the rows were filled through the interface: the window brings its buttons (and any
    // window listing the rows) up to date. A fill is not a change the user made.
    virtual void OnRowsFilled();
    // Checks the selection mode, area style and header buttons as the grid is set.
    void CheckSharedModeButtons();
    // Runs a toolbar command both windows have; false for a command of the window's own.
    bool OnSharedToolbarCommand(int id);

    CBaseListCtrl* m_pListCtrl = nullptr;  // created by the derived window
    CSeqPanelHost* m_pHost;
    SVHiddenVisibleDialog* m_pVisibility = nullptr;  // created and freed by the derived window
};
