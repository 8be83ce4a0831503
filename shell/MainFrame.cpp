// The main window with its menu, toolbar, status bar and splitter.
#include "shell/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "shell/Commands.h"
#include "app/controls/MessageSink.h"
#include "shell/ProteinApp.h"
#include "shell/ToolbarIcons.h"
#include "dialogs/TableView.h"

using namespace ZentrioCommands;

CMainFrame::CMainFrame(CProteinApp* app) : m_pApp(app) {
    BuildMenus();
    BuildToolbar();
    BuildPopupMenu();
    BuildAccelerators();

    // Three text panes, no key indicators; pane 0 stretches.
    for (int i = 0; i < STATUS_PANES; ++i) {
        m_panes[i] = new QLabel(this);
        statusBar()->addWidget(m_panes[i], i == 0 ? 1 : 0);
    }

    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pSplitter->addWidget(new QWidget(m_pSplitter));   // the 3D view takes this place
    m_pSplitter->addWidget(new CTableView(m_pSplitter));  // the property table
    // The table row keeps its height when the window is resized: only the view row stretches.
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 0);
    m_pSplitter->setChildrenCollapsible(false);
    // A drag of the bar sets the table row's height that later resizes keep.
    QObject::connect(m_pSplitter, &QSplitter::splitterMoved, this,
                     [this]() { m_split.SetBottomRowHeight(m_pSplitter->sizes().value(1)); });
    setCentralWidget(m_pSplitter);
    resize(900, 700);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::MakeAction(int id) {
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    const CCommandInfo* info = FindCommand(id);
    auto* action = new QAction(this);
    if (info) {
        QString prompt = info->prompt ? QString::fromLatin1(info->prompt) : QString();
        QString status = prompt.section('\n', 0, 0);
        QString tip = prompt.contains('\n') ? prompt.section('\n', 1) : status;
        action->setText(info->text ? QString::fromLatin1(info->text) : tip);
        action->setStatusTip(status);
        action->setToolTip(tip);
    }
    action->setData(id);
    QObject::connect(action, &QAction::triggered, this, [this, id]() { m_pApp->OnCommand(id); });
    m_actions[id] = action;
    return action;
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    for (int id : {ID_FILE_OPEN, ID_FILE_ADD, ID_FILE_LOAD_FROM_PDB, ID_FILE_OPEN_NMR, ID_FILE_ALIGN_CE,
                   ID_FILE_ALIGN_PELAGOR, ID_FILE_EDIT_ALIGNMENT, ID_FILE_MARLIND})
        file->addAction(MakeAction(id));
    file->addSeparator();
    m_pRecentMenu = file->addMenu("Recent files");
    m_pRecentMenu->menuAction()->setStatusTip("Open this document");
    file->addSeparator();
    file->addAction(MakeAction(ID_APP_EXIT));

    QMenu* view = menuBar()->addMenu("&View");
    QMenu* detail = view->addMenu("&Detail level");
    for (int id : {ID_DETAIL_VERY_LOW, ID_DETAIL_LOW, ID_DETAIL_NORMAL, ID_DETAIL_HIGH, ID_DETAIL_VERY_HIGH})
        detail->addAction(MakeAction(id));
    QMenu* animation = view->addMenu("&Animation");
    animation->addAction(MakeAction(ID_VIEW_SPIN));
    animation->addAction(MakeAction(ID_SET_SPIN_DELAY));
    for (int id : {ID_VIEW_DISPLAY, ID_VIEW_LIGHT_OPTIONS, ID_VIEW_COLORS, ID_VIEW_MODEL_OPTIONS, ID_VIEW_OPTIONS,
                   ID_VIEW_FULLSCREEN, ID_VIEW_SAVE_BITMAP})
        view->addAction(MakeAction(id));

    QMenu* window = menuBar()->addMenu("&Window");
    for (int id : {ID_WINDOW_TREE, ID_WINDOW_SEQUENCE_VIEWER, ID_WINDOW_SEQUENCE_EDITOR, ID_WINDOW_MATRIX_VIEWER,
                   ID_WINDOW_VIEW_PDB})
        window->addAction(MakeAction(id));
    QMenu* settings = menuBar()->addMenu("&Settings");
    settings->addAction(MakeAction(ID_SETTINGS_NETWORK));
    QMenu* help = menuBar()->addMenu("&?");
    help->addAction(MakeAction(ID_HELP));
    help->addAction(MakeAction(ID_APP_ABOUT));

    for (int id : {ID_DETAIL_VERY_LOW, ID_DETAIL_LOW, ID_DETAIL_NORMAL, ID_DETAIL_HIGH, ID_DETAIL_VERY_HIGH,
                   ID_VIEW_SPIN, ID_VIEW_FULLSCREEN, ID_ROTATION_CENTER_MODE, ID_TRANSFORMATION_MODE,
                   ID_SELECTION_MODE, ID_SELECTION_NORMAL, ID_SELECTION_OR, ID_SELECTION_XOR})
        MakeAction(id)->setCheckable(true);
    // Menus show the current states when they open.
    for (QMenu* m : {file, view, detail, animation, window, settings, help})
        QObject::connect(m, &QMenu::aboutToShow, this, [this]() { UpdateCommandStates(); });
}

