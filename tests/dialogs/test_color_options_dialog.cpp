// The colour options window offscreen: its element cells, the element editor's OK (with the radius it
// refuses) and Cancel, Apply, Close and Restore. The editor is driven shown, never waited on.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "dialogs/ColorOptionsDialog.h"
#include "dialogs/ColoredButton.h"
#include "dialogs/CurrentColorElementSelectorDialog.h"
#include "model/ElementTable.h"
#include "recording_host.h"
#include "tests/app/recorded_messages.h"

namespace {

// Runs the element editor through a script instead of a modal loop.
class CScriptedEditor {
public:
    explicit CScriptedEditor(std::function<int(CCurrentColorElementSelectorDialog&)> script) {
        // The script replaces the editor's runner while this object lives, and the previous runner
        // is kept so the destructor can put it back for later tests.
        m_previous = CCurrentColorElementSelectorDialog::SetRunner(std::move(script));
    }
    ~CScriptedEditor() { CCurrentColorElementSelectorDialog::SetRunner(m_previous); }

private:
    CCurrentColorElementSelectorDialog::CRunner m_previous;
};

// Answers the colour chooser without a window.
class CScriptedChooser {
public:
    explicit CScriptedChooser(COLORREF answer) {
        // The chooser ignores the starting colour, writes the fixed answer and returns IDOK, as
        // though the user had picked that colour.
        m_previous = CSilenceColorDialog::SetChooser([answer](COLORREF, COLORREF* chosen) {
            *chosen = answer;
            return IDOK;
        });
    }
    ~CScriptedChooser() { CSilenceColorDialog::SetChooser(m_previous); }

private:
    CSilenceColorDialog::CChooser m_previous;
};

void TypeRadius(CCurrentColorElementSelectorDialog& editor, const char* text) {
    // Selecting all and deleting empties the field first, so the typed text replaces the old
    // radius instead of being added to it.
    editor.GetRadiusEdit()->selectAll();
    QTest::keyClick(editor.GetRadiusEdit(), Qt::Key_Delete);
    QTest::keyClicks(editor.GetRadiusEdit(), text);
}

// Returns a reference into the process-wide element table, so a radius changed here stays changed
// for later tests unless it is reset.
CElement& Carbon() { return *CElementsManager::GetElement(CElementsManager::GetElementNo("C")); }

// Puts the carbon radius back whatever a test did to the process-wide table.
struct CCarbonGuard {
    // The destructor runs even when a failed ASSERT ends the test early, so the default carbon
    // radius always comes back.
    ~CCarbonGuard() { Carbon().m_radius = Carbon().m_defaultRadius; }
};

} // namespace

TEST(ColorOptionsDialog, CellsHoldTheElementColours) {
    CColorOptionsDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Color dialog");
    EXPECT_EQ(dialog.size(), QSize(586, 392));
    CColoredButton* carbon = dialog.GetCell(2, 13);
    ASSERT_NE(carbon, nullptr);
    EXPECT_EQ(carbon->text(), "C");
    // Cells sit on a 32-pixel grid with a 3-pixel margin and are 30 pixels square: column 13, row
    // 2 gives x = 13*32+3 = 419 and y = 2*32+3 = 67.
    EXPECT_EQ(carbon->geometry(), QRect(13 * 32 + 3, 2 * 32 + 3, 30, 30));
    // A click on the cell does not open the colour chooser directly; the window opens the element
    // editor instead, as the next test shows.
    EXPECT_FALSE(carbon->IsChooseOnClick());
    // A grid position with no element has no cell and gives null.
    EXPECT_EQ(dialog.GetCell(1, 1), nullptr);
    EXPECT_EQ(dialog.GetButton(IDCANCEL)->text(), "Close");
    EXPECT_EQ(dialog.GetButton(CColorOptionsDialog::ID_RESTORE)->text(), "Restore");

    dialog.SetElementColor("C", RGB(10, 20, 30));
    // Matching is case-sensitive, so "c" changes nothing.
    dialog.SetElementColor("c", RGB(1, 1, 1));   // symbols match exactly
    dialog.SetElementColor("?", RGB(1, 1, 1));   // no cell: nothing
    EXPECT_EQ(dialog.GetElementColor("C"), RGB(10, 20, 30));
    // A symbol with no cell and a null symbol both give white.
    EXPECT_EQ(dialog.GetElementColor("?"), 0xFFFFFFu);
    EXPECT_EQ(dialog.GetElementColor(nullptr), 0xFFFFFFu);
}

