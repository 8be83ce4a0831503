// The dialog base and the shared controls: numeric field rules, owner notifications, keys and menus.
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

#include "app/controls/BaseDialog.h"
#include "app/controls/MessageSink.h"
#include "app/controls/NotifyButton.h"
#include "app/controls/NotifyCombo.h"
#include "app/controls/NotifyEdit.h"
#include "app/controls/NumericEdit.h"
#include "tests/app/escape_keys.h"

namespace {

// A dialog that records what its controls and panels send it.
class CRecordingDialog : public CBaseDialog {
public:
    CRecordingDialog() : CBaseDialog("Recorder", false, false, 0, nullptr) {}
    struct Note {
        QWidget* from;
        int id;
        int code;
    };
    std::vector<Note> m_notes;
    std::vector<int> m_commands;
    int m_nNumericMessages = 0;

protected:
    bool OnNotify(QWidget* from, int id, int code) override {
        m_notes.push_back({from, id, code});
        return true;
    }
    bool OnCommand(int id) override {
        m_commands.push_back(id);
        return true;
    }
    bool OnUserMessage(int message, QWidget*) override {
        if (message == WM_NUMERIC_EDIT_CHANGED) ++m_nNumericMessages;
        return true;
    }
};

void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(target, &event);
}

void PressAndRelease(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendKey(target, QEvent::KeyPress, key, modifiers);
    SendKey(target, QEvent::KeyRelease, key, modifiers);
}

}  // namespace

TEST(NumericEdit, TypedTextIsCleanedAndKeptInRange) {
    struct Case {
        double min, max;
        int accepted;
        const char* typed;
        const char* shown;
        int value;
    };
    const Case cases[] = {
        {0, 1e300, 0, "0042", "42", 42},
        {0, 1e300, 0, "0", "0", 0},
        {0, 1e300, 0, "-5", "5", 5},
        {0, 1e300, 0, "1a2", "12", 12},
        {0, 1e300, 0, "99999999999999", "2147483647", 2147483647},
        {1, 5000, 100, "6000", "100", 100},
        {1, 5000, 9000, "6000", "5000", 5000},
        {1, 5000, 9000, "0", "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CRecordingDialog owner;
        CNumericEdit field("Delay:", &owner, false, WS_TABSTOP);
        field.SetMinValue(c.min);
        field.SetMaxValue(c.max);
        field.SetIntValue(c.accepted);
        field.GetEdit()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(field.GetEdit()->text().toStdString(), c.shown);
        EXPECT_EQ(field.GetIntValue(), c.value);
    }
}

TEST(NumericEdit, FloatSpinStepsByOneTenthAndStopsAtTheMaximum) {
    CRecordingDialog owner;
    CNumericEdit field(nullptr, &owner, true, WS_TABSTOP);
    EXPECT_EQ(field.m_nEditColumn, 0);
    field.SetMaxValue(1.2);
    field.SetFloatValue(1.0f);
    field.GetSpinUp()->click();
    EXPECT_EQ(field.GetEdit()->text(), QString("1.10"));
    field.GetSpinUp()->click();
    field.GetSpinUp()->click();
    EXPECT_EQ(field.GetEdit()->text(), QString("1.20"));
    field.GetSpinDown()->click();
    EXPECT_EQ(field.GetEdit()->text(), QString("1.10"));
    EXPECT_TRUE(field.IsModified());
    field.AcceptValue();
    EXPECT_FALSE(field.IsModified());
}

TEST(NumericEdit, NotifiesItsParentAfterValidationButNotDuringConstruction) {
    CRecordingDialog owner;
    CNumericEdit field("Size:", &owner, false, WS_TABSTOP);
    EXPECT_EQ(owner.m_nNumericMessages, 0);
    field.GetEdit()->setText("7");
    EXPECT_GE(owner.m_nNumericMessages, 1);
    EXPECT_EQ(field.GetIntValue(), 7);
    int before = owner.m_nNumericMessages;
    field.GetSpinUp()->click();
    EXPECT_GT(owner.m_nNumericMessages, before);
    EXPECT_EQ(field.GetIntValue(), 8);
}

TEST(NumericEdit, LaysOutLabelEditAndArrows) {
    CRecordingDialog owner;
    CNumericEdit field("Delay:", &owner, false, WS_TABSTOP);
    field.MoveAndLayout(QRect(0, 0, 200, 20));
    EXPECT_EQ(field.GetEdit()->geometry(), QRect(153, 0, 200 - 15 - 153, 20));
    EXPECT_EQ(field.GetSpinUp()->parentWidget()->geometry(), QRect(185, 0, 15, 20));
}

TEST(BaseDialog, ChildPanelIsShownAndForwardsOkAndCancelToItsParent) {
    CRecordingDialog owner;
    CBaseDialog panel("", false, true, WS_TABSTOP, &owner);
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(panel.GetStyle() & WS_TABSTOP);
    auto* edit = new CNotifyEdit(&panel);
    edit->SetOwner(&owner);
    edit->SetDlgCtrlID(77);

    // Enter: the press is the panel's OK (forwarded), the release notifies the owner.
    PressAndRelease(edit, Qt::Key_Return);
    ASSERT_EQ(owner.m_commands, std::vector<int>{IDOK});
    ASSERT_FALSE(owner.m_notes.empty());
    EXPECT_EQ(owner.m_notes.back().code, NOTIFY_CODE_ENTER);
    EXPECT_EQ(owner.m_notes.back().id, 77);
    EXPECT_EQ(owner.m_notes.back().from, edit);

    // Esc: exactly one cancel reaches the enclosing dialog.
    owner.m_commands.clear();
    PressAndRelease(edit, Qt::Key_Escape);
    EXPECT_EQ(owner.m_commands, std::vector<int>{IDCANCEL});
}

TEST(NumericEdit, TabIntoTheFieldMovesTheFocusOnce) {
    CRecordingDialog owner;
    auto* before = new CNotifyEdit(&owner);
    auto* field = new CNumericEdit("Delay:", &owner, false, WS_TABSTOP);
    auto* after = new CNotifyEdit(&owner);
    field->MoveAndLayout(QRect(0, 30, 200, 20));
    after->move(0, 60);
    owner.show();
    QApplication::setActiveWindow(&owner);
    before->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), before);
    SendKey(before, QEvent::KeyPress, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), field->GetEdit());
    SendKey(field->GetEdit(), QEvent::KeyRelease, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field->GetEdit());
    SendKey(field->GetEdit(), QEvent::KeyPress, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
}

