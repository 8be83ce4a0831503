// The common base of the two sequence windows: a resizable modeless dialog that implements the
// interface the application drives, holding the window's grid and the host it reports to. The
// operations the two windows share are implemented here on the grid; each window adds its own. Both
// windows are built alike: the toolbar along the top with the search field after it, the grid in a
// sunken frame, a row of push buttons centred below it and the status line along the bottom.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "app/controls/BaseDialog.h"
#include "seqpanel/BaseListCtrl.h"
#include "seqpanel/ISeqPanel.h"

class CEditEx;
class CSeqPanelHost;
class CSVOptionsDialog;
class QFrame;
class QLabel;
class SVHiddenVisibleDialog;
namespace seqpanel {
class CFlatButton;
class CNotifyButton;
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
    // The windows that hold row or store pointers (options, visible and hidden rows) go before the
    // grid and its rows, and the grid no longer reaches the window.
    ~CBaseSeqDialog() override;

    // Marks every occurrence of the typed residues (the search field's Enter).
    virtual void SelectSequenceText(const char* text);
    // Repaints the window at once.
    virtual void RefreshWindow();
    // Sets the toolbar's mode, style and caption toggles from the grid's settings.
    virtual void UpdateModeButtons() {}
    void SetStatusText(const char* text) override;
    void OnCancel() override = 0;

    // The window's toolbar button of this command (nullptr when it has none).
    seqpanel::CFlatButton* GetToolbarButton(int id) const;
    // A toolbar command; ignored while its button is disabled.
    void OnToolbarCommand(int id);
    // The window's Apply: hands the marked residues (or the edits) to the application.
    virtual void OnApply() = 0;

    CBaseListCtrl* GetListCtrl() const { return m_pListCtrl; }
    SVHiddenVisibleDialog* GetVisibilityDialog() const { return m_pVisibility; }
    CSVOptionsDialog* GetOptionsDialog() const { return m_pOptions; }
    CSeqPanelHost* GetHost() const { return m_pHost; }
    QWidget* GetOwnerWidget() override { return this; }
    seqpanel::CNotifyButton* GetOKButton() const { return m_pOK; }
    seqpanel::CNotifyButton* GetApplyButton() const { return m_pApply; }
    seqpanel::CNotifyButton* GetCancelButton() const { return m_pCancel; }
    CEditEx* GetSearchField() const { return m_pSearch; }
    QLabel* GetStatusLine() const { return m_pStatus; }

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
    // A toolbar button: its command, image (and the one shown while it is disabled), the description
    // the status line shows while the pointer is over it, and whether a 10-pixel gap follows it.
    struct CToolbarEntry {
        int id;
        int icon;
        int disabledIcon;
        const char* description;
        bool groupEnd;
    };

    // After the rows were filled through the interface: the window brings its buttons (and any
    // window listing the rows) up to date. A fill is not a change the user made.
    virtual void OnRowsFilled();
    // Checks the selection mode, area style and header buttons as the grid is set.
    void CheckSharedModeButtons();
    // Runs a toolbar command both windows have; false for a command of the window's own.
    bool OnSharedToolbarCommand(int id);
    // A toolbar command of the window's own (after the shared ones).
    virtual void OnOwnToolbarCommand(int) {}
    bool OnNotify(QWidget* from, int id, int code) override;

    // ---- building, in this order (it is the Tab order): the toolbar, the push buttons left to
    // right, then the search field, status line and grid frame; the window makes its grid in the
    // frame and finishes with FinishBuilding.
    // The buttons both windows have, then the window's own, left to right along the top.
    void BuildToolbar(std::initializer_list<CToolbarEntry> own);
    // The next push button of the row below the grid; its name lets a test of the whole program
    // find it.
    seqpanel::CNotifyButton* AddPushButton(const char* text, const char* name, int id, std::function<void()> onClick);
    void BuildSearchStatusAndFrame();
    // The window is built: its first size and layout, and its buttons as the grid is.
    void FinishBuilding();

    // The window places the grid's frame (and what else lies beside it) between GridTop and
    // GridBottom, then lays out the rest with LayoutControls.
    virtual void Layout() {}
    int GridTop() const { return m_nGridTop; }
    int GridBottom() const;
    // The grid fills its frame, the search field reaches the right edge, the push buttons are
    // centred in the strip below the grid and the status line lies along the bottom.
    void LayoutControls();
    // At showing and hiding, the window's buttons follow the grid.
    virtual void OnShowOrHide();
    void resizeEvent(QResizeEvent* event) override;
    // Shown: centred on the owner (or the screen), OK with the focus, brought to the front.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    CBaseListCtrl* m_pListCtrl = nullptr;  // created by the derived window
    CSeqPanelHost* m_pHost;
    SVHiddenVisibleDialog* m_pVisibility = nullptr;  // created by the derived window
    CSVOptionsDialog* m_pOptions = nullptr;           // created by the derived window
    seqpanel::CNotifyButton* m_pOK = nullptr;
    seqpanel::CNotifyButton* m_pApply = nullptr;
    seqpanel::CNotifyButton* m_pCancel = nullptr;
    QFrame* m_pFrame = nullptr;
    CEditEx* m_pSearch = nullptr;
    QLabel* m_pStatus = nullptr;
    bool m_bBuilt = false;

private:
    std::vector<seqpanel::CFlatButton*> m_toolbar;  // left to right
    std::vector<QWidget*> m_pushButtons;            // left to right
    int m_nToolbarRight = 0;
    int m_nGridTop = 0;
};
