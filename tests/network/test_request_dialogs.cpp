// The request dialogs of the archive download, the modelling form and Edit alignment, driven without
// a modal loop: what they show when opened, their field rules, and what they keep.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/forms/EditAlignmentDialog.h"
#include "app/forms/LoadDialog.h"
#include "app/forms/LoadFromPDBDialog.h"
#include "app/network/MarlindRequest.h"
#include "app/controls/NotifyEdit.h"
#include "model/DataSource.h"

// Cancel leaves the kept identifier and check box unchanged, and each OnInitDialog reloads the
// kept values into the controls.
TEST(RequestDialogs, LoadFromPDBTakesFourCharactersInLowerCaseAndCancelRestores) {
    CLoadFromPDBDialog dialog;
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Load from PDB");
    // Only four characters are taken: "1ABCDE" leaves "1ABC". The edit keeps the case as typed,
    // while GetPDBId gives it in lower case.
    QTest::keyClicks(dialog.GetEdit(), "1ABCDE");
    EXPECT_EQ(dialog.GetEdit()->text(), "1ABC");
    dialog.GetCheck()->setChecked(true);
    dialog.GetOKButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.GetPDBId(), "1abc");
    EXPECT_TRUE(dialog.GetAddToScene());

    dialog.OnInitDialog();
    EXPECT_EQ(dialog.GetEdit()->text(), "1abc");
    dialog.GetEdit()->setText("");
    dialog.GetCheck()->setChecked(false);
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.GetPDBId(), "1abc");
    EXPECT_TRUE(dialog.GetAddToScene());

    // OK with an empty edit stores the empty identifier; nothing refuses it.
    dialog.OnInitDialog();
    dialog.GetEdit()->setText("");
    dialog.GetOKButton()->click();
    EXPECT_EQ(dialog.GetPDBId(), "");
}

TEST(RequestDialogs, MarlindFormFieldRulesDefaultsAndCancelKeepsTheValues) {
    CLoadDialog dialog;
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_EQ(dialog.GetFormatList()->currentText(), "SIMPLE");
    EXPECT_EQ(dialog.GetFormatList()->count(), 4);
    // The chain edit holds one upper-case character, and a new letter replaces the old. Yet "ai"
    // leaves "A", so "i" is refused.
    QTest::keyClicks(dialog.GetChainEdit(), "ab");
    EXPECT_EQ(dialog.GetChainEdit()->text(), "B");
    dialog.GetChainEdit()->clear();
    QTest::keyClicks(dialog.GetChainEdit(), "ai");
    EXPECT_EQ(dialog.GetChainEdit()->text(), "A");
    dialog.GetTemperatureEdit()->clear();
    // Only a leading minus, the first dot and digits stay: "-1.5.2x" becomes "-1.52". The steps
    // edit keeps digits only, so "1a5" becomes "15".
    QTest::keyClicks(dialog.GetTemperatureEdit(), "-1.5.2x");
    EXPECT_EQ(dialog.GetTemperatureEdit()->text(), "-1.52");
    dialog.GetStepsEdit()->clear();
    QTest::keyClicks(dialog.GetStepsEdit(), "1a5");
    EXPECT_EQ(dialog.GetStepsEdit()->text(), "15");
    QTest::keyClicks(dialog.GetPDBIdEdit(), "1ubq");
    dialog.GetFormatList()->setCurrentIndex(2);
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.result(), IDCANCEL);

    // Unlike the PDB dialog, values typed before a cancel are shown again on reopening.
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.GetPDBIdEdit()->text(), "1ubq");
    EXPECT_EQ(dialog.GetTemperatureEdit()->text(), "-1.52");
    EXPECT_EQ(dialog.GetFormatList()->currentText(), "FASTA");
    dialog.GetChainEdit()->clear();
    dialog.GetResetButton()->click();
    EXPECT_TRUE(dialog.GetPDBIdEdit()->text().isEmpty());
    dialog.GetProcessButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);
    CMarlindRequest request;
    // FillRequest copies the form into the request. The cleared chain goes out as "_", and the
    // temperature typed before the cancel is still sent.
    dialog.FillRequest(&request);
    // No chain: "_"; empty identifier: sent empty.
    const std::string body = request.GetRequestBody();
    EXPECT_NE(body.find("name=\"PDBCHAIN\"\r\n\r\n_\r\n"), std::string::npos);
    EXPECT_NE(body.find("name=\"PDB_ID\"\r\n\r\n\r\n"), std::string::npos);
    EXPECT_NE(body.find("name=\"SATemperature\"\r\n\r\n-1.52\r\n"), std::string::npos);
}

TEST(RequestDialogs, EditAlignmentOpensInFileModeWithSimpleAndGivesTheChainAsABlankWhenNone) {
    CEditAlignmentDialog dialog;
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_EQ(dialog.GetFormatList()->currentText(), "SIMPLE");
    // Eleven formats are listed in sorted order with SIMPLE preselected. The dialog opens in file
    // mode, with the text box disabled.
    EXPECT_EQ(dialog.GetFormatList()->count(), 11);
    EXPECT_EQ(dialog.GetFormatList()->itemText(0), "BLC");  // shown sorted
    EXPECT_TRUE(dialog.GetFromFileRadio()->isChecked());
    EXPECT_TRUE(dialog.GetAlignmentFileEdit()->isEnabled());
    EXPECT_FALSE(dialog.GetAlignmentText()->isEnabled());

    const struct {
        const char* typed;
        const char* chain;
    } cases[] = {{"", " "}, {"_", " "}, {"b", "B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog.OnInitDialog();
        dialog.GetChainEdit()->clear();
        QTest::keyClicks(dialog.GetChainEdit(), c.typed);
        dialog.GetProcessButton()->click();
        EXPECT_EQ(dialog.GetChain(), c.chain);
    }

    dialog.OnInitDialog();
    dialog.GetFromTextRadio()->click();
    EXPECT_TRUE(dialog.GetAlignmentText()->isEnabled());
    dialog.GetAlignmentText()->setPlainText(">a\nMK\n");
    dialog.GetFormatList()->setCurrentText("FASTA");
    dialog.GetLocalCheck()->setChecked(true);
    dialog.GetProcessButton()->click();
    EXPECT_TRUE(dialog.IsAlignmentFromText());
    EXPECT_TRUE(dialog.IsLocalAlignment());
    EXPECT_EQ(dialog.GetAlignmentFormat(), "FASTA");
    // In text mode the source reads the typed text, so its first line is ">a".
    std::unique_ptr<CDataSource> source = dialog.CreateAlignmentSource();
    ASSERT_NE(source, nullptr);
    std::string line;
    ASSERT_TRUE(source->ReadLine(line));
    EXPECT_EQ(line, ">a");

    // Reopening keeps text mode, while Reset returns to file mode and empties the text.
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.GetFromTextRadio()->isChecked());
    dialog.GetResetButton()->click();
    EXPECT_TRUE(dialog.GetFromFileRadio()->isChecked());
    EXPECT_TRUE(dialog.GetAlignmentText()->toPlainText().isEmpty());
}
