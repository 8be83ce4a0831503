// The model options rules on real entries: the statistics text, the atom names and elements with
// their ticks, the name buttons, hiding and showing after a cancel, and residue-number ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialogs/ModelOptionsRules.h"
#include "dialogs/ModelStatistics.h"
#include "model/Chain.h"
#include "tests/app/program_fixtures.h"

namespace {
using Rules = CModelOptionsRules;

bool Shown(const std::vector<CNameState>& states, const std::string& name) {
    for (const CNameState& s : states)
        if (s.name == name)
            return s.shown;
    ADD_FAILURE() << "no " << name;
    return false;
}

std::vector<std::string> Names(const std::vector<CNameState>& states) {
    std::vector<std::string> names;
    for (const CNameState& s : states)
        names.push_back(s.name);
    return names;
}

CChain* FindChain(CMolecule* m, char id, bool hetero) {
    for (int i = 0; i < m->CountChains(); ++i)
        if (m->GetChain(i)->m_id == id && (m->GetChain(i)->m_hetero != 0) == hetero)
            return m->GetChain(i);
    return nullptr;
}
} // namespace

TEST(ModelStatistics, CountsTheSceneAndTheChosenModel) {
    CLoadedMolecules loaded("1ubq.pdb");
    loaded.Add("133d.pdb");
    ASSERT_EQ(loaded.vector.Size(), 2);
    CMolecule* ubq = loaded.At(0);
    CMolecule* dna = loaded.At(1);
    CModelStatistics::CCounts u = CModelStatistics::Count(ubq);
    EXPECT_EQ(u.atoms, 660);  // 602 protein atoms and 58 waters
    EXPECT_EQ(u.visibleAtoms, 660);
    CModelStatistics::CCounts d = CModelStatistics::Count(dna);

    auto text = [&](int chains, int residues, int atoms, int visible, const CModelStatistics::CCounts& m) {
        return "Total: " + std::to_string(chains) + " chains, " + std::to_string(residues) + " residues, " +
               std::to_string(atoms) + " atoms\nTotal selected atoms: " + std::to_string(visible) +
               "\nModel total: " + std::to_string(m.chains) + " chains, " + std::to_string(m.residues) +
               " residues, " + std::to_string(m.atoms) + " atoms\nModel selected atoms: " +
               std::to_string(m.visibleAtoms) + "\n\t";
    };
    EXPECT_EQ(CModelStatistics::Text(&loaded.vector, ubq),
              text(u.chains + d.chains, u.residues + d.residues, 660 + d.atoms, 660 + d.visibleAtoms, u));

    // A removed name lowers the shown atoms at once; a model ticked off leaves the totals at once,
    // while the model line keeps describing the chosen model.
    Rules::ShowAtomName(ubq, "CA", false);
    dna->Hide();
    CModelStatistics::CCounts after = CModelStatistics::Count(ubq);
    EXPECT_EQ(after.visibleAtoms, 660 - 76);
    EXPECT_EQ(CModelStatistics::Text(&loaded.vector, dna),
              text(u.chains, u.residues, 660, 660 - 76, CModelStatistics::Count(dna)));
    // Ticked on again before Apply: counted again.
    dna->Show();
    EXPECT_EQ(CModelStatistics::CountShown(&loaded.vector).atoms, 660 + d.atoms);
    EXPECT_EQ(CModelStatistics::Text(nullptr, nullptr).rfind("Total: 0 chains", 0), 0u);
}

TEST(ModelOptionsRules, NamesButtonsAndCancelledRemovals) {
    CLoadedMolecules loaded("1ubq.pdb");
    CMolecule* ubq = loaded.At(0);
    std::vector<CNameState> names = Rules::AtomNames(ubq);
    std::vector<std::string> all = Names(names);
    std::vector<std::string> first(all.begin(), all.begin() + 5);
    EXPECT_EQ(first, (std::vector<std::string>{"N", "CA", "C", "O", "CB"}));
    EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](const CNameState& s) { return s.shown; }));
    EXPECT_EQ(Names(Rules::Elements(ubq)), (std::vector<std::string>{"N", "C", "O", "S"}));

    // The backbone button: every name outside CA, C, N, O goes (OXT of the last residue too).
    for (const CNameState& s : names)
        Rules::ShowAtomName(ubq, s.name.c_str(), Rules::IsInNameSet(Rules::BACKBONE, s.name));
    std::vector<CNameState> after = Rules::AtomNames(ubq);
    for (const CNameState& s : after)
        EXPECT_EQ(s.shown, s.name == "CA" || s.name == "C" || s.name == "N" || s.name == "O") << s.name;
    EXPECT_FALSE(Shown(after, "OXT"));
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 76 * 4 + 58);  // the waters' oxygens are named O
    EXPECT_FALSE(Shown(Rules::Elements(ubq), "C"));         // CB and the like are carbon
    EXPECT_TRUE(Shown(Rules::Elements(ubq), "N") == false); // side-chain nitrogens are gone too

    // A cancel shows the atoms again although the model still lists the names as removed; showing
    // and hiding a name then still work.
    ubq->CancelChanges();
    EXPECT_TRUE(ubq->IsAtomRemoved("CB"));
    EXPECT_TRUE(Shown(Rules::AtomNames(ubq), "CB"));
    Rules::ShowAtomName(ubq, "CB", false);
    EXPECT_FALSE(Shown(Rules::AtomNames(ubq), "CB"));
    Rules::ShowAtomName(ubq, "CB", true);
    EXPECT_TRUE(Shown(Rules::AtomNames(ubq), "CB"));
    ubq->ApplyChanges();
    EXPECT_EQ(ubq->GetVisibleAtomsCount(), 660);

    EXPECT_TRUE(Rules::IsInNameSet(Rules::CA_C_N, "N"));
    EXPECT_FALSE(Rules::IsInNameSet(Rules::CA_C_N, "O"));
    EXPECT_TRUE(Rules::IsInNameSet(Rules::CA_ONLY, "CA"));
    EXPECT_FALSE(Rules::IsInNameSet(Rules::CA_ONLY, "C"));
    EXPECT_FALSE(Rules::HasHiddenHydrogens(ubq));  // no hydrogens at all
}

