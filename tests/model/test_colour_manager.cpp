// Colours of atoms and residues under every scheme, on real residues of ubiquitin (1ubq), the
// selection colour over every scheme, custom groups, element colours, and the scene numbering of
// chains and molecules (wrap-around, and no stale number after the scene changed).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TreeFromPdb.h"
#include "model/Feature.h"
#include "model/PropertyManager.h"
#include "model/colour/ColorManager.h"

namespace {

using testing::Message;

struct RGB {
    float r, g, b;
};

// The colour GetColor gives, or nothing (-1s) when it gives none; rgb must stay untouched then.
RGB ColorOf(CColorManager& cm, int flags, int scheme, CNode* node, bool* written = nullptr) {
    // The -1s lie outside the 0..1 range of every colour these tests expect, so a call that
    // returns 0 but still writes into rgb is caught below.
    float rgb[3] = {-1, -1, -1};
    int ok = cm.GetColor(flags, scheme, node, rgb);
    // Callers compare this with whether the case expects a colour; passing no pointer skips the
    // report.
    if (written) *written = ok != 0;
    if (!ok) {
        EXPECT_TRUE(rgb[0] == -1 && rgb[1] == -1 && rgb[2] == -1) << "rgb written on a 0 result";
    }
    // On a 0 result the -1s come back unchanged, so callers check the colour only when it was
    // written.
    return {rgb[0], rgb[1], rgb[2]};
}

// The default tolerance covers colours written with three decimals, such as 0.068; callers pass 0
// where an exact table or custom colour is expected.
void ExpectRGB(const RGB& c, float r, float g, float b, float tol = 1e-3f) {
    EXPECT_NEAR(c.r, r, tol);
    EXPECT_NEAR(c.g, g, tol);
    EXPECT_NEAR(c.b, b, tol);
}

// Turns 0..255 channels into the 0..1 floats GetColor writes; for example 144 gives 0.5647.
RGB Bytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// Scheme 0 and every named scheme constant, so the selection and no-colour checks below run over
// each of them.
const int kAllSchemes[] = {
    0, CColorManager::SCHEME_ELEMENT, CColorManager::SCHEME_CHAIN, CColorManager::SCHEME_AMINO_ACID_CHAIN,
    CColorManager::SCHEME_RESIDUE, CColorManager::SCHEME_AMINO_ACID, CColorManager::SCHEME_MOLECULE,
    CColorManager::SCHEME_CUSTOM, CColorManager::SCHEME_PKA, CColorManager::SCHEME_SECONDARY_TYPE,
    CColorManager::SCHEME_ALIGNMENT, CColorManager::SCHEME_ATOM_HIDROPHOBICITY, CColorManager::SCHEME_ATOM_CHARGE,
    CColorManager::SCHEME_ALIGNMENT_EDIT, CColorManager::SCHEME_VALUE_DEPENDENT,
    CColorManager::SCHEME_HIDROPHOBICITY, CColorManager::SCHEME_CHARGE};

class ColourManager : public testing::Test {
protected:
    // Each test gets a freshly loaded ubiquitin and its own manager, so flags and features changed
    // in one test never reach another; a failed load stops the test here.
    void SetUp() override {
        ubq = testtree::Load(testtree::TestFile("1ubq.pdb"));
        ASSERT_TRUE(ubq);
    }
    // The residue with this number and name in the first chain that has it.
    CResidue* Residue(int number, const char* name) {
        // Linear search over every chain and residue; the first match wins, and on no match a
        // failure is recorded and null returned, so callers assert the result.
        for (int c = 0; c < ubq->CountChains(); ++c)
            for (int r = 0; r < ubq->GetChain(c)->CountResidues(); ++r) {
                CResidue* res = ubq->GetChain(c)->GetResidue(r);
                if (res->m_number == number && std::string(res->m_name) == name) return res;
            }
        ADD_FAILURE() << "no residue " << name << number;
        return nullptr;
    }
    std::unique_ptr<CMolecule> ubq;
    CColorManager cm;
};

}  // namespace

