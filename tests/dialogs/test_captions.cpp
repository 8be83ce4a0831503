// Every caption of every dialog reads whole at the dialog's opening size: the buttons, check boxes,
// radio buttons, labels, combo items and group titles of the option, inspection and request dialogs,
// measured in the font in use, at the default font and at a larger one; and no control of theirs is
// drawn over a group box's title or frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "CaptionFit.h"
#include "GroupBoxFit.h"
#include "app/document/DisplayOptionsListener.h"
#include "app/forms/EditAlignmentDialog.h"
#include "app/forms/LoadDialog.h"
#include "app/forms/LoadFromPDBDialog.h"
#include "app/controls/NotifyButton.h"
#include "app/controls/NotifyCombo.h"
#include "app/document/SavedSelectionHost.h"
#include "app/document/SceneChangedListener.h"
#include "app/document/SpinDelayHost.h"
#include "dialogs/AtomProximityGridDialog.h"
#include "dialogs/ChainSpecifierByCEDialog.h"
#include "dialogs/ChainSpecifierByVantorDialog.h"
#include "dialogs/ColorOptionsDialog.h"
#include "dialogs/CurrentColorElementSelectorDialog.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "dialogs/LightOptionsDialog.h"
#include "dialogs/ModelOptionsDialog.h"
#include "dialogs/MoleculeTreeDialog.h"
#include "dialogs/NetworkSettingsDialog.h"
#include "dialogs/OpenNMRDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/PDBDialog.h"
#include "dialogs/SaveSelectionDialog.h"
#include "dialogs/SavedSelectionsDialog.h"
#include "dialogs/SetDelayDialog.h"
#include "model/PropertyManager.h"
#include "model/RenderingContext.h"
#include "recording_host.h"
#include "tests/model/test_pdb_files.h"

namespace {

captiontest::Look DialogLook(const QAbstractButton* button) {
    if (const auto* notify = qobject_cast<const CNotifyButton*>(button)) {
        if (notify->GetLook() == CNotifyButton::RADIO_BUTTON)
            return captiontest::Look::Radio;
        if (notify->GetLook() == CNotifyButton::CHECK_BOX)
            return captiontest::Look::Check;
    }
    return captiontest::StandardLook(button);
}

// Display groups with the longest captions the program's table gives its groups and choices: one
// list of show modes, styles and schemes each, or an on/off check box for the show mode.
std::unique_ptr<CRenderingContext> DisplayGroups() {
    using PM = CPropertyManager;
    struct Choice { int mask; const char* caption; };
    struct Group {
        int mask;
        const char* caption;
        std::vector<Choice> shows, styles, schemes;
    };
    const std::vector<Choice> onOff = {{PM::OFF, "Off"}, {PM::ON, "On"}};
    const Group groups[] = {
        {PM::PROTEIN_BACKBONE_GROUP, "Protein backbone",
         {{PM::PROTEIN_BACKBONE_COMPLETE, "Complete"}, {PM::OFF, "None"}},
         {{PM::ATOM_MODEL_WIRE, "Wire"}, {PM::ATOM_MODEL_BALL_STICK, "Ball and stick"}},
         {{0x1, "By Element"}, {0x2, "By residue hydrophobicity"}, {0x4, "By secondary structure"}, {0x40, "Custom"}}},
        {PM::NUCLEOTIDE_BACKBONE_GROUP, "Nucleotide backbone", onOff, {{PM::ATOM_MODEL_WIRE, "Wire"}},
         {{0x8, "By atom hydrophobicity"}}},
        {PM::MOLECULE_SURFACE_GROUP, "Molecule surface", onOff,
         {{PM::MOLECULE_SURFACE_VERTEX, "Vertex surface"}, {PM::MOLECULE_SURFACE_SOLID, "Transparent solid surface"}},
         {{0x40, "Custom"}, {0x104000, "By charge"}}},
    };
    auto context = std::make_unique<CRenderingContext>();
    for (const Group& g : groups) {
        const bool onOff = g.shows.size() == 2 && g.shows[1].mask == PM::ON;
        const int showMode = onOff ? CEntitySet::BOOL_MODE : CEntitySet::LIST_MODE;
        CRenderingContextEntity* entity =
            context->CreateEntity(g.mask, g.caption, showMode, CEntitySet::LIST_MODE, CEntitySet::LIST_MODE);
        for (const Choice& c : g.shows)
            entity->AddShowMode(c.mask, c.caption);
        for (const Choice& c : g.styles)
            entity->AddStyle(c.mask, c.caption);
        for (const Choice& c : g.schemes)
            entity->AddScheme(c.mask, c.caption);
    }
    context->ApplyChanges();
    return context;
}

// What the windows report to and ask of the application.
struct CHosts : CSceneChangedListener, CSavedSelectionHost, CSpinDelayHost, CDisplayOptionsListener {
    void OnSceneChanged(const void*) override {}
    void SetSelection(const char*) override {}
    void AddSelection(const char*) override {}
    void SetSpinDelay(int) override {}
    void OnMoleculeDisplayPropertiesChanged(CNode*) override {}
    void ExtractMoleculeDisplayProperties(CNode*) override {}
    void ExtractSceneDisplayProperties() override {}
    CRecordingHost options;
    std::unique_ptr<CRenderingContext> context = DisplayGroups();
};

// The scene the windows that show molecules are given: 1ubq, whose name is its classification.
struct CScene {
    pdbtest::Molecules molecules = pdbtest::Load(pdbtest::ReadTestFile("1ubq.pdb"));
    CVector_CNode list;
    CScene() {
        for (auto& m : molecules)
            list.Add(m.get());
    }
    ~CScene() { list.RemoveAllElements(); }
};

template <class Window, class... Args>
std::unique_ptr<QWidget> Made(Args&&... args) {
    return std::make_unique<Window>(std::forward<Args>(args)...);
}

// A dialog as its modal run shows it: its controls made by OnInitDialog.
template <class Dialog, class... Args>
std::unique_ptr<QWidget> Initialised(Args&&... args) {
    auto dialog = std::make_unique<Dialog>(std::forward<Args>(args)...);
    static_cast<CBaseDialog&>(*dialog).OnInitDialog();
    return dialog;
}

struct CWindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(CHosts&, CScene&)> open;
    captiontest::MayCut mayCut = nullptr;
};

