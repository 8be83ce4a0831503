// Every caption of the sequence windows and their option and visibility windows reads whole at the
// windows' opening sizes, in the font in use, at the default font and at a larger one.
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

} // namespace

TEST(SequenceWindowCaptions, EveryCaptionReadsWholeAtTheOpeningSize) {
    using Window = std::function<QWidget*(CSequenceWindows&)>;
    const std::pair<const char*, Window> windows[] = {
        {"viewer", [](CSequenceWindows& w) -> QWidget* { return w.viewer.get(); }},
        {"viewer options", [](CSequenceWindows& w) -> QWidget* { return w.viewer->GetOptionsDialog(); }},
        {"viewer visibility", [](CSequenceWindows& w) -> QWidget* { return w.viewer->GetVisibilityDialog(); }},
        {"editor", [](CSequenceWindows& w) -> QWidget* { return w.editor.get(); }},
        {"editor options", [](CSequenceWindows& w) -> QWidget* { return w.editor->GetOptionsDialog(); }},
        {"editor visibility", [](CSequenceWindows& w) -> QWidget* { return w.editor->GetVisibilityDialog(); }},
    };
    const QFont standard = QApplication::font();
    QFont larger = standard;
    larger.setPointSizeF(standard.pointSizeF() * 1.3);
    for (const QFont& font : {standard, larger}) {
        QApplication::setFont(font);
        CSequenceWindows sequences;
        for (const auto& [name, window] : windows) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(font.pointSizeF()) + " pt");
            QWidget* shown = window(sequences);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible());
            const std::vector<std::string> cut = captiontest::CutOnEveryPage(shown);
            std::string lines;
            for (const std::string& line : cut)
                lines += "\n  " + line;
            EXPECT_TRUE(cut.empty()) << cut.size() << " cut captions:" << lines;
        }
    }
    QApplication::setFont(standard);
}