TEST_F(ColourManager, ResidueSchemesOnRealResidues) {
    // A case with has false must return 0 and leave rgb untouched; 0x12345 is a scheme value
    // outside the list and must give no colour.
    struct Case { int number; const char* name; int scheme; bool has; RGB rgb; } cases[] = {
        {1, "MET", CColorManager::SCHEME_RESIDUE, true, Bytes(142, 65, 211)},
        {42, "ARG", CColorManager::SCHEME_RESIDUE, true, Bytes(209, 165, 165)},
        {42, "ARG", CColorManager::SCHEME_HIDROPHOBICITY, true, {0, 0, 1}},
        {3, "ILE", CColorManager::SCHEME_HIDROPHOBICITY, true, {1, 1, 1}},
        {42, "ARG", CColorManager::SCHEME_PKA, true, {1, 1, 1}},
        {21, "ASP", CColorManager::SCHEME_PKA, true, {0, 0, 1}},
        {16, "GLU", CColorManager::SCHEME_PKA, true, {0.068f, 0.068f, 1}},
        {68, "HIS", CColorManager::SCHEME_PKA, true, {1, 0.266f, 0.266f}},
        {3, "ILE", CColorManager::SCHEME_PKA, true, {1, 1, 1}},
        {77, "HOH", CColorManager::SCHEME_RESIDUE, true, {1, 0, 0}},
        {77, "HOH", CColorManager::SCHEME_HIDROPHOBICITY, false, {}},
        {77, "HOH", CColorManager::SCHEME_PKA, false, {}},
        {1, "MET", CColorManager::SCHEME_ELEMENT, false, {}},
        {1, "MET", CColorManager::SCHEME_AMINO_ACID, false, {}},
        {1, "MET", CColorManager::SCHEME_AMINO_ACID_CHAIN, false, {}},
        {1, "MET", CColorManager::SCHEME_ATOM_CHARGE, false, {}},
        {1, "MET", CColorManager::SCHEME_CHARGE, false, {}},
        {1, "MET", CColorManager::SCHEME_ALIGNMENT, true, {1, 1, 1}},
        {1, "MET", 0x12345, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Message() << c.name << c.number << " scheme 0x" << std::hex << c.scheme);
        CResidue* res = Residue(c.number, c.name);
        ASSERT_TRUE(res);
        bool written = false;
        RGB got = ColorOf(cm, 0, c.scheme, res, &written);
        EXPECT_EQ(written, c.has);
        if (c.has) ExpectRGB(got, c.rgb.r, c.rgb.g, c.rgb.b);
        // An atom of the residue takes the same colour under the residue-based schemes.
        if (c.scheme != CColorManager::SCHEME_ELEMENT && c.scheme != CColorManager::SCHEME_ATOM_CHARGE) {
            bool atomWritten = false;
            RGB atomColor = ColorOf(cm, 0, c.scheme, res->GetAtom(0), &atomWritten);
            EXPECT_EQ(atomWritten, c.has);
            if (c.has) ExpectRGB(atomColor, c.rgb.r, c.rgb.g, c.rgb.b);
        }
    }
}

