// The chain dialogs of the two structure alignments and the network settings window, driven without a
// modal loop on the offscreen platform.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

#include "app/network/CERequest.h"
#include "app/document/NetworkSettingsListener.h"
#include "app/controls/NotifyEdit.h"
#include "dialogs/ChainSpecifierByCEDialog.h"
#include "dialogs/ChainSpecifierByVantorDialog.h"
#include "dialogs/NetworkSettingsDialog.h"

namespace {
// Opens a two-chain dialog as its modal run would, without the loop.
template <class Dialog>
void Open(Dialog& dialog) {
    // OnInitDialog builds or reloads the controls as the modal run would, and show makes the
    // dialog visible so clicks and key clicks reach it; the tests call this again on the same
    // dialog to reopen it.
    dialog.OnInitDialog();
    dialog.show();
}

// Counts each ApplyNetworkSettings call, so a test can tell whether OK or Cancel applied the
// settings and how often.
struct CApplied : CNetworkSettingsListener {
    void ApplyNetworkSettings() override { ++count; }
    int count = 0;
};
}  // namespace

TEST(ChainDialogs, ChainFieldsTakeOneLetterOrUnderscoreInUpperCase) {
    CTwoChainsSpecifierByCEDialog dialog;
    Open(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Select chains:");
    EXPECT_EQ(dialog.GetPanel(0)->findChild<QGroupBox*>() != nullptr, true);
    QLineEdit* chain = dialog.GetPanel(0)->GetChainEdit();
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"A1", "A"}, {"b", "B"}, {"_", "_"}, {"7", ""}, {"-", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from an empty field rather than from the letter the previous case left.
        chain->clear();
        QTest::keyClicks(chain, c.typed);
        EXPECT_EQ(chain->text(), c.shown);
    }
}

