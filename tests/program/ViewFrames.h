// Test support for the whole-program windows: starts the program in its window and waits for what
// the main window and its 3D view do (the window being shown, its first sizing, the view's next
// frame) rather than for a fixed time, so that a machine busy with parallel builds and tests only
// makes the waits longer.
#pragma once

#include <QTemporaryDir>
#include <QTest>

#include <string>

#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"
#include "view/ProteinView.h"
#include "tests/EventBound.h"

namespace programtest {

// The longest any of these waits: far beyond what a loaded machine needs (milliseconds).
using testwait::kEventBound;

// Starts the program with its config.dat in folder and file named on its command line, and waits
// until the main window is shown; its 3D view, null when the start or the window failed.
inline CProteinView* StartInWindow(CProteinApp& app, const QTemporaryDir& folder, const std::string& file) {
    app.SetConfigPath(folder.filePath("config.dat").toStdString());
    if (!app.InitInstance({"protein", QString::fromStdString(file)}))
        return nullptr;
    CMainFrame* frame = app.GetMainFrame();
    if (!QTest::qWaitForWindowExposed(frame, kEventBound))
        return nullptr;
    return qobject_cast<CProteinView*>(frame->GetUpperPane());
}

// The main window's first sizing of its panes (it runs once the layout has, after the window shows).
inline bool WaitForFirstSizing(CMainFrame* frame) {
    return QTest::qWaitFor([frame] { return frame->GetSplit().IsSized(); }, kEventBound);
}

// Asks the view for a frame and waits until it has drawn one.
inline bool DrawNextFrame(CProteinView* view) {
    const int before = view->Renderer().CountFramesDrawn();
    view->update();
    return QTest::qWaitFor([view, before] { return view->Renderer().CountFramesDrawn() > before; }, kEventBound);
}

} // namespace programtest