void CMainFrame::BuildToolbar() {
    QToolBar* bar = addToolBar("Toolbar");
    bar->setObjectName("toolbar");
    bar->setMovable(true);
    // Small icons, the command's name in the tooltip, as toolbars show them.
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int id : GetToolbarCommands()) {
        if (id == SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        QAction* action = MakeAction(id);
        action->setIcon(GetToolbarIcon(id));
        bar->addAction(action);
    }
}

void CMainFrame::BuildPopupMenu() {
    m_pPopupMenu = new QMenu(this);
    const std::pair<int, const char*> items[] = {
        {ID_POPUP_SELECT_ALL, "Select all"}, {ID_POPUP_DESELECT_ALL, "Deselect all"}, {SEPARATOR, nullptr},
        {ID_POPUP_SELECT_ATOM, "Select atom"}, {ID_POPUP_SELECT_RESIDUE, "Select residue"},
        {ID_POPUP_SELECT_CHAIN, "Select chain"}, {ID_POPUP_SELECT_STRUCTURE, "Select structure"},
        {SEPARATOR, nullptr}, {ID_POPUP_DESELECT_ATOM, "Deselect atom"},
        {ID_POPUP_DESELECT_RESIDUE, "Deselect residue"}, {ID_POPUP_DESELECT_CHAIN, "Deselect chain"},
        {ID_POPUP_DESELECT_STRUCTURE, "Deselect structure"}, {SEPARATOR, nullptr},
        {ID_SAVED_SELECTIONS, "Saved selections"}, {ID_SAVE_SELECTION, "Save selection"}};
    for (const auto& item : items) {
        if (item.first == SEPARATOR) {
            m_pPopupMenu->addSeparator();
            continue;
        }
        int id = item.first;
        QAction* action = m_pPopupMenu->addAction(item.second);
        QObject::connect(action, &QAction::triggered, this, [this, id]() { m_pApp->OnCommand(id); });
        m_popupActions[id] = action;
    }
}

void CMainFrame::BuildAccelerators() {
    for (const CAccelerator& accelerator : GetAcceleratorTable()) {
        const int id = accelerator.id;
        // A menu item carries the key of its command; a key without one gets an action of the window.
        QAction* action = GetAction(id);
        if (!action) {
            action = new QAction(this);
            addAction(action);
            QObject::connect(action, &QAction::triggered, this, [this, id]() { OnAccelerator(id); });
        }
        action->setShortcut(QKeySequence(QString::fromLatin1(accelerator.key)));
    }
}

