// Molecules, chains, residues, atoms and bonds built from real entries: totals, display groups,
// interned names, removal from view with its visible-atom counts, texts and bonds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "TreeFromPdb.h"
#include "model/Bond.h"
#include "model/CAAtom.h"

namespace {

using PM = CPropertyManager;

// Visits atoms chain by chain, then residue by residue, in index order, and passes the owning
// chain and residue along so a callback can check the flags of an atom's ancestors as well.
template <class F>
void ForEachAtom(CMolecule* m, F f) {
    for (int c = 0; c < m->CountChains(); ++c)
        for (int r = 0; r < m->GetChain(c)->CountResidues(); ++r)
            for (int a = 0; a < m->GetChain(c)->GetResidue(r)->CountAtoms(); ++a)
                f(m->GetChain(c), m->GetChain(c)->GetResidue(r), m->GetChain(c)->GetResidue(r)->GetAtom(a));
}

// 1ubq loads as two chains that share the identifier 'A' and differ only in the heterogen mask.
// One is the protein, with 76 residues and 602 atoms; the other is water, with 58 residues holding
// the remaining 660 - 602 = 58 atoms.
TEST(Molecule, TotalsBoxAndGroupsOfUbiquitin) {
    auto m = testtree::Load(testtree::TestFile("1ubq.pdb"));
    ASSERT_TRUE(m);
    ASSERT_EQ(2, m->CountChains());
    CChain* protein = m->GetChain('A', 0);
    CChain* water = m->GetChain('A', CNode::HETEROGEN_MASK);
    ASSERT_TRUE(protein && water);
    EXPECT_EQ(660, m->CountAtoms());
    EXPECT_EQ(602, protein->CountAtoms());
    // CountResidues includes the 58 heterogen water residues, while CountAminos counts only the 76
    // amino acids.
    EXPECT_EQ(76 + 58, m->CountResidues());
    EXPECT_EQ(76, m->CountAminos());
    // Nothing is hidden right after loading, so all 660 atoms are visible; m_maxChainAtoms equals
    // the atom count of the largest chain, the protein.
    EXPECT_EQ(660, m->GetVisibleAtomsCount());
    EXPECT_EQ(602, m->m_maxChainAtoms);
    EXPECT_EQ(76, protein->CountCAAtoms());
    // Index 75 is the last amino acid, and its CA entry points at that residue's own CA and O
    // atoms; indices -1 and 76 fall outside 0..75 and give null.
    EXPECT_EQ(protein->GetAmino(75)->m_caAtom, protein->GetCAAtom(75)->m_ca);
    EXPECT_EQ(protein->GetAmino(75)->GetAtom("O"), protein->GetCAAtom(75)->m_o);
    EXPECT_EQ(nullptr, protein->GetAmino(-1));
    EXPECT_EQ(nullptr, protein->GetCAAtom(76));
    // The protein chain has the protein-structure group, but its residues carry that bit only in
    // their flags and keep group 0; the water chain gets no group at all.
    EXPECT_EQ(PM::PROTEIN_STRUCTURE_GROUP, protein->m_property->m_group);
    EXPECT_NE(0, protein->GetResidue(0)->m_property->m_flags & PM::PROTEIN_STRUCTURE_GROUP);
    EXPECT_EQ(0, protein->GetResidue(0)->m_property->m_group);
    EXPECT_EQ(0, water->m_property->m_group);
    EXPECT_EQ(0, water->CountAminos());
    EXPECT_EQ('m', protein->GetResidue(0)->m_code);

    // The box encloses every atom sphere and is the tightest one that does.
    float minX = 1e9f, maxX = -1e9f;
    // Each atom reaches out by its radius on both sides along x, so the smallest x - r and the
    // largest x + r must match the stored bounds, with the centre halfway between them.
    ForEachAtom(m.get(), [&](CChain*, CResidue*, CAtom* a) {
        minX = std::min(minX, a->m_x - a->GetRadius());
        maxX = std::max(maxX, a->m_x + a->GetRadius());
    });
    EXPECT_FLOAT_EQ(minX, m->m_minX);
    EXPECT_FLOAT_EQ(maxX, m->m_maxX);
    EXPECT_FLOAT_EQ((minX + maxX) / 2, m->m_center.x);

    // CA belongs to the trace, partial and complete backbone levels, N to partial and complete,
    // and O to complete only; the methionine's SD counts as side chain.
    CResidue* met = protein->GetResidue(0);
    struct Case {
        const char* name;
        int group;
    } cases[] = {
        {"CA", PM::PROTEIN_BACKBONE_GROUP | PM::PROTEIN_BACKBONE_COMPLETE | PM::PROTEIN_BACKBONE_PARTIAL |
                   PM::PROTEIN_BACKBONE_TRACE},
        {"N", PM::PROTEIN_BACKBONE_GROUP | PM::PROTEIN_BACKBONE_COMPLETE | PM::PROTEIN_BACKBONE_PARTIAL},
        {"O", PM::PROTEIN_BACKBONE_GROUP | PM::PROTEIN_BACKBONE_COMPLETE},
        {"SD", PM::PROTEIN_SIDECHAIN_GROUP},
    };
    // An atom's group must equal the expected mask exactly, and its flags must contain every one
    // of those bits too.
    for (const Case& c : cases) {
        CAtom* atom = met->GetAtom(c.name);
        ASSERT_TRUE(atom) << c.name;
        EXPECT_EQ(c.group, atom->m_property->m_group) << c.name;
        EXPECT_EQ(c.group, atom->m_property->m_flags & c.group) << c.name;
    }
    EXPECT_EQ(met->GetAtom("CA"), met->m_caAtom);
    // The single atom of the first water residue carries the solvent group.
    EXPECT_EQ(PM::SOLVENT_GROUP, water->GetResidue(0)->GetAtom(0)->m_property->m_group);
}

// The DNA entry uses current nucleotide names (DC, primed sugar atoms, OP1 and OP2), and these
// must still map to the nucleotide backbone and base groups.
TEST(Molecule, CurrentNucleotideNamesOfDna) {
    auto m = testtree::Load(testtree::TestFile("133d.pdb"));
    ASSERT_TRUE(m);
    CResidue* dc = m->GetChain('A', 0)->GetResidue(0);
    ASSERT_STREQ("DC", dc->m_name);
    EXPECT_EQ(1, dc->IsNucleo());
    // Residue numbers come from the file, so the first residue of chain A is number 25, not 0 or
    // 1.
    EXPECT_EQ(25, dc->m_resNo);
    for (const char* name : {"O5'", "C5'", "C4'", "O4'", "C1'"})
        EXPECT_EQ(PM::NUCLEOTIDE_BACKBONE_GROUP, dc->GetAtom(name)->m_property->m_group) << name;
    for (const char* name : {"N1", "C2", "O2"})
        EXPECT_EQ(PM::NUCLEOTIDE_BASE_GROUP, dc->GetAtom(name)->m_property->m_group) << name;
    // Counts the phosphate oxygens over all nucleotides; requiring at least one keeps the check
    // inside the loop from passing with nothing tested.
    int phosphates = 0;
    ForEachAtom(m.get(), [&](CChain*, CResidue* r, CAtom* a) {
        if (r->IsNucleo() && (std::strcmp(a->m_name, "OP1") == 0 || std::strcmp(a->m_name, "OP2") == 0)) {
            EXPECT_EQ(PM::NUCLEOTIDE_BACKBONE_GROUP, a->m_property->m_group);
            ++phosphates;
        }
    });
    EXPECT_GT(phosphates, 0);
}

// Interning hands back the same pointer for the same text. Atom and residue names live in separate
// tables, and null text gives null without adding an entry.
TEST(Molecule, InterningAndTexts) {
    CMolecule m;
    char* ca = m.AddAtomName("CA");
    EXPECT_EQ(ca, m.AddAtomName("CA"));
    EXPECT_NE(ca, m.AddResidueName("CA"));  // tables are separate
    // Two requests for "CA" leave a single stored atom name.
    EXPECT_EQ(1, m.m_atomNames->Size());
    EXPECT_EQ(nullptr, m.AddAtomName(nullptr));

    // Without an ID the selection text is just "Molecule"; with one, the ID follows after a space.
    // A null ID reads back as null.
    EXPECT_EQ("Molecule", m.GetSelectionInfo());
    m.SetID(nullptr);
    EXPECT_EQ(nullptr, m.GetID());
    m.SetID("1UBQ");
    EXPECT_EQ("Molecule 1UBQ", m.GetSelectionInfo());
    // A long ID is cut at the pinned length, never written past it.
    std::string longId(500, 'x');
    m.SetID(longId.c_str());
    // GetID keeps all 500 characters; only the selection text is cut, to 199 characters.
    EXPECT_EQ(std::string(500, 'x'), m.GetID());
    EXPECT_EQ(199u, m.GetSelectionInfo().size());

    static char ala[] = "ALA";
    // A heterogen chain is labelled plain "Chain" and any other chain "AminoAcid chain"; a
    // residue's name and number are joined with no space.
    CChain chainA('A', 0), hetA('A', CNode::HETEROGEN_MASK);
    CResidue residue(12, ala);
    CAtom atom(1, ca, 5, 0, 0, 0, 0, 0);
    EXPECT_EQ("AminoAcid chain A", chainA.GetSelectionInfo());
    EXPECT_EQ("Chain A", hetA.GetSelectionInfo());
    EXPECT_EQ("Residue ALA12", residue.GetSelectionInfo());
    EXPECT_EQ("Atom CA", atom.GetSelectionInfo());
    // A 300-character residue name runs into the same 199-character cap on the selection text.
    std::string longName(300, 'N');
    CResidue longResidue(1, longName.data());
    EXPECT_EQ(199u, longResidue.GetSelectionInfo().size());
}

// The brute-force count: atoms that stay shown, with their residue and chain, once the pending
// marks settle.
int ShownAtoms(CMolecule* m, bool settledOnly) {
    int n = 0;
    // With settledOnly set, only the HIDDEN bit decides; otherwise IsHiddenAfterApply predicts the
    // state once the pending temporary marks are applied.
    auto hidden = [&](CNode* node) {
        int f = node->m_property->m_flags;
        if (settledOnly)
            return (f & PM::HIDDEN) != 0;
        return node->IsHiddenAfterApply() != 0;
    };
    // An atom counts only when it, its residue and its chain all stay shown.
    ForEachAtom(m, [&](CChain* c, CResidue* r, CAtom* a) { n += (!hidden(c) && !hidden(r) && !hidden(a)) ? 1 : 0; });
    return n;
}

// A seeded random walk of 2000 removals, restorations, truncations, hides, applies and cancels.
// After every step it checks that the maintained visible count equals the brute-force count.
TEST(Molecule, VisibleCountsNeverDrift) {
    auto m = testtree::Load(testtree::TestFile("1ubq.pdb"));
    // The fixed seed 7 makes a reported step number reproducible.
    std::mt19937 random(7);
    // "XX", "H", "B" and "AB" match nothing in ubiquitin, so some operations must leave the counts
    // unchanged.
    const char* names[] = {"CA", "N", "O", "CB", "XX"};
    const char* symbols[] = {"C", "O", "N", "S", "H"};
    const char* chains[] = {"A", "B", "AB"};
    int settled = m->GetVisibleAtomsCount();
    for (int step = 0; step < 2000; ++step) {
        // Half of the chain operations target the heterogen water chain.
        int hetero = random() % 2 ? CNode::HETEROGEN_MASK : 0;
        switch (random() % 10) {
        case 0: m->RemoveChain(chains[random() % 3], hetero); break;
        case 1: m->RestoreChain(chains[random() % 3], hetero); break;
        case 2: m->RemoveAtom(names[random() % 5]); break;
        case 3: m->RestoreAtom(names[random() % 5]); break;
        case 4: m->RemoveAtomByElement(symbols[random() % 5]); break;
        case 5: m->RestoreAtomByElement(symbols[random() % 5]); break;
        // The start is drawn from 0..39 and the end from 30..79, so some ranges come out empty or
        // reversed.
        case 6: m->TruncateChain("A", 0, static_cast<int>(random() % 40), static_cast<int>(30 + random() % 50)); break;
        // Apply records the settled count that any later cancel must return to.
        case 7:
            m->ApplyChanges();
            settled = m->GetVisibleAtomsCount();
            break;
        // Cancel drops the pending marks, so the count must fall back to the last settled value.
        case 8:
            m->CancelChanges();
            ASSERT_EQ(settled, m->GetVisibleAtomsCount()) << "step " << step;
            break;
        // Hides one of the 76 protein residues directly, then recounts.
        default: m->GetChain(0)->GetResidue(static_cast<int>(random() % 76))->Hide(); m->RecountVisibleAtoms(); break;
        }
        ASSERT_EQ(ShownAtoms(m.get(), false), m->GetVisibleAtomsCount()) << "step " << step;
    }
    // After a final cancel no marks are pending, so only the settled HIDDEN bits decide the count.
    m->CancelChanges();
    EXPECT_EQ(ShownAtoms(m.get(), true), m->GetVisibleAtomsCount());
}

TEST(Molecule, RemovalTables) {
    auto m = testtree::Load(testtree::TestFile("1ubq.pdb"));
    CChain* protein = m->GetChain('A', 0);
    int all = m->CountAtoms();

    // A name that is no chain and hetero value 1 both match nothing here, so every atom stays
    // visible.
    m->RemoveChain("AB", 0);
    m->RemoveChain("A", 1);
    EXPECT_EQ(all, m->GetVisibleAtomsCount());
    // Removing the protein twice subtracts its 602 atoms only once.
    m->RemoveChain("A", 0);
    m->RemoveChain("A", 0);
    EXPECT_EQ(all - 602, m->GetVisibleAtomsCount());
    EXPECT_TRUE(m->IsChainRemoved("A", 0));
    m->ApplyChanges();
    // Settled hidden: restoring twice and removing again leaves the chain's atoms out once.
    m->RestoreChain("A", 0);
    m->RestoreChain("A", 0);
    EXPECT_EQ(all, m->GetVisibleAtomsCount());
    m->RemoveChain("A", 0);
    EXPECT_EQ(all - 602, m->GetVisibleAtomsCount());
    m->RestoreChain("A", 0);
    // After a restore and an apply, the chain is gone from the removal table.
    m->ApplyChanges();
    EXPECT_FALSE(m->IsChainRemoved("A", 0));

    // Removing "CA" hides one atom in each of the 76 amino acids.
    m->RemoveAtom("CA");
    EXPECT_EQ(all - 76, m->GetVisibleAtomsCount());
    EXPECT_TRUE(m->IsAtomRemoved("CA"));
    m->RestoreAtom("CA");
    EXPECT_FALSE(m->IsAtomRemoved("CA"));
    EXPECT_EQ(all, m->GetVisibleAtomsCount());
    // RestoreAtom leaves "CA" as the last entry of the interned atom names.
    EXPECT_STREQ("CA", m->m_atomNames->Get(m->m_atomNames->Size() - 1));
    m->ApplyChanges();
    EXPECT_EQ(0, protein->GetResidue(0)->GetAtom("CA")->IsHidden());

    m->RemoveAtom("CA");
    m->CancelChanges();
    EXPECT_TRUE(m->IsAtomRemoved("CA"));  // the tables keep what the removal did
    EXPECT_EQ(0, protein->GetResidue(0)->GetAtom("CA")->IsHidden());
    EXPECT_EQ(all, m->GetVisibleAtomsCount());
    // Clears the table entry that the cancelled removal left behind.
    m->RestoreAtom("CA");

    // Residue-level removal compares the interned pointer, not the text.
    char text[] = "CA";
    protein->GetResidue(0)->RemoveAtom(text);
    EXPECT_EQ(0, protein->GetResidue(0)->GetAtom("CA")->IsHidden());

    m->RemoveAtomByElement("H");  // no hydrogens: nothing
    EXPECT_FALSE(m->IsElementRemoved("H"));
    m->RemoveAtomByElement("S");
    EXPECT_TRUE(m->IsElementRemoved("S"));
    m->RestoreAtomByElement("S");
    EXPECT_FALSE(m->IsElementRemoved("S"));
    // Removing again after a restore marks the element as removed once more.
    m->RemoveAtomByElement("S");
    EXPECT_TRUE(m->IsElementRemoved("S"));
    EXPECT_EQ(all - 1, m->GetVisibleAtomsCount());  // ubiquitin has one methionine SD, no cysteine
    m->ApplyChanges();

    // The range is by residue number: numbers 5 to 7 get a pending restore and every other residue
    // a pending hide, and neither is settled yet.
    protein->Truncate(5, 7);
    for (int i = 0; i < protein->CountResidues(); ++i) {
        CResidue* r = protein->GetResidue(i);
        int bits = r->m_property->m_flags & (PM::TEMP_HIDDEN | PM::TEMP_RESTORED);
        EXPECT_EQ(r->m_number >= 5 && r->m_number <= 7 ? PM::TEMP_RESTORED : PM::TEMP_HIDDEN, bits);
    }
    // Numbers 5..7 sit at indices 4..6, so the chain's visible count must equal the sum over those
    // three residues.
    int expected = 0;
    for (int i = 4; i < 7; ++i)
        expected += protein->GetResidue(i)->GetVisibleAtomCount();
    EXPECT_EQ(expected, protein->GetVisibleAtomCount());
}

// Constructing a CBond registers it with both of its atoms, so two bonds make four registrations
// in the molecule's count.
TEST(Molecule, BondsAreRegisteredOnceAndFreedOnce) {
    auto m = testtree::Load(testtree::TestFile("1ubq.pdb"), 30);
    CResidue* met = m->GetChain(0)->GetResidue(0);
    CAtom* n = met->GetAtom("N");
    CAtom* ca = met->GetAtom("CA");
    CAtom* c = met->GetAtom("C");
    new CBond(n, ca);
    new CBond(ca, c);
    EXPECT_EQ(4, m->CountBonds());  // each registration counts
    // This bond repeats the N–CA pair in the other order, and both atoms refuse it with 0. That
    // matters because the unique_ptr owns it; a list entry would free it a second time.
    auto twice = std::make_unique<CBond>();
    twice->m_atom1 = ca;
    twice->m_atom2 = n;
    EXPECT_EQ(0, n->AddBond(twice.get()));
    EXPECT_EQ(0, ca->AddBond(twice.get()));
    EXPECT_EQ(4, m->CountBonds());
    EXPECT_EQ(2, ca->CountBonds());
    // clone yields a copy of type 0 that no atom lists, so CA still holds just its two bonds.
    std::unique_ptr<CBond> copy(ca->GetBond(0)->clone());
    EXPECT_EQ(0, copy->m_type);
    EXPECT_EQ(2, ca->CountBonds());
    // Takes the CA–C bond before C's list is cleared so that it can be put back afterwards.
    CBond* shared = c->GetBond(0);
    c->ClearBonds();
    EXPECT_EQ(0, c->CountBonds());
    EXPECT_EQ(1, c->AddBond(shared));  // back on both atoms, so that it is freed once
    met->GetAtom("O")->ClearBonds();   // no list yet: nothing happens
    // Deleting the molecule deletes each shared bond once (the sanitizer build checks).
    m.reset();
}

// A hand-built ALA residue with N, CA, C and CB but no O.
TEST(Molecule, ResidueWithoutOxygenIsNoAminoAcid) {
    auto m = std::make_unique<CMolecule>();
    // Every link is made in both directions, parent adding the child and child pointing to the
    // parent, before init runs.
    auto* chain = new CChain('A', 0);
    m->AddChain(chain);
    chain->SetMolecule(m.get());
    auto* residue = new CResidue(1, m->AddResidueName("ALA"));
    chain->AddResidue(residue);
    residue->SetChain(chain);
    for (const char* name : {"N", "CA", "C", "CB"}) {
        auto* atom = new CAtom(1, m->AddAtomName(name), 5, 0, 0, 0, 0, 0);
        atom->SetResidue(residue);
        residue->AddAtomA(atom);
    }
    // Lacking O, the residue gets no amino status, and the chain counts no aminos, no CA entries
    // and no group. CB still counts as side chain, and the CA pointer is still set.
    m->init();
    EXPECT_EQ(0, residue->IsAmino());
    EXPECT_EQ(0, chain->CountAminos());
    EXPECT_EQ(0, chain->CountCAAtoms());
    EXPECT_EQ(PM::PROTEIN_SIDECHAIN_GROUP, residue->GetAtom("CB")->m_property->m_group);
    EXPECT_EQ(residue->GetAtom("CA"), residue->m_caAtom);
    EXPECT_EQ(0, chain->m_property->m_group);
}

} // namespace