TEST(BaseDialog, ChildPanelWithTabStopTakesTheFocusAndPassesItToItsFirstControl) {
    CRecordingDialog owner;
    auto* before = new CNotifyEdit(&owner);
    auto* bare = new CBaseDialog("", false, true, WS_TABSTOP, &owner);  // a panel without controls
    auto* field = new CNumericEdit("Delay:", &owner, false, WS_TABSTOP);
    auto* plain = new CBaseDialog("", false, true, 0, &owner);  // no tab stop
    EXPECT_FALSE(bare->isHidden());
    EXPECT_TRUE(bare->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);
    owner.show();
    QApplication::setActiveWindow(&owner);
    before->setFocus();
    SendKey(before, QEvent::KeyPress, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bare);
    SendKey(bare, QEvent::KeyPress, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field->GetEdit());
    // Backwards from the field's edit: past the field's panel to the bare panel, then the edit before.
    SendKey(field->GetEdit(), QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), bare);
    SendKey(bare, QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST(BaseDialog, ModalDialogEndsWithOkOrCancel) {
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        CBaseDialog dialog("Modal", true, false, WS_SYSMENU, nullptr);
        QMetaObject::invokeMethod(&dialog, [&dialog, key] { PressAndRelease(&dialog, key); }, Qt::QueuedConnection);
        EXPECT_EQ(dialog.DoModal(), key == Qt::Key_Escape ? IDCANCEL : IDOK);
    }
}