TEST_F(ColourManager, SecondaryStructureAndAlignmentFlags) {
    CResidue* res = Residue(1, "MET");
    ASSERT_TRUE(res);
    // Helix and sheet together give red, so the helix bit wins; turn and unknown both give white.
    struct Feature { int bits; RGB rgb; } features[] = {
        {CFeature::HELIX_FEATURE, {1, 0, 0}}, {CFeature::SHEET_FEATURE, {0, 0, 1}},
        {CFeature::TURN_FEATURE, {1, 1, 1}}, {CFeature::UNKNOWN_FEATURE, {1, 1, 1}},
        {CFeature::HELIX_FEATURE | CFeature::SHEET_FEATURE, {1, 0, 0}}};
    for (const Feature& f : features) {
        res->m_feature = f.bits;
        // The colour is asked of an atom, so the residue's feature must reach it through the
        // atom's residue.
        RGB got = ColorOf(cm, 0, CColorManager::SCHEME_SECONDARY_TYPE, res->GetAtom(1));
        ExpectRGB(got, f.rgb.r, f.rgb.g, f.rgb.b);
    }

    // With the block flag the residue is red, where without it the earlier case gave white; the
    // flag is cleared again so the edit cases start without it.
    res->m_property->m_flags |= CPropertyManager::ALIGNMENT_BLOCK;
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_ALIGNMENT, res), 1, 0, 0);
    res->m_property->m_flags &= ~CPropertyManager::ALIGNMENT_BLOCK;

    // Alignment-editor colours by chain flags and residue flags, in their order of precedence.
    const int A = CPropertyManager::ALIGNED, L = CPropertyManager::LOCAL_ALIGNED;
    const int INS = CPropertyManager::ALIGNMENT_INSERT, DEL = CPropertyManager::ALIGNMENT_DELETE;
    // Traced from the table: a chain with neither flag gives 0.7 grey whatever the residue has; an
    // insert gives green on an aligned or local chain, even with delete; delete alone gives
    // orange; an aligned chain otherwise gives white; a local chain gives white for an aligned
    // residue and 0.6 grey for none.
    struct Edit { int chain, residue; RGB rgb; } edits[] = {
        {0, INS, {0.7f, 0.7f, 0.7f}}, {0, A | DEL, {0.7f, 0.7f, 0.7f}},
        {L, INS, {0, 1, 0}}, {A, INS | DEL, {0, 1, 0}}, {A, DEL, {1, 0.6f, 0}},
        {A, 0, {1, 1, 1}}, {L, A, {1, 1, 1}}, {L, 0, {0.6f, 0.6f, 0.6f}}};
    CChain* chain = res->m_chain;
    // The original flags are kept so each case ORs its bits onto them, instead of onto the bits
    // left by the case before.
    const int chainFlags = chain->m_property->m_flags, resFlags = res->m_property->m_flags;
    for (const Edit& e : edits) {
        SCOPED_TRACE(Message() << "chain 0x" << std::hex << e.chain << " residue 0x" << e.residue);
        chain->m_property->m_flags = chainFlags | e.chain;
        res->m_property->m_flags = resFlags | e.residue;
        ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_ALIGNMENT_EDIT, res), e.rgb.r, e.rgb.g, e.rgb.b);
    }
}

TEST_F(ColourManager, SelectionOverridesEverySchemeForEveryNode) {
    CResidue* res = Residue(42, "ARG");
    ASSERT_TRUE(res);
    // A null node is included: the selection colour is expected even when there is no node at all.
    CNode* nodes[] = {res->GetAtom(0), res, res->m_chain, ubq.get(), nullptr};
    for (CNode* node : nodes)
        for (int scheme : kAllSchemes) {
            SCOPED_TRACE(Message() << "scheme 0x" << std::hex << scheme);
            bool written = false;
            RGB got = ColorOf(cm, CPropertyManager::SELECTED_NODE | CPropertyManager::PROTEIN_BACKBONE_GROUP,
                              scheme, node, &written);
            EXPECT_TRUE(written);
            // Tolerance 0: selection yellow must come out exactly.
            ExpectRGB(got, 1, 1, 0, 0);
        }
    // Without the selection, chains and molecules have no colour except under the custom scheme.
    for (int scheme : kAllSchemes) {
        // The custom scheme colours by group flags alone, molecules included, as the next test
        // shows, so it is skipped here.
        if (scheme == CColorManager::SCHEME_CUSTOM) continue;
        // Starting at true makes sure a false result comes from the call itself.
        bool written = true;
        ColorOf(cm, 0, scheme, ubq.get(), &written);
        EXPECT_FALSE(written);
        ColorOf(cm, 0, scheme, res->m_chain, &written);
        EXPECT_FALSE(written);
    }
}

