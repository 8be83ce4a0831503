// The main window's pane keys: F6 gives the keyboard focus to the next pane of the splitter (the 3D
// view above, the property table below) and Shift+F6 to the previous one, wrapping round. Keys are
// pressed on the frame; the view's place holds the stand-in the program has offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSplitter>
#include <QTest>

#include "tests/EventBound.h"
#include "tests/shell/program_app_fixture.h"

using ProgramFrameKeys = ProgramAppTest;

TEST_F(ProgramFrameKeys, F6AndShiftF6MoveTheFocusBetweenTheViewAndTheTableWrappingRound) {
    CMainFrame* frame = Start().GetMainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, testwait::kEventBound));
    QWidget* view = frame->GetUpperPane();
    QWidget* table = frame->GetTableView();
    const auto name = [&](QWidget* w) -> std::string {
        return w == view ? "view" : w == table ? "table" : w ? "another widget" : "none";
    };
    const struct {
        Qt::KeyboardModifiers modifiers;
        QWidget* from;
        QWidget* to;
    } steps[] = {
        {Qt::NoModifier, view, table},     // F6: the next pane
        {Qt::NoModifier, table, view},     // from the last, round to the first
        {Qt::ShiftModifier, view, table},  // Shift+F6 from the first, round to the last
        {Qt::ShiftModifier, table, view},  // the previous pane
    };
    for (const auto& step : steps) {
        SCOPED_TRACE((step.modifiers ? "Shift+F6 from the " : "F6 from the ") + name(step.from));
        step.from->setFocus();
        ASSERT_EQ(name(QApplication::focusWidget()), name(step.from));
        QTest::keyClick(frame, Qt::Key_F6, step.modifiers);
        EXPECT_EQ(name(QApplication::focusWidget()), name(step.to));
    }
}
