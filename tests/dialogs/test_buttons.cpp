// The colour button and the flat button: what they tell their owner, and when.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <vector>

#include "app/controls/ControlNotify.h"
#include "dialogs/ColoredButton.h"
#include "dialogs/FlatButton.h"
#include "tests/app/escape_keys.h"
#include "tests/EventBound.h"

namespace {
// A parent that records the notifications, commands and messages its controls send it.
class CRecordingParent : public QWidget {
public:
    std::vector<int> codes, commands, messages;

protected:
    bool event(QEvent* e) override {
        if (e->type() == CNotifyEvent::EventType())
            codes.push_back(static_cast<CNotifyEvent*>(e)->m_code);
        else if (e->type() == CCommandEvent::EventType())
            commands.push_back(static_cast<CCommandEvent*>(e)->m_id);
        else if (e->type() == CUserMessageEvent::EventType())
            messages.push_back(static_cast<CUserMessageEvent*>(e)->m_message);
        else
            return QWidget::event(e);
        return true;
    }
};

// A pointer move delivered straight to the widget (a real display moves its cursor asynchronously).
void MoveOver(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Answers the colour chooser without a window and counts how often it was asked.
struct CScriptedChooser {
    int calls = 0;
    int result = IDOK;
    COLORREF answer = RGB(10, 20, 30);
    CSilenceColorDialog::CChooser previous;
    CScriptedChooser() {
        previous = CSilenceColorDialog::SetChooser([this](COLORREF, COLORREF* chosen) {
            ++calls;
            *chosen = answer;
            return result;
        });
    }
    ~CScriptedChooser() { CSilenceColorDialog::SetChooser(previous); }
};
} // namespace

TEST(ColoredButton, ChoosingStoresAnnouncesAndKeepsTheAcceptedColour) {
    CRecordingParent parent;
    auto* button = new CColoredButton(&parent);
    button->resize(40, 20);
    parent.show();
    EXPECT_EQ(button->GetColor(), 0xFF0000u);  // blue at start
    button->Accept();
    CScriptedChooser chooser;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(button->GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(button->GetAcceptedColor(), 0xFF0000u);
    EXPECT_EQ(parent.messages, std::vector<int>{WM_COLOR_CHOSEN});
    // The same colour again still announces; a cancelled chooser changes nothing and says nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(parent.messages.size(), 2u);
    chooser.result = CSilenceColorDialog::CANCEL_RESULT;
    chooser.answer = RGB(1, 2, 3);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(parent.messages.size(), 2u);
    // Drawn with its colour inside the frame.
    QImage image = button->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(20, 10)), QColor(10, 20, 30));
}

TEST(ColoredButton, KeysSpaceChoosesEscCancelsAndTheClosingKeyIsSwallowed) {
    CRecordingParent parent;
    auto* button = new CColoredButton(&parent);
    parent.show();
    button->setFocus();
    CScriptedChooser chooser;
    QTest::keyClick(button, Qt::Key_Space);  // press + release: the release opens the chooser
    EXPECT_EQ(chooser.calls, 1);
    // The next release (the key that closed the chooser) is ignored, whichever key it is.
    QTest::keyRelease(button, Qt::Key_Escape);
    EXPECT_TRUE(parent.commands.empty());
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_EQ(parent.commands, std::vector<int>{IDCANCEL});
    EXPECT_EQ(chooser.calls, 1);
}

// Only an Esc pressed and released on the button cancels: not the release of an Esc pressed on
// another control, nor one whose press lost the focus before the release.
TEST(ColoredButton, EscCancelsOnlyWhenPressedAndReleasedOnTheButton) {
    using esctest::Between;
    for (Between between : {Between::NOTHING, Between::PRESS_ELSEWHERE, Between::FOCUS_AWAY_AND_BACK}) {
        SCOPED_TRACE(esctest::Name(between));
        CRecordingParent parent;
        auto* button = new CColoredButton(&parent);
        auto* other = new CColoredButton(&parent);
        other->move(0, 40);
        parent.show();
        parent.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent, testwait::kEventBound));
        CScriptedChooser chooser;
        esctest::EscapeOn(button, other, between);
        EXPECT_EQ(parent.commands, between == Between::NOTHING ? std::vector<int>{IDCANCEL} : std::vector<int>{});
        EXPECT_EQ(chooser.calls, 0);
    }
}

TEST(ColoredButton, WithoutChooseOnClickItIsAPlainButton) {
    CRecordingParent parent;
    auto* button = new CColoredButton(&parent);
    button->SetChooseOnClick(false);
    parent.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    CScriptedChooser chooser;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The space bar clicks it too, so a keyboard user reaches what the owner does on a click.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(chooser.calls, 0);
    EXPECT_TRUE(parent.messages.empty());
}

TEST(FlatButton, HoverRaisesPushedStaysAndDisabledHoverIgnoresThePointer) {
    CRecordingParent parent;
    parent.resize(100, 100);
    auto* button = new CFlatButton(&parent);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent, testwait::kEventBound));
    MoveOver(button, QPoint(5, 5));
    EXPECT_EQ(button->GetState(), CFlatButton::STATE_RAISED);
    ASSERT_FALSE(parent.codes.empty());
    EXPECT_EQ(parent.codes.back(), NOTIFY_CODE_HOVER);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->GetState(), CFlatButton::STATE_FLAT);

    // A pushed button stays pushed while the pointer comes and goes.
    button->SetState(CFlatButton::STATE_PUSHED);
    MoveOver(button, QPoint(6, 6));
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(button->GetState(), CFlatButton::STATE_PUSHED);

    // Disabling hover makes a raised button flat at once, and the pointer then changes nothing.
    button->SetState(CFlatButton::STATE_RAISED);
    button->EnableHover(false);
    EXPECT_EQ(button->GetState(), CFlatButton::STATE_FLAT);
    parent.codes.clear();
    MoveOver(button, QPoint(7, 7));
    MoveOver(button, QPoint(8, 8));
    EXPECT_TRUE(parent.codes.empty());
    EXPECT_EQ(button->GetState(), CFlatButton::STATE_FLAT);
}