TEST_F(ColourManager, CustomGroupsInMaskOrder) {
    const int* groups = cm.GetGroups();
    // Eight groups, each a single bit, running from 0x10000 up by powers of two.
    const int expected[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x200000, 0x400000, 0x800000};
    for (int g = 0; g < 8; ++g) EXPECT_EQ(groups[g], expected[g]);
    float green[3] = {0, 1, 0}, blue[3] = {0, 0, 1};
    cm.SetCustomColor(CPropertyManager::SOLVENT_GROUP, green);
    // One call with two group bits gives both groups the same colour.
    cm.SetCustomColor(CPropertyManager::PROTEIN_SIDECHAIN_GROUP | CPropertyManager::MOLECULE_SURFACE_GROUP, blue);
    // Backbone has no custom colour set and gives the starting white; flags with no group bit,
    // like ON with VISIBLE, give no colour.
    struct Case { int flags; bool has; RGB rgb; } cases[] = {
        {CPropertyManager::PROTEIN_BACKBONE_GROUP, true, {1, 1, 1}},  // white at start
        {CPropertyManager::SOLVENT_GROUP, true, {0, 1, 0}},
        {CPropertyManager::SOLVENT_GROUP | CPropertyManager::PROTEIN_SIDECHAIN_GROUP, true, {0, 0, 1}},
        {CPropertyManager::MOLECULE_SURFACE_GROUP | CPropertyManager::ON, true, {0, 0, 1}},
        {CPropertyManager::ON | CPropertyManager::VISIBLE, false, {}},
    };
    for (const Case& c : cases) {
        bool written = false;
        RGB got = ColorOf(cm, c.flags, CColorManager::SCHEME_CUSTOM, ubq.get(), &written);
        EXPECT_EQ(written, c.has) << std::hex << c.flags;
        if (c.has) ExpectRGB(got, c.rgb.r, c.rgb.g, c.rgb.b, 0);
    }
}

TEST_F(ColourManager, ValueColoursAndAtomValueSchemes) {
    float rgb[3] = {-1, -1, -1};
    EXPECT_EQ(cm.GetColorByValue(CColorManager::SCHEME_ELEMENT, 1.0f, rgb), 0);
    EXPECT_EQ(rgb[0], -1);
    // With borders -2 and 4 the scale is white at 0, full red at 4 and full blue at -2, each side
    // scaled by its own border: 2 is half of 4, giving (1, 0.5, 0.5), and -1 is half of -2, giving
    // (0.5, 0.5, 1).
    cm.SetValueBorders(-2, 4);
    struct Case { float v; RGB rgb; } cases[] = {
        {0, {1, 1, 1}}, {4, {1, 0, 0}}, {2, {1, 0.5f, 0.5f}}, {-2, {0, 0, 1}}, {-1, {0.5f, 0.5f, 1}}};
    for (const Case& c : cases)
        for (int scheme : {CColorManager::SCHEME_CHARGE, CColorManager::SCHEME_HIDROPHOBICITY}) {
            ASSERT_EQ(cm.GetColorByValue(scheme, c.v, rgb), 1);
            ExpectRGB({rgb[0], rgb[1], rgb[2]}, c.rgb.r, c.rgb.g, c.rgb.b);
        }
    // The atom value schemes use the same borders.
    CAtom* atom = Residue(1, "MET")->GetAtom(0);
    // Charge 2 and hydrophobicity -1 are the values traced above, so the atom schemes must match
    // the same colours.
    atom->m_charge = 2.0f;
    atom->m_hydrophobicity = -1.0f;
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_ATOM_CHARGE, atom), 1, 0.5f, 0.5f);
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_ATOM_HIDROPHOBICITY, atom), 0.5f, 0.5f, 1);
    // Before any border is set the scale is defined (a unit scale), and beyond it values clamp.
    CColorManager fresh;
    // A charge of 2 on the default scale gives full red, so it lies at or beyond the upper border
    // and is clamped there.
    ExpectRGB(ColorOf(fresh, 0, CColorManager::SCHEME_ATOM_CHARGE, atom), 1, 0, 0);
}

