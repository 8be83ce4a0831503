// Test support for the whole-program windows: waits for what the main window and its 3D view do
// (the window's first sizing, the view's next frame) rather than for a fixed time, so that a
// machine busy with parallel builds and tests only makes the waits longer.
#pragma once

#include <QTest>

#include "shell/MainFrame.h"
#include "view/ProteinView.h"

namespace programtest {

// The longest any of these waits: far beyond what a loaded machine needs (milliseconds).
constexpr int kEventBound = 30000;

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