TEST(ChainDialogs, CEDialogPassesIdentifierAndFileWhicheverIsTickedAndOpensEmpty) {
    CTwoChainsSpecifierByCEDialog dialog;
    Open(dialog);
    CChainSpecifierByCEDialog* first = dialog.GetPanel(0);
    // The PDB identifier choice starts ticked, so the file field and its select button start
    // disabled.
    EXPECT_TRUE(first->GetPDBRadio()->isChecked());
    EXPECT_FALSE(first->GetFileEdit()->isEnabled());
    EXPECT_FALSE(first->GetSelectButton()->isEnabled());
    QTest::keyClicks(first->GetPDBEdit(), "1ubq");
    // The identifier typed before switching to File stays, and the request below carries it along
    // with the file name.
    first->GetFileRadio()->click();
    EXPECT_TRUE(first->GetFileEdit()->isEnabled());
    EXPECT_FALSE(first->GetPDBEdit()->isEnabled());
    first->GetFileEdit()->setText("/data/a.pdb");
    QTest::keyClicks(dialog.GetPanel(1)->GetChainEdit(), "b");
    // Process ends the dialog with IDOK without a modal loop, and result() reads that code back.
    dialog.GetProcessButton()->click();
    EXPECT_EQ(dialog.result(), IDOK);

    CCERequest request;
    dialog.FillRequest(&request);
    // The first panel's chain was left empty and comes back as "_"; "1ubq" comes back as "1UBQ";
    // the second panel got only a chain, so its identifier and file name are null.
    EXPECT_STREQ(request.GetChain(0), "_");   // no chain given
    EXPECT_STREQ(request.GetPDBId(0), "1UBQ");
    EXPECT_STREQ(request.GetFileName(0), "/data/a.pdb");
    EXPECT_STREQ(request.GetChain(1), "B");
    EXPECT_EQ(request.GetPDBId(1), nullptr);
    EXPECT_EQ(request.GetFileName(1), nullptr);

    // A reopened CE dialog starts empty again, with the PDB choice ticked.
    Open(dialog);
    EXPECT_TRUE(dialog.GetPanel(0)->GetPDBEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.GetPanel(0)->GetPDBRadio()->isChecked());
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST(ChainDialogs, PelagorDialogKeepsTheLastProcessedChoiceAcrossACancel) {
    CTwoChainsSpecifierByVantorDialog dialog;
    // The buffer starts non-empty, so the 0 returned before any Process shows that nothing was
    // copied.
    char out[16] = "x";
    EXPECT_EQ(dialog.GetChain(0, out, sizeof out), 0);  // nothing read yet
    Open(dialog);
    dialog.GetPanel(0)->GetFileEdit()->setText("/data/a.pdb");
    QTest::keyClicks(dialog.GetPanel(0)->GetChainEdit(), "a");
    dialog.GetPanel(1)->GetFileEdit()->setText("/data/b.pdb");
    dialog.GetProcessButton()->click();
    // The return value is the number of characters copied: "a" typed gives "A" and 1; panel 1 had
    // no chain typed and gives "_".
    EXPECT_EQ(dialog.GetChain(0, out, sizeof out), 1);
    EXPECT_STREQ(out, "A");
    EXPECT_EQ(dialog.GetChain(1, out, sizeof out), 1);
    EXPECT_STREQ(out, "_");
    EXPECT_EQ(dialog.GetFileName(1, out, sizeof out), 11);
    EXPECT_STREQ(out, "/data/b.pdb");
    // A 5-byte buffer holds four characters and the terminator, so "/data/b.pdb" is cut to "/dat"
    // and 4 is returned.
    EXPECT_EQ(dialog.GetFileName(1, out, 5), 4);  // cut to the buffer
    EXPECT_STREQ(out, "/dat");
    std::strcpy(out, "unchanged");
    // Index 2 lies past the two panels: the call returns 0 and leaves the buffer as it was.
    EXPECT_EQ(dialog.GetFileName(2, out, sizeof out), 0);
    EXPECT_STREQ(out, "unchanged");

    Open(dialog);
    dialog.GetPanel(0)->GetFileEdit()->setText("/data/other.pdb");
    dialog.GetCancelButton()->click();
    // After a Cancel, reopening shows the values of the last Process, not the cancelled edit.
    Open(dialog);
    EXPECT_EQ(dialog.GetPanel(0)->GetFileEdit()->text(), "/data/a.pdb");
    EXPECT_EQ(dialog.GetPanel(0)->GetChainEdit()->text(), "A");
    EXPECT_EQ(dialog.GetFileName(0), "/data/a.pdb");
}

TEST(NetworkSettingsDialog, CurrentAndAcceptedValues) {
    CApplied app;
    CNetworkSettingsDialog dialog(nullptr, "Network settings");
    dialog.SetApp(&app);
    // Port 80 is the value before any SetPort.
    EXPECT_EQ(dialog.GetPort(), 80);
    dialog.SetServer("one.example.org");
    dialog.SetCECGIPath("/cgi-bin/ce.pl");
    dialog.SetPort(8080);
    EXPECT_EQ(dialog.GetEdit(CNetworkSettingsDialog::PORT)->text(), "8080");

    // Typing changes the current values; showing the window makes them what Cancel returns to.
    dialog.GetEdit(CNetworkSettingsDialog::SERVER)->setText("two.example.org");
    // Showing the window records the current values, so the Cancel below returns to
    // "two.example.org" and 8080 rather than the later typing. That Cancel still raises the apply
    // count to 1.
    dialog.show();
    dialog.GetEdit(CNetworkSettingsDialog::SERVER)->setText("three.example.org");
    dialog.GetEdit(CNetworkSettingsDialog::PORT)->setText("9");
    dialog.GetCancelButton()->click();
    EXPECT_STREQ(dialog.GetServer(), "two.example.org");
    EXPECT_EQ(dialog.GetPort(), 8080);
    EXPECT_EQ(dialog.GetEdit(CNetworkSettingsDialog::SERVER)->text(), "two.example.org");
    EXPECT_EQ(app.count, 1);
    EXPECT_FALSE(dialog.isVisible());

    // A null text leaves the field's text on screen while the value is absent.
    dialog.SetMarlindCGIPath("/m.pl");
    // A null path clears the stored value but leaves the field's text as it was.
    dialog.SetMarlindCGIPath(nullptr);
    EXPECT_EQ(dialog.GetMarlindCGIPath(), nullptr);
    EXPECT_EQ(dialog.GetEdit(CNetworkSettingsDialog::MARLIND_CGI)->text(), "/m.pl");

    // Ports outside 1..65535 are refused on OK; the dialog stays open and nothing is applied.
    dialog.show();
    // A word, the values just outside 1..65535 on each side, and a negative number are each
    // refused; the count stays at 1.
    for (const char* port : {"abc", "0", "65536", "-1"}) {
        SCOPED_TRACE(port);
        dialog.GetEdit(CNetworkSettingsDialog::PORT)->setText(port);
        dialog.GetOKButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(app.count, 1);
    }
    // 65535, the upper bound, is accepted: the window hides and the count reaches 2.
    dialog.GetEdit(CNetworkSettingsDialog::PORT)->setText("65535");
    dialog.GetOKButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(app.count, 2);
    EXPECT_EQ(dialog.GetPort(), 65535);
}