TEST_F(ColourManager, ElementColoursFeedTheChainAndMoleculeColours) {
    // A scene of three copies: chains 0-1 in the first, 2-3 in the second, 4-5 in the third.
    auto second = testtree::Load(testtree::TestFile("1ubq.pdb"));
    auto third = testtree::Load(testtree::TestFile("1ubq.pdb"));
    CVector_CNode scene;
    scene.Add(ubq.get());
    scene.Add(second.get());
    scene.Add(third.get());
    // The numbering above holds only if each copy has exactly two chains.
    ASSERT_EQ(ubq->CountChains(), 2);  // the protein chain and its waters
    cm.SetData(&scene);
    CAtom* carbon = nullptr;
    CResidue* met = Residue(1, "MET");
    for (int a = 0; a < met->CountAtoms() && !carbon; ++a)
        if (met->GetAtom(a)->m_element == 5) carbon = met->GetAtom(a);
    ASSERT_TRUE(carbon);
    CChain* fifth = third->GetChain(0);
    CAtom* fifthAtom = fifth->GetResidue(0)->GetAtom(0);
    const RGB grey = Bytes(144, 144, 144);
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_ELEMENT, carbon), grey.r, grey.g, grey.b, 0);
    // Traced: chain k takes element k + 1, so scene chain 4 takes element 5, the carbon grey, and
    // the carbon's own chain 0 takes element 1; molecule m takes element m + 6, so molecule 0
    // takes 6 and molecule 2 takes 8.
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_CHAIN, fifthAtom), grey.r, grey.g, grey.b, 0);
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_CHAIN, carbon), 216 / 255.f, 216 / 255.f, 1);  // HE
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_MOLECULE, carbon), 0, 0, 1);                   // N
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_MOLECULE, fifthAtom), 179 / 255.f, 1, 1);      // F

    float orange[3] = {1, 0.5f, 0};
    cm.SetColorByElement("C", orange);
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_ELEMENT, carbon), 1, 0.5f, 0, 0);
    // The chain colour follows the element table, so recolouring carbon also recolours scene chain
    // 4.
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_CHAIN, fifthAtom), 1, 0.5f, 0, 0);
    float rgb[3];
    ASSERT_EQ(cm.GetColorByElement("C", rgb), 1);
    EXPECT_EQ(rgb[1], 0.5f);
    // Unknown or lower-case symbols and null colours change nothing and give 0.
    cm.SetColorByElement("Fe", orange);
    cm.SetColorByElement("C", nullptr);
    EXPECT_EQ(cm.GetColorByElement("Fe", rgb), 0);
    EXPECT_EQ(cm.GetColorByElement("XX", rgb), 0);
    EXPECT_EQ(cm.GetColorByElement("C", nullptr), 0);
    EXPECT_EQ(cm.GetColorByElement("FE", rgb), 1);
    ExpectRGB({rgb[0], rgb[1], rgb[2]}, 128 / 255.f, 123 / 255.f, 198 / 255.f, 0);

    // The reset restores both the element colour and the chain colour read from it.
    cm.ResetDefaultElementColors();
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_ELEMENT, carbon), grey.r, grey.g, grey.b, 0);
    ExpectRGB(ColorOf(cm, 0, CColorManager::SCHEME_CHAIN, fifthAtom), grey.r, grey.g, grey.b, 0);

    // Without a molecule list: chains take element 0, molecules element 5.
    CColorManager bare;
    // With no list set, a chain takes element 0, white, and a molecule takes element 5, the carbon
    // grey.
    ExpectRGB(ColorOf(bare, 0, CColorManager::SCHEME_CHAIN, fifthAtom), 1, 1, 1, 0);
    ExpectRGB(ColorOf(bare, 0, CColorManager::SCHEME_MOLECULE, fifthAtom), grey.r, grey.g, grey.b, 0);
}

