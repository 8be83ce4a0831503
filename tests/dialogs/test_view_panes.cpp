// The table view (the main window's lower pane) on the screen: its background, bars that appear
// for content taller than the pane and step by a tenth of it; and the "Set delay" dialog: the
// range SetDelay takes, the field, OK and Cancel, and its layout.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/controls/NumericEdit.h"
#include "app/document/SpinDelayHost.h"
#include "dialogs/SetDelayDialog.h"
#include "dialogs/TableView.h"
#include "tests/EventBound.h"

namespace {

CTable* TableOfRows(const CTableOwner* owner, int rows, const QFont* font) {
    auto* table = new CTable(owner);
    table->SetPercentWidth(50);
    table->SetAlignment(CItem::CENTER);
    for (int i = 0; i < rows; ++i) {
        auto* row = new CRow(table);
        for (const char* text : {"Label", "value"}) {
            auto* cell = new CCell(row);
            cell->SetWidth(50);
            cell->SetText(text);
            row->AddCell(cell);
        }
        table->AddRow(row);
    }
    table->SetFont(font);
    return table;
}

struct CRecordingHost : public CSpinDelayHost {
    void SetSpinDelay(int ms) override { m_Delays.push_back(ms); }
    std::vector<int> m_Delays;
};

} // namespace

TEST(TableView, BackgroundAndScrollBars) {
    CTableView view;
    view.resize(420, 150);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testwait::kEventBound));
    view.SetBackgroundColor(0xFAFFF3);
    view.SetHorizontalMargin(10);
    view.SetVerticalMargin(10);
    // With no items only the background, and no bars.
    QImage empty = view.viewport()->grab().toImage();
    EXPECT_EQ(QColor(empty.pixel(5, 5)), QColor(0xF3, 0xFF, 0xFA));
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    // Content taller than the pane shows the vertical bar; a line down moves the content up by a
    // tenth of the pane, a page by the whole pane.
    QFont font("DejaVu Sans", 12);
    font.setBold(true);
    view.AddTable(TableOfRows(&view, 30, &font));
    view.AddTable(nullptr);
    view.Refresh();
    QScrollBar* bar = view.verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->maximum(), view.GetPane().m_nContentHeight - view.viewport()->height());
    EXPECT_EQ(bar->singleStep(), view.viewport()->height() / 10);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.GetPane().m_nYOffset, -view.viewport()->height() / 10);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.GetPane().m_nYOffset, -view.viewport()->height() / 10 - view.viewport()->height());
    // Emptied: the bar goes, the offset is cut back to 0.
    view.DeleteAllItems();
    view.Refresh();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(view.GetPane().m_nYOffset, 0);
}

// The height asked for a table of n rows in a font shows all of it and not a pixel more: one pixel
// lower and the pane needs its bar.
TEST(TableView, HeightToShowRowsFitsTheTableInItsFont) {
    const struct {
        int points;
        bool bold;
        int rows;
    } cases[] = {{9, true, 5}, {9, true, 6}, {12, false, 6}, {20, true, 3}};
    for (const auto& c : cases) {
        QFont font("DejaVu Sans", c.points);
        font.setBold(c.bold);
        SCOPED_TRACE(font.toString().toStdString() + " rows " + std::to_string(c.rows));
        CTableView view;
        view.SetVerticalMargin(10);
        view.SetHorizontalMargin(10);
        view.AddTable(TableOfRows(&view, c.rows, &font));
        const int height = view.HeightToShowRows(c.rows, font);
        for (const int h : {height, height - 1}) {
            view.resize(420, h);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testwait::kEventBound));
            view.viewport()->repaint();
            EXPECT_EQ(view.verticalScrollBar()->maximum() == 0, h == height) << h;
        }
    }
}

TEST(SetDelayDialog, TakesOneToFiveThousandAndCancelRestores) {
    CRecordingHost host;
    CSetDelayDialog dialog(nullptr, &host);
    EXPECT_EQ(dialog.windowTitle(), "Set delay");
    EXPECT_EQ(dialog.GetDelay(), 5);
    for (int ignored : {0, -5, 5001})
        dialog.SetDelay(ignored);
    EXPECT_EQ(dialog.GetDelay(), 5);
    dialog.SetDelay(1);
    EXPECT_EQ(dialog.GetDelay(), 1);
    dialog.SetDelay(5000);
    EXPECT_EQ(dialog.GetDelay(), 5000);
    dialog.SetDelay(120);

    // Shown modeless: the field holds the value; typing changes it, OK hands it over.
    dialog.show();
    ASSERT_NE(dialog.GetField(), nullptr);
    EXPECT_EQ(dialog.GetField()->GetIntValue(), 120);
    dialog.GetField()->GetEdit()->setText("250");
    EXPECT_EQ(dialog.GetDelay(), 250);
    dialog.GetOKButton()->click();
    EXPECT_EQ(host.m_Delays, std::vector<int>{250});
    EXPECT_FALSE(dialog.isVisible());
    // OK leaves the accepted value: Cancel brings back the one from before that OK.
    dialog.show();
    EXPECT_EQ(dialog.GetField()->GetIntValue(), 250);
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.GetDelay(), 120);
    EXPECT_EQ(host.m_Delays.size(), 1u);
    // The field takes 0 (the next step at once) up to 5000, never more.
    dialog.show();
    dialog.GetField()->GetEdit()->setText("0");
    EXPECT_EQ(dialog.GetDelay(), 0);
    dialog.GetField()->GetEdit()->setText("9999");
    EXPECT_LE(dialog.GetDelay(), 5000);
    dialog.GetField()->GetEdit()->setText("0");
    dialog.GetOKButton()->click();
    EXPECT_EQ(host.m_Delays.back(), 0);
}

TEST(SetDelayDialog, Layout) {
    CSetDelayDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.height(), CSetDelayDialog::HEIGHT);
    EXPECT_GE(dialog.width(), CSetDelayDialog::WIDTH);
    const int centre = dialog.width() / 2;
    EXPECT_EQ(dialog.GetOKButton()->geometry().right() + 1, centre - 3);
    EXPECT_EQ(dialog.GetCancelButton()->geometry().left(), centre);
    EXPECT_EQ(dialog.GetOKButton()->size(), QSize(75, 24));
    EXPECT_EQ(dialog.GetField()->geometry(), QRect(10, 35, dialog.width() - 20, 20));
    // The sentence is not cut, and the field's edit is on the screen.
    const QLabel* text = dialog.findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width());
    EXPECT_TRUE(dialog.GetField()->GetEdit()->isVisible());
    // Shown again: the same controls, not new ones.
    CNumericEdit* field = dialog.GetField();
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.GetField(), field);
}