bool ModelNameAtScreenWidth(const QWidget* window, const QWidget* control);

const CWindowCase kWindows[] = {
    {"Open NMR", [](CHosts&, CScene&) { return Initialised<COpenNMRDialog>(nullptr); }},
    {"Matrix diagram",
     [](CHosts&, CScene& scene) {
         auto dialog = std::make_unique<CAtomProximityGridDialog>();
         dialog->SetMolecules(&scene.list);
         return std::unique_ptr<QWidget>(std::move(dialog));
     },
     ModelNameAtScreenWidth},
    {"Tree explorer", [](CHosts& h, CScene&) { return Initialised<CMoleculeTreeDialog>(&h.options, &h); }},
    {"Model options",
     [](CHosts& hosts, CScene& scene) {
         auto dialog = std::make_unique<CModelOptionsDialog>(nullptr, &hosts.options);
         dialog->SetMolecules(&scene.list);
         dialog->UpdatePages();
         return std::unique_ptr<QWidget>(std::move(dialog));
     }},
    {"Display options",
     [](CHosts& hosts, CScene&) {
         auto dialog = std::make_unique<CDisplayOptionsDialog>();
         dialog->SetListeners(&hosts.options, &hosts);
         dialog->SetRenderingContext(hosts.context.get());
         dialog->Create();
         return std::unique_ptr<QWidget>(std::move(dialog));
     }},
    {"Colors", [](CHosts&, CScene&) { return Made<CColorOptionsDialog>(nullptr); }},
    {"Element colour and radius", [](CHosts&, CScene&) { return Initialised<CCurrentColorElementSelectorDialog>(); }},
    {"Light options", [](CHosts&, CScene&) { return Made<CLightOptionsDialog>(nullptr); }},
    {"Options", [](CHosts&, CScene&) { return Made<COptionsDialog>(nullptr); }},
    {"Network settings", [](CHosts&, CScene&) { return Made<CNetworkSettingsDialog>(nullptr, "Network settings"); }},
    {"Set delay", [](CHosts& hosts, CScene&) { return Made<CSetDelayDialog>(nullptr, &hosts); }},
    {"Save selection", [](CHosts&, CScene&) { return Made<CSaveSelectionDialog>(nullptr); }},
    {"Saved selections", [](CHosts& hosts, CScene&) { return Made<CSavedSelectionsDialog>(&hosts, nullptr); }},
    {"PDB text",
     [](CHosts&, CScene& scene) {
         auto window = std::make_unique<CPDBDialog>();
         window->SetMolecules(&scene.list);
         return std::unique_ptr<QWidget>(std::move(window));
     }},
    {"Chains for CE", [](CHosts&, CScene&) { return Initialised<CTwoChainsSpecifierByCEDialog>(); }},
    {"Chains for pelagor", [](CHosts&, CScene&) { return Initialised<CTwoChainsSpecifierByVantorDialog>(); }},
    {"Load from PDB", [](CHosts&, CScene&) { return Initialised<CLoadFromPDBDialog>(); }},
    {"Marlind", [](CHosts&, CScene&) { return Initialised<CLoadDialog>(); }},
    {"Edit alignment", [](CHosts&, CScene&) { return Initialised<CEditAlignmentDialog>(); }},
};

// The matrix window widens for the model names only as far as the screen allows (the offscreen
// screen is 800 pixels wide, narrower than the window's top row in a large font).
bool ModelNameAtScreenWidth(const QWidget* window, const QWidget* control) {
    const auto* matrix = qobject_cast<const CAtomProximityGridDialog*>(window);
    return matrix && control == matrix->GetModelCombo() &&
           window->frameGeometry().width() >= window->screen()->availableGeometry().width();
}

// Opens every dialog at the default font and at a larger one and expects nothing of what check finds
// in it (what: the kind of thing, for the message).
void ExpectNoneInAnyDialog(const char* what,
                           const std::function<std::vector<std::string>(QWidget*, const CWindowCase&)>& check) {
    captiontest::AtTwoFonts([&](const QFont& font) {
        for (const CWindowCase& c : kWindows) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(font.pointSizeF()) + " pt");
            CHosts hosts;
            CScene scene;
            std::unique_ptr<QWidget> window = c.open(hosts, scene);
            window->show();
            QCoreApplication::processEvents();
            const std::vector<std::string> found = check(window.get(), c);
            EXPECT_TRUE(found.empty()) << captiontest::Listed(found, what);
        }
    });
}

} // namespace

TEST(DialogCaptions, EveryCaptionReadsWholeAtTheOpeningSize) {
    ExpectNoneInAnyDialog("cut captions", [](QWidget* window, const CWindowCase& c) {
        return captiontest::CutOnEveryPage(window, DialogLook, c.mayCut);
    });
}

// Every control in a group box lies below the box's title and inside its frame, as the style draws
// them in the font in use: a control at a fixed offset from the box's top covers the frame where the
// title is taller.
TEST(DialogCaptions, EveryControlInAGroupBoxLiesInsideItsFrame) {
    ExpectNoneInAnyDialog("controls over a group box's edges", [](QWidget* window, const CWindowCase&) {
        return captiontest::OverBoxEdgesOnEveryPage(window);
    });
}
