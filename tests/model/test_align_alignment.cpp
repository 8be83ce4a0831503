// A pairwise structure alignment bound to two chains: caption, working list and the residues it marks;
// runs are owned once, whatever the order of Init and destruction.
#include <gtest/gtest.h>

#include <sstream>

#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/PropertyManager.h"
#include "model/Residue.h"
#include "model/align/Alignment.h"

namespace {

// A molecule with one chain of n alanines.
std::unique_ptr<CMolecule> MakeMolecule(const char* id, char chainId, int n) {
    // Builds n residues numbered 1 to n, so each residue number is its ordinal plus one. All of
    // them share one static "ALA" buffer, and the chain is handed to the molecule only after it is
    // filled.
    auto molecule = std::make_unique<CMolecule>();
    molecule->SetID(id);
    auto* chain = new CChain(chainId, 0);
    chain->SetMolecule(molecule.get());
    static char ala[] = "ALA";
    for (int i = 0; i < n; ++i) {
        auto* residue = new CResidue(i + 1, ala);
        residue->SetChain(chain);
        chain->AddResidue(residue);
    }
    molecule->AddChain(chain);
    return molecule;
}

// Only the type, the two 1-based positions and the length are set. The run is left to the
// alignment it is added to, which the tests rely on to release it.
CAlignmentElement* MakeRun(int type, int position1, int position2, int length) {
    auto* run = new CAlignmentElement;
    run->m_type = type;
    run->m_position1 = position1;
    run->m_position2 = position2;
    run->m_length = length;
    return run;
}

int Flags(CChain* chain, int i) { return chain->GetResidue(i)->m_property->m_flags; }

} // namespace

TEST(Alignment, InitNamesAndMarksBothChains) {
    auto first = MakeMolecule("1ABC", 'A', 12);
    auto second = MakeMolecule("2XYZ", 'B', 12);
    CAlignment alignment;
    alignment.AddElement(MakeRun(CAlignmentElement::FLANK_ELEMENT, 1, 1, 2));
    alignment.AddElement(MakeRun(CAlignmentElement::BLOCK_ELEMENT, 5, 3, 3));
    alignment.AddElement(MakeRun(CAlignmentElement::GAP_FIRST_ELEMENT, 8, 6, 2));
    alignment.AddElement(MakeRun(CAlignmentElement::GAP_SECOND_ELEMENT, 8, 8, 3));
    alignment.AddElement(MakeRun(CAlignmentElement::BLOCK_ELEMENT, 11, 11, 4)); // runs past both chains
    alignment.m_pChain1 = first->GetChain(0);
    alignment.m_pChain2 = second->GetChain(0);
    for (int pass = 0; pass < 2; ++pass) { // a second Init gives the same result
        alignment.Init();
        EXPECT_EQ(alignment.m_caption, "1ABC_A vs. 2XYZ_B");
        EXPECT_EQ(alignment.m_vElements->Size(), 5);
        // 14 is the sum of the five run lengths, 2+3+2+3+4, counted in full even though the last
        // run passes the end of both twelve-residue chains.
        EXPECT_EQ(alignment.m_alignedLength, 14);
    }
    // Position p marks ordinal p-1. The block at 5/3 of length 3 marks first-chain residues 4 to 6
    // and second-chain residues 2 to 4. The first-gap run marks only the first chain (7, 8) and
    // the second-gap run only the second (7 to 9). The last block is clipped to 10 and 11, and the
    // flank marks nothing.
    const int block = CPropertyManager::ALIGNMENT_BLOCK, gap = CPropertyManager::ALIGNMENT_GAP;
    //                         residue: 0  1  2  3  4      5      6      7    8    9  10     11
    const int expected1[12] = {0, 0, 0, 0, block, block, block, gap, gap, 0, block, block};
    const int expected2[12] = {0, 0, block, block, block, 0, 0, gap, gap, gap, block, block};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Flags(alignment.m_pChain1, i), expected1[i]) << "first chain residue " << i;
        EXPECT_EQ(Flags(alignment.m_pChain2, i), expected2[i]) << "second chain residue " << i;
    }
    // Init sets the indices to position minus one: 5 gives 4 and 3 gives 2.
    EXPECT_EQ(alignment.m_vElements->Get(1)->m_index1, 4);
    EXPECT_EQ(alignment.m_vElements->Get(1)->m_index2, 2);

    std::ostringstream out;
    alignment.Print(out);
    const std::string text = out.str();
    // One line per run of the working list; for the flank the sequence fields show its indices, 1
    // minus 1 = 0.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Alignment element[type = FLANK_ELEMENT, alignment positions: 0/0, "
                                                 "1st seq: 0, 2st seq: 0, length: 2]");

    alignment.InitIndicies(); // by residue number: residue numbers here are ordinal + 1
    EXPECT_EQ(alignment.m_vElements->Get(1)->m_index1, 4);
    // The clipped last run still resolves: residue number 11 is ordinal 10 in both chains.
    EXPECT_EQ(alignment.m_vElements->Get(4)->m_index2, 10);
    EXPECT_EQ(alignment.m_vElements->Get(4)->m_index1, 10);
}

TEST(Alignment, InitWithOneChainLeavesAnEmptyWorkingList) {
    auto first = MakeMolecule("1ABC", 'A', 4);
    CAlignment alignment;
    alignment.AddElement(MakeRun(CAlignmentElement::BLOCK_ELEMENT, 1, 1, 2));
    alignment.m_pChain1 = first->GetChain(0);
    alignment.Init();
    // AddElement fills both lists, as the next test shows; Init with no second chain empties the
    // working list while the loaded list keeps the run.
    EXPECT_EQ(alignment.m_vElements->Size(), 0);
    EXPECT_EQ(alignment.m_vLoadedElements->Size(), 1);
    EXPECT_EQ(alignment.m_alignedLength, 0);
    EXPECT_TRUE(alignment.m_caption.empty());
    EXPECT_EQ(Flags(alignment.m_pChain1, 0), 0);
    // The run is still released with the alignment (checked by the sanitizer build).
}

TEST(Alignment, EachRunIsOwnedOnce) {
    CAlignment alignment;
    CAlignmentElement* run = MakeRun(CAlignmentElement::BLOCK_ELEMENT, 1, 1, 2);
    alignment.AddElement(run);
    alignment.AddElement(run); // a second add of the same run is ignored
    // A null run is dropped as well, so both lists end with the single run.
    alignment.AddElement(static_cast<CAlignmentElement*>(nullptr));
    EXPECT_EQ(alignment.m_vLoadedElements->Size(), 1);
    EXPECT_EQ(alignment.m_vElements->Size(), 1);
}