TEST(NotifyEdit, ReportsChangesAndHonoursTheReadOnlyMenuMode) {
    CRecordingDialog owner;
    CNotifyEdit edit(&owner);
    edit.setText("abc");
    ASSERT_FALSE(owner.m_notes.empty());
    EXPECT_EQ(owner.m_notes.back().code, NOTIFY_CODE_CHANGE);

    std::unique_ptr<QMenu> full(edit.CreateContextMenu());
    QStringList texts;
    for (QAction* action : full->actions()) texts << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"&Undo", "-", "Cu&t", "&Copy", "&Paste"}));

    edit.SetMenuMode(CNotifyEdit::MENU_MODE_READONLY);
    std::unique_ptr<QMenu> readOnly(edit.CreateContextMenu());
    ASSERT_EQ(readOnly->actions().size(), 1);
    EXPECT_EQ(readOnly->actions()[0]->text(), QString("&Copy"));

    QApplication::clipboard()->setText("XYZ");
    edit.setText("");
    PressAndRelease(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), QString(""));
    edit.SetMenuMode(0);
    PressAndRelease(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), QString("XYZ"));

    // Ctrl+A, Ctrl+C copy; Shift+Delete cuts.
    QApplication::clipboard()->clear();
    PressAndRelease(&edit, Qt::Key_A, Qt::ControlModifier);
    PressAndRelease(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("XYZ"));
    PressAndRelease(&edit, Qt::Key_A, Qt::ControlModifier);
    PressAndRelease(&edit, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), QString(""));
}

// Esc on the field cancels the dialog that holds it, once, however deep in frames, group boxes and
// panels the field sits; an Esc whose press went elsewhere (it closed the field's context menu) or
// whose press lost the focus before the release cancels nothing.
TEST(NotifyEdit, EscCancelsItsDialogWhereverItSitsButOnlyForAnEscOfItsOwn) {
    using esctest::Between;
    enum Place { IN_DIALOG, IN_FRAME, IN_GROUP_BOX_IN_WIDGET, IN_PANEL_IN_FRAME, NUMERIC_FIELD_IN_FRAME };
    const struct {
        Place place;
        Between between;
        bool cancels;
    } cases[] = {
        {IN_DIALOG, Between::NOTHING, true},
        {IN_FRAME, Between::NOTHING, true},
        {IN_GROUP_BOX_IN_WIDGET, Between::NOTHING, true},
        {IN_PANEL_IN_FRAME, Between::NOTHING, true},
        {NUMERIC_FIELD_IN_FRAME, Between::NOTHING, true},
        {IN_DIALOG, Between::MENU_BY_MOUSE, false},
        {IN_DIALOG, Between::MENU_BY_MENU_KEY, false},
        {IN_FRAME, Between::MENU_BY_MOUSE, false},
        {IN_PANEL_IN_FRAME, Between::MENU_BY_MENU_KEY, false},
        {IN_DIALOG, Between::FOCUS_AWAY_AND_BACK, false},
        {NUMERIC_FIELD_IN_FRAME, Between::FOCUS_AWAY_AND_BACK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("place ") + std::to_string(c.place) + ", " + esctest::Name(c.between));
        CRecordingDialog dialog;
        auto* frame = new QFrame(&dialog);
        QWidget* holder = &dialog;
        CNotifyEdit* edit = nullptr;
        switch (c.place) {
        case IN_DIALOG: break;
        case IN_FRAME: holder = frame; break;
        case IN_GROUP_BOX_IN_WIDGET: holder = new QGroupBox("Group", new QWidget(frame)); break;
        case IN_PANEL_IN_FRAME: holder = new CBaseDialog("", false, true, WS_TABSTOP, frame); break;
        case NUMERIC_FIELD_IN_FRAME: edit = (new CNumericEdit("Delay:", frame, false, WS_TABSTOP))->GetEdit(); break;
        }
        if (!edit)
            edit = new CNotifyEdit(holder);
        auto* elsewhere = new CNotifyEdit(&dialog);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        edit->setText("7");
        esctest::EscapeOn(edit, elsewhere, c.between);
        EXPECT_EQ(dialog.m_commands, c.cancels ? std::vector<int>{IDCANCEL} : std::vector<int>{});
        EXPECT_EQ(edit->text(), "7");
    }
}

// A held Esc: the keyboard repeats it as pairs of a release and a press, both marked as repeats, up
// to the last release. Held on a field of a dialog over a window, it closes the dialog at the last
// release, and none of it reaches the window beneath, which Esc on its button would close. Each key
// goes where the keyboard sends it: to the focused control of the active window, which the window
// beneath becomes once the dialog is gone.
TEST(NotifyEdit, AHeldEscClosesTheDialogButNotTheWindowBeneath) {
    CBaseDialog window("Window", false, false, WS_SYSMENU, nullptr);
    auto* button = new QPushButton("Go", &window);
    window.show();
    QApplication::setActiveWindow(&window);
    button->setFocus();
    CBaseDialog dialog("Dialog", false, false, WS_SYSMENU, &window);
    auto* edit = new CNotifyEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    edit->setFocus();
    ASSERT_EQ(esctest::KeyboardTarget(), edit);

    auto key = [&](QEvent::Type type, bool repeat) {
        if (!dialog.isVisible() && window.isVisible())
            QApplication::setActiveWindow(&window);
        QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
        if (QWidget* target = esctest::KeyboardTarget())  // none once both windows are gone
            QApplication::sendEvent(target, &event);
    };
    key(QEvent::KeyPress, false);
    for (int repeat = 0; repeat < 3; ++repeat) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    key(QEvent::KeyRelease, false);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(window.isVisible());
}

