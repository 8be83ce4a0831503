// The main window: menu, dockable toolbar, three-pane status bar and the two-row splitter with the
// 3D view above and the property table below; full-screen mode and the help message.
#pragma once

#include <QMainWindow>
#include <map>

#include "shell/FrameSplit.h"

class CProteinApp;
class QAction;
class QLabel;
class QMenu;
class QSplitter;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int STATUS_PANES = 3;

    explicit CMainFrame(CProteinApp* app);
    ~CMainFrame() override;

    // The action of a command of the menu or toolbar; null for an unknown id.
    QAction* GetAction(int id) const;
    // Asks the application for every command's enabled and checked state and shows it.
    void UpdateCommandStates();
    // Text of status pane 0..2.
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;

    bool IsFullScreen() const { return m_bFullScreen; }
    void ToggleFullScreen();
    void ShowHelp();

    QSplitter* GetSplitter() const { return m_pSplitter; }
    // The split rule; the table row's first height is set before the frame is shown.
    CFrameSplit& GetSplit() { return m_split; }
    // The upper pane: the 3D view once one is set.
    void SetUpperPane(QWidget* widget);
    QWidget* GetUpperPane() const;
    QWidget* GetTableView() const;
    QMenu* GetRecentFilesMenu() const { return m_pRecentMenu; }
    QMenu* GetPopupMenu() const { return m_pPopupMenu; }
    QAction* GetPopupAction(int id) const;
    // F6 and Shift+F6: the keyboard focus to the next (or previous) pane of the splitter, wrapping
    // round.
    void ActivateNextPane(bool previous);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* MakeAction(int id);
    void BuildMenus();
    void BuildToolbar();
    void BuildPopupMenu();
    // The keys of the accelerator table: on the menu item of their command, or on the window.
    void BuildAccelerators();
    void OnAccelerator(int id);
    // Sets the rows by the split rule (the first sizing once the splitter has its real height).
    void ApplySplit();

    CProteinApp* m_pApp;
    std::map<int, QAction*> m_actions;
    std::map<int, QAction*> m_popupActions;
    QLabel* m_panes[STATUS_PANES] = {};
    bool m_bFullScreen = false;
    QSplitter* m_pSplitter = nullptr;
    QMenu* m_pRecentMenu = nullptr;
    QMenu* m_pPopupMenu = nullptr;
    CFrameSplit m_split;
};