TEST(ColorOptionsDialog, EditorOkTakesColourAndRadius) {
    CCarbonGuard guard;
    CRecordingHost host;
    CColorOptionsDialog dialog(nullptr);
    dialog.SetApp(&host);
    dialog.SetElementColor("C", RGB(100, 100, 100));
    CScriptedChooser chooser(RGB(0, 200, 0));
    QString caption, shown;
    // The script runs inside the cell click below; it stores the caption and the radius text so
    // they can be checked after the click returns.
    CScriptedEditor editor([&](CCurrentColorElementSelectorDialog& e) {
        caption = e.windowTitle();
        shown = e.GetRadiusEdit()->text();
        EXPECT_EQ(e.GetColorButton()->GetColor(), RGB(100, 100, 100));
        QTest::mouseClick(e.GetColorButton(), Qt::LeftButton);  // the chooser answers green
        TypeRadius(e, "1.9");
        QTest::mouseClick(e.GetOkButton(), Qt::LeftButton);
        return e.result();
    });
    QTest::mouseClick(dialog.GetCell(2, 13), Qt::LeftButton);
    EXPECT_EQ(caption, "CARBON");
    // The radius is shown with six decimals.
    EXPECT_EQ(shown, "1.548000");
    EXPECT_FLOAT_EQ(Carbon().m_radius, 1.9f);
    EXPECT_EQ(dialog.GetElementColor("C"), RGB(0, 200, 0));
    EXPECT_TRUE(host.calls.empty());  // nothing reaches the scene before Apply
}

TEST(ColorOptionsDialog, EditorRefusesImplausibleRadiiAndCancelChangesNothing) {
    CCarbonGuard guard;
    CColorOptionsDialog dialog(nullptr);
    dialog.SetElementColor("C", RGB(100, 100, 100));
    CScriptedChooser chooser(RGB(0, 200, 0));
    // A word, zero, a negative radius, one above 5 and an empty field are all outside 0.50 to
    // 5.00.
    for (const char* typed : {"abc", "0", "-1.5", "7", ""}) {
        // The messages are cleared on each pass, so exactly one refusal message is expected per
        // radius.
        RecordedMessages().clear();
        bool stayedOpen = false;
        CScriptedEditor editor([&](CCurrentColorElementSelectorDialog& e) {
            QTest::mouseClick(e.GetColorButton(), Qt::LeftButton);
            TypeRadius(e, typed);
            QTest::mouseClick(e.GetOkButton(), Qt::LeftButton);
            // Visibility is read after OK and before Cancel: a refused OK leaves the editor open,
            // and the Cancel then drops the chosen colour as well.
            stayedOpen = e.isVisible();
            QTest::mouseClick(e.GetCancelButton(), Qt::LeftButton);
            return e.result();
        });
        // EditCell opens the same editor that a click on the cell opens.
        dialog.EditCell(2, 13);
        EXPECT_TRUE(stayedOpen) << typed;
        ASSERT_EQ(RecordedMessages().size(), 1u) << typed;
        EXPECT_EQ(RecordedMessages()[0].caption, "Error:");
        EXPECT_TRUE(RecordedMessages()[0].text.contains("0.50 to 5.00")) << RecordedMessages()[0].text.toStdString();
        EXPECT_FLOAT_EQ(Carbon().m_radius, Carbon().m_defaultRadius) << typed;
        EXPECT_EQ(dialog.GetElementColor("C"), RGB(100, 100, 100)) << typed;
    }
    // Esc on the editor is Cancel as well.
    CScriptedEditor editor([&](CCurrentColorElementSelectorDialog& e) {
        TypeRadius(e, "2.5");
        QTest::keyClick(&e, Qt::Key_Escape);
        return e.result();
    });
    dialog.EditCell(2, 13);
    EXPECT_FLOAT_EQ(Carbon().m_radius, Carbon().m_defaultRadius);
}

TEST(ColorOptionsDialog, ApplyCloseAndRestore) {
    CCarbonGuard guard;
    CRecordingHost host;
    CColorOptionsDialog dialog(nullptr);
    dialog.SetApp(&host);
    dialog.show();
    // OK and Enter both apply and keep the window open, while Close and Esc hide it and also
    // apply, which makes four ApplyElementColors in all.
    QTest::mouseClick(dialog.GetButton(IDOK), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Return);  // Enter is Apply
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.GetButton(IDCANCEL), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);  // leaving applies too
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(host.calls, std::vector<std::string>(4, "ApplyElementColors"));

    // Restore: every radius goes back to the table's default, edited or not.
    host.calls.clear();
    // The radius is changed first, so the reset done by Restore can be seen.
    Carbon().m_radius = 3.0f;
    QTest::mouseClick(dialog.GetButton(CColorOptionsDialog::ID_RESTORE), Qt::LeftButton);
    EXPECT_FLOAT_EQ(Carbon().m_radius, Carbon().m_defaultRadius);
    EXPECT_EQ(host.calls, std::vector<std::string>{"ResetElementColors"});

    // Without an application nothing is applied, but Restore still resets the radii.
    CColorOptionsDialog alone(nullptr);
    Carbon().m_radius = 3.0f;
    alone.OnRestore();
    alone.OnCancel();
    EXPECT_FLOAT_EQ(Carbon().m_radius, Carbon().m_defaultRadius);
}