// Enter in a numeric field, a panel of its own, is the OK of the dialog that holds it, also where a
// frame lies between them (Open NMR's structure number).
TEST(NumericEdit, EnterIsTheOkOfItsDialogWhereverItSits) {
    for (const bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "in a frame" : "in the dialog");
        CRecordingDialog dialog;
        QWidget* holder = inFrame ? static_cast<QWidget*>(new QFrame(&dialog)) : &dialog;
        CNotifyEdit* edit = (new CNumericEdit("Structure number:", holder, false, WS_TABSTOP))->GetEdit();
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        edit->setFocus();
        edit->setText("3");
        PressAndRelease(edit, Qt::Key_Return);
        EXPECT_EQ(dialog.m_commands, std::vector<int>{IDOK});
        EXPECT_EQ(edit->text(), "3");
    }
}

TEST(NotifyControls, ButtonAndComboReportToTheirOwner) {
    CRecordingDialog owner;
    CRecordingDialog frameOwner;
    CNotifyButton button("Go", &owner);
    button.SetDlgCtrlID(5);
    button.click();
    ASSERT_EQ(owner.m_notes.size(), 1u);
    EXPECT_EQ(owner.m_notes[0].code, NOTIFY_CODE_CLICK);
    EXPECT_EQ(owner.m_notes[0].id, 5);

    // An explicit owner wins over the parent.
    button.SetOwner(&frameOwner);
    button.click();
    EXPECT_EQ(owner.m_notes.size(), 1u);
    EXPECT_EQ(frameOwner.m_notes.size(), 1u);

    CNotifyCombo combo(&owner);
    combo.addItems({"All", "1UBQ"});
    combo.SetDlgCtrlID(61471);
    Q_EMIT combo.activated(1);
    EXPECT_EQ(owner.m_notes.back().code, NOTIFY_CODE_SELCHANGE);
    EXPECT_EQ(owner.m_notes.back().id, 61471);

    // Without owner and parent nothing is sent (and nothing breaks).
    CNotifyButton lonely;
    lonely.click();
}

// A name longer than a line of the box and without a blank, as the start-up report names a kept copy
// of a file with a 245-byte name, wraps inside the box as names with blanks do: no piece of the text
// that the box cannot break is wider than the box's text, so the name's end shows. The text selected
// in the box and copied is the message's, the names whole.
TEST(MessageBox, ANameWithoutBlanksWiderThanTheBoxWrapsInsideIt) {
    const QString file = "/home/u/" + QString(241, QChar('n')) + ".pdb";
    const QString copy = file + ".old-Ab12Cd";
    CMessage message;
    message.icon = QMessageBox::Warning;
    message.caption = "Quorvane Zentrio";
    message.text = "A save over this file did not end, and the file may hold part of the new text. Its old "
                   "contents were kept:\n\n" + file + "\n    kept in " + copy + "\n\nThe copy stays until you remove it.";
    std::unique_ptr<QMessageBox> box = CreateMessageBox(nullptr, message);
    box->show();
    QApplication::setActiveWindow(box.get());
    QLabel* text = nullptr;
    for (QLabel* label : box->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            text = label;
    ASSERT_NE(text, nullptr);
    // With its text wrapped, a label needs at least the width of the widest piece it cannot break.
    EXPECT_LE(text->minimumSizeHint().width(), text->width());
    EXPECT_LE(text->x() + text->width(), box->width());
    EXPECT_EQ(text->text().remove(QChar(0x200B)), message.text);

    // The text selected with the mouse and copied.
    QApplication::clipboard()->clear();
    text->setSelection(0, static_cast<int>(text->text().size()));
    ASSERT_TRUE(text->hasSelectedText());
    PressAndRelease(text, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("\n" + file + "\n    kept in " + copy + "\n")) << copied.toStdString();
}