void CMainFrame::OnAccelerator(int id) {
    switch (id) {
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        ActivateNextPane(id == ID_PREV_PANE);
        break;
    case ID_FILE_SAVE:
        break;  // the document saves nothing: the key is taken and does nothing
    default:
        m_pApp->OnCommand(id);  // Ctrl+P prints the 3D view's picture
        break;
    }
}

void CMainFrame::ActivateNextPane(bool previous) {
    const int count = m_pSplitter->count();
    // The pane that holds the focus; when none does, the steps count from the first pane, the 3D
    // view (the program starts with the focus in the table, so this is only a fallback).
    int current = 0;
    if (QWidget* focus = focusWidget())
        for (int i = 0; i < count; ++i)
            if (m_pSplitter->widget(i) == focus || m_pSplitter->widget(i)->isAncestorOf(focus))
                current = i;
    const int next = (current + (previous ? count - 1 : 1)) % count;
    m_pSplitter->widget(next)->setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

QAction* CMainFrame::GetAction(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* CMainFrame::GetPopupAction(int id) const {
    auto it = m_popupActions.find(id);
    return it == m_popupActions.end() ? nullptr : it->second;
}

void CMainFrame::UpdateCommandStates() {
    for (const auto& [id, action] : m_actions) {
        CCommandUI ui = m_pApp->GetCommandUI(id);
        action->setEnabled(ui.enabled);
        if (action->isCheckable())
            action->setChecked(ui.checked);
    }
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
    if (pane >= 0 && pane < STATUS_PANES)
        m_panes[pane]->setText(text);
}

QString CMainFrame::GetPaneText(int pane) const {
    return pane >= 0 && pane < STATUS_PANES ? m_panes[pane]->text() : QString();
}

void CMainFrame::ToggleFullScreen() {
    if (!m_bFullScreen) {
        menuBar()->hide();
        showFullScreen();
        m_bFullScreen = true;
    } else {
        showNormal();
        menuBar()->show();
        m_bFullScreen = false;
    }
    UpdateCommandStates();
}

void CMainFrame::ShowHelp() {
    ShowMessage(this, QMessageBox::Information, windowTitle(), "No Help topic is associated with this item.");
}

void CMainFrame::SetUpperPane(QWidget* widget) {
    if (!widget)
        return;
    QList<int> sizes = m_pSplitter->sizes();
    QWidget* old = m_pSplitter->replaceWidget(0, widget);
    delete old;
    m_pSplitter->setSizes(sizes);
}

QWidget* CMainFrame::GetUpperPane() const { return m_pSplitter->widget(0); }
QWidget* CMainFrame::GetTableView() const { return m_pSplitter->widget(1); }

void CMainFrame::ApplySplit() {
    if (!isVisible())
        return;
    int total = m_pSplitter->sizes().value(0) + m_pSplitter->sizes().value(1);
    // Before the layout has run the splitter has no real height: the first sizing waits for it.
    if (!m_split.IsSized() && total <= m_split.GetFirstBottomHeight())
        return;
    int row0 = m_split.RowZeroHeight(total, height());
    m_pSplitter->setSizes({row0, total - row0});
    m_split.SetResizedBottomRowHeight(total - row0, m_pSplitter->sizes().value(1));
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplySplit();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The splitter has its real height only once the layout has run.
    QTimer::singleShot(0, this, [this]() {
        if (!m_split.IsSized())
            ApplySplit();
    });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // File > Exit and the close box end the program: edits the sequence editor has not applied are
    // offered for saving first, and the user may stay.
    if (m_pApp && !m_pApp->SaveAllModified()) {
        event->ignore();
        return;
    }
    // Leaving full screen first gives the window back its former placement.
    if (m_bFullScreen)
        ToggleFullScreen();
    event->accept();
    // The program ends with its main window, also while the sequence windows or a PDB text window
    // (windows of their own) are open; without a running event loop (tests) this does nothing.
    QCoreApplication::quit();
}