namespace {
// A molecule of `chains` one-residue chains (an alanine CA each), the way the reader links nodes.
std::unique_ptr<CMolecule> Chains(int chains) {
    // Nodes are linked both ways, each parent adding its child and each child told its parent,
    // before init; chain IDs restart at 'A' after 26.
    auto molecule = std::make_unique<CMolecule>();
    for (int c = 0; c < chains; ++c) {
        auto* chain = new CChain(static_cast<char>('A' + c % 26), 0);
        molecule->AddChain(chain);
        chain->SetMolecule(molecule.get());
        auto* residue = new CResidue(1, molecule->AddResidueName("ALA"));
        residue->m_resNo = CElementsManager::GetResNo("ALA");
        chain->AddResidue(residue);
        residue->SetChain(chain);
        auto* atom = new CAtom(c + 1, molecule->AddAtomName("CA"), 5, float(c), 0, 0, 0, 0);
        atom->SetResidue(residue);
        residue->AddAtomA(atom);
    }
    molecule->init();
    return molecule;
}

RGB ElementColor(int index) {
    CColorManager cm;
    // An atom of the given element index under the element scheme yields that table entry, the
    // expected colour for the chain and molecule numbers.
    CAtom atom(1, const_cast<char*>("X"), index, 0, 0, 0, 0, 0);
    float rgb[3];
    cm.GetColor(0, CColorManager::SCHEME_ELEMENT, &atom, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

RGB SchemeColor(CColorManager& cm, int scheme, CChain* chain) {
    // A chain's colour is asked through its first residue.
    return ColorOf(cm, 0, scheme, chain->GetResidue(0));
}
}  // namespace

TEST(ColourManagerScene, ChainAndMoleculeNumbersWrapAroundTheElementColours) {
    // One assembly of 110 chains: chain k takes element (k + 1) mod 104.
    auto big = Chains(110);
    CVector_CNode scene;
    scene.Add(big.get());
    CColorManager cm;
    cm.SetData(&scene);
    for (int k : {0, 102, 103, 104, 109}) {
        SCOPED_TRACE(k);
        RGB want = ElementColor((k + 1) % 104), got = SchemeColor(cm, CColorManager::SCHEME_CHAIN, big->GetChain(k));
        ExpectRGB(got, want.r, want.g, want.b, 0);
    }
    // An NMR-like scene of 100 one-chain molecules: molecule m takes element (m + 6) mod 104.
    std::vector<std::unique_ptr<CMolecule>> models;
    CVector_CNode nmr;
    for (int m = 0; m < 100; ++m) {
        models.push_back(Chains(1));
        nmr.Add(models.back().get());
    }
    cm.SetData(&nmr);
    // Molecule 98 wraps to element 0 and molecule 99 to element 1.
    for (int m : {0, 97, 98, 99}) {
        SCOPED_TRACE(m);
        RGB want = ElementColor((m + 6) % 104), got = SchemeColor(cm, CColorManager::SCHEME_MOLECULE, models[m]->GetChain(0));
        ExpectRGB(got, want.r, want.g, want.b, 0);
    }
}

TEST(ColourManagerScene, RememberedNumbersFollowTheSceneWhenItChanges) {
    auto first = Chains(3), second = Chains(2);
    // Only the pointer is set once; later calls must see the list's current contents without
    // another SetData.
    CVector_CNode scene;  // the application's list object: the same object, changing contents
    scene.Add(first.get());
    scene.Add(second.get());
    CColorManager cm;
    cm.SetData(&scene);
    CChain* chain = second->GetChain(1);
    const int chainScheme = CColorManager::SCHEME_CHAIN, molScheme = CColorManager::SCHEME_MOLECULE;
    // The second molecule's chain 1 is scene chain 4, element 5; its molecule, number 1, takes
    // element 7.
    RGB c = SchemeColor(cm, chainScheme, chain), want = ElementColor(3 + 1 + 1);
    ExpectRGB(c, want.r, want.g, want.b, 0);
    want = ElementColor(1 + 6);
    ExpectRGB(SchemeColor(cm, molScheme, chain), want.r, want.g, want.b, 0);

    // The first molecule leaves the scene: the same chain, asked again at once, is now chain 1 of
    // molecule 0.
    scene.RemoveElement(0);
    scene.Pack();
    want = ElementColor(1 + 1);
    ExpectRGB(SchemeColor(cm, chainScheme, chain), want.r, want.g, want.b, 0);
    want = ElementColor(0 + 6);
    ExpectRGB(SchemeColor(cm, molScheme, chain), want.r, want.g, want.b, 0);

    // A molecule with more chains comes in front, the scene keeping its size.
    auto front = Chains(5);
    scene.RemoveAllElements();
    scene.Add(front.get());
    scene.Add(second.get());
    want = ElementColor(5 + 1 + 1);
    ExpectRGB(SchemeColor(cm, chainScheme, chain), want.r, want.g, want.b, 0);
    want = ElementColor(1 + 6);
    ExpectRGB(SchemeColor(cm, molScheme, chain), want.r, want.g, want.b, 0);

    // The scene is cleared: the chain is in no molecule of the list any more.
    scene.RemoveAllElements();
    want = ElementColor(0);
    ExpectRGB(SchemeColor(cm, chainScheme, chain), want.r, want.g, want.b, 0);
    want = ElementColor(5);
    ExpectRGB(SchemeColor(cm, molScheme, chain), want.r, want.g, want.b, 0);
}
