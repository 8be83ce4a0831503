// Every caption of the sequence windows and their option and visibility windows reads whole at the
// windows' opening sizes, in the font in use, at the default font and at a larger one, and no control
// of theirs is drawn over a group box's title or frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include <functional>

#include "editor_fixtures.h"
#include "seq_fixtures.h"
#include "seqpanel/AminoAcidListDlg.h"
#include "seqpanel/SVEditorOptionsDialog.h"
#include "seqpanel/SVHiddenVisibleDialog.h"
#include "seqpanel/SVOptionsDialog.h"
#include "seqpanel/SeqEditorDialog.h"
#include "tests/dialogs/CaptionFit.h"
#include "tests/dialogs/GroupBoxFit.h"

namespace {

// The viewer over two molecules and the editor over 1a0q's L/H alignment, both shown, with their
// option and visibility windows opened from their toolbars.
struct CSequenceWindows {
    CEditorHost host;
    std::unique_ptr<CMolecule> molecule = MakeMolecule({{'A', "MALAGALAKV"}, {'B', "ALAWWALA"}});
    CVector_CNode molecules;
    std::unique_ptr<CAminoAcidListDlg> viewer = std::make_unique<CAminoAcidListDlg>(&host, nullptr);
    std::unique_ptr<CAlignmentStore> store = ReadStore(FabAlignmentPath());
    std::unique_ptr<CSeqEditorDialog> editor = std::make_unique<CSeqEditorDialog>(&host, nullptr);

    CSequenceWindows() {
        InitSchemeRegistries();
        molecules.Add(molecule.get());
        static_cast<CISeqPanel&>(*viewer).SetMolecules(&molecules);
        viewer->show();
        viewer->OnToolbarCommand(CAminoAcidListDlg::ID_OPTIONS);
        viewer->OnToolbarCommand(CAminoAcidListDlg::ID_HIDE_SHOW);
        editor->SetAlignmentStore(store.get());
        editor->show();
        editor->OnToolbarCommand(CSeqEditorDialog::ID_OPTIONS);
        editor->OnToolbarCommand(CSeqEditorDialog::ID_HIDE_SHOW);
        QCoreApplication::processEvents();
    }
    ~CSequenceWindows() { molecules.RemoveAllElements(); }
};

// The windows by name, as the user opens them.
using Window = std::function<QWidget*(CSequenceWindows&)>;
const std::pair<const char*, Window> kWindows[] = {
    {"viewer", [](CSequenceWindows& w) -> QWidget* { return w.viewer.get(); }},
    {"viewer options", [](CSequenceWindows& w) -> QWidget* { return w.viewer->GetOptionsDialog(); }},
    {"viewer visibility", [](CSequenceWindows& w) -> QWidget* { return w.viewer->GetVisibilityDialog(); }},
    {"editor", [](CSequenceWindows& w) -> QWidget* { return w.editor.get(); }},
    {"editor options", [](CSequenceWindows& w) -> QWidget* { return w.editor->GetOptionsDialog(); }},
    {"editor visibility", [](CSequenceWindows& w) -> QWidget* { return w.editor->GetVisibilityDialog(); }},
};

// Opens the sequence windows at the default font and at a larger one and expects nothing of what
// check finds in each (what: the kind of thing, for the message).
void ExpectNoneInAnyWindow(const char* what, std::vector<std::string> (*check)(QWidget*)) {
    captiontest::AtTwoFonts([&](const QFont& font) {
        CSequenceWindows sequences;
        for (const auto& [name, window] : kWindows) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(font.pointSizeF()) + " pt");
            QWidget* shown = window(sequences);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible());
            const std::vector<std::string> found = check(shown);
            EXPECT_TRUE(found.empty()) << captiontest::Listed(found, what);
        }
    });
}

} // namespace

TEST(SequenceWindowCaptions, EveryCaptionReadsWholeAtTheOpeningSize) {
    ExpectNoneInAnyWindow("cut captions", [](QWidget* window) { return captiontest::CutOnEveryPage(window); });
}

// Every control in a group box lies below the box's title and inside its frame ("Normal mode" and
// "Rectangle mode" were drawn over their boxes' top edges), at both fonts.
TEST(SequenceWindowCaptions, EveryControlInAGroupBoxLiesInsideItsFrame) {
    ExpectNoneInAnyWindow("controls over a group box's edges",
                          [](QWidget* window) { return captiontest::OverBoxEdgesOnEveryPage(window); });
}