TEST(ModelOptionsRules, HydrogensUntickTheirNames) {
    // 3al1 carries hydrogens with names such as H, HA, 2HB and 1HG.
    CLoadedMolecules loaded("3al1.pdb");
    CMolecule* m = loaded.At(0);
    ASSERT_TRUE(Shown(Rules::AtomNames(m), "HA"));
    EXPECT_FALSE(Rules::HasHiddenHydrogens(m));
    int all = m->GetVisibleAtomsCount();

    Rules::ShowElement(m, "H", false);
    std::vector<CNameState> names = Rules::AtomNames(m);
    for (const char* n : {"H", "HA", "2HB"})
        EXPECT_FALSE(Shown(names, n)) << n;
    EXPECT_TRUE(Shown(names, "CA"));
    EXPECT_TRUE(Rules::HasHiddenHydrogens(m));
    EXPECT_FALSE(Shown(Rules::Elements(m), "H"));
    int withoutH = m->GetVisibleAtomsCount();
    EXPECT_LT(withoutH, all);

    // One name shown again: its atoms come back, the element stays unticked as some hydrogens are hidden.
    Rules::ShowAtomName(m, "HA", true);
    EXPECT_TRUE(Shown(Rules::AtomNames(m), "HA"));
    EXPECT_FALSE(Shown(Rules::Elements(m), "H"));
    EXPECT_GT(m->GetVisibleAtomsCount(), withoutH);
    // The element ticked on shows every hydrogen, also after a cancelled removal.
    m->CancelChanges();
    EXPECT_TRUE(m->IsElementRemoved("H"));
    EXPECT_EQ(m->GetVisibleAtomsCount(), all);
    Rules::ShowElement(m, "H", false);
    EXPECT_EQ(m->GetVisibleAtomsCount(), withoutH);
    Rules::ShowElement(m, "H", true);
    EXPECT_EQ(m->GetVisibleAtomsCount(), all);
    EXPECT_FALSE(Rules::HasHiddenHydrogens(m));
}

TEST(ModelOptionsRules, ResidueRangesAreResidueNumbers) {
    // Chain B of 3al1 is numbered 201 to 212.
    CLoadedMolecules loaded("3al1.pdb");
    CMolecule* m = loaded.At(0);
    CChain* b = FindChain(m, 'B', false);
    ASSERT_NE(b, nullptr);
    int lowest = 0, highest = 0;
    ASSERT_TRUE(Rules::ChainNumberRange(b, &lowest, &highest));
    EXPECT_EQ(lowest, 201);
    EXPECT_EQ(highest, 212);
    EXPECT_EQ(Rules::RangeLine('B', lowest, highest), "B: Residue range from 201 to 212");

    const struct {
        int first, last;
        bool valid;
    } ranges[] = {{201, 212, true}, {203, 210, true}, {205, 205, true}, {0, 12, false},
                  {200, 212, false}, {201, 213, false}, {210, 203, false}};
    for (const auto& r : ranges)
        EXPECT_EQ(Rules::IsValidRange(r.first, r.last, lowest, highest), r.valid) << r.first << ".." << r.last;

    // The whole range keeps every residue; a narrower one hides the rest, and the shown range follows.
    int atoms = b->CountAtoms();
    m->TruncateChain("B", b->m_hetero, lowest, highest);
    m->ApplyChanges();
    int first = 0, last = 0;
    ASSERT_TRUE(Rules::ShownNumberRange(b, &first, &last));
    EXPECT_EQ(first * 1000 + last, 201 * 1000 + 212);
    EXPECT_EQ(b->m_visibleAtoms, atoms);
    m->TruncateChain("B", b->m_hetero, 203, 210);
    ASSERT_TRUE(Rules::ShownNumberRange(b, &first, &last));
    EXPECT_EQ(first * 1000 + last, 203 * 1000 + 210);
    EXPECT_LT(b->m_visibleAtoms, atoms);
}
