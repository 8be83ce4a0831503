// The alignment store against a chain of the scene: strict and lenient conformity, the residue index
// of every cell, and the insert, delete and aligned marks written into the chain's residues.
#include <gtest/gtest.h>

#include <memory>

#include "model/Chain.h"
#include "model/PropertyManager.h"
#include "model/Residue.h"
#include "test_align_util.h"

namespace {

// A chain built from three-letter residue names.
std::unique_ptr<CChain> MakeChain(const std::vector<const char*>& names) {
    auto chain = std::make_unique<CChain>('A', 0);
    int number = 1;
    for (const char* name : names) {
        auto* residue = new CResidue(number++, const_cast<char*>(name));
        residue->SetChain(chain.get());
        chain->AddResidue(residue);
    }
    return chain;
}

std::unique_ptr<CChain> ChainOf(const std::string& letters) {
    std::vector<const char*> names;
    for (char letter : letters) {
        switch (letter) {
        case 'A': names.push_back("ALA"); break;
        case 'C': names.push_back("CYS"); break;
        case 'G': names.push_back("GLY"); break;
        case 'K': names.push_back("LYS"); break;
        case 'L': names.push_back("LEU"); break;
        case 'M': names.push_back("MET"); break;
        case 'T': names.push_back("THR"); break;
        case 'W': names.push_back("TRP"); break;
        default: names.push_back("HOH"); break;
        }
    }
    return MakeChain(names);
}

int Flags(const CChain& chain, int i) { return chain.GetResidue(i)->m_property->m_flags; }

} // namespace

TEST(AlignmentConformity, StrictAndLenientMatches) {
    struct {
        const char* chain;
        const char* row;
        bool strict, lenient;
        int start;               // conformity start after the lenient check
        std::vector<int> indices; // residue index of each column after the lenient check (-1 for a gap)
    } const cases[] = {
        {"ACG", "A-CG", true, true, 0, {0, -1, 1, 2}},
        {"ACGT", "CG", false, true, 1, {1, 2}},
        {"ACGT", "AC", false, true, 0, {0, 1}},
        {"MKKL", "KL", false, true, 2, {2, 3}},   // a true stretch after a partial match
        {"KKKL", "-KKL", false, true, 1, {-1, 1, 2, 3}},
        {"AC", "ac", false, false, 0, {}},        // case matters
        {"AC", "AG", false, false, 0, {}},
        {"AC", "ACG", false, false, 0, {}},      // longer than the chain
        {"A?C", "AXC", true, true, 0, {0, 1, 2}}, // a residue that is no amino acid reads as X
    };
    for (const auto& c : cases) {
        auto chain = ChainOf(c.chain);
        for (bool lenient : {false, true}) {
            CAlignmentStore store;
            FillStore(store, {c.row, "ZZZZ"});
            store.SetChain(chain.get());
            EXPECT_EQ(store.CheckConformity(0, lenient), lenient ? c.lenient : c.strict)
                << c.chain << " / " << c.row << (lenient ? " lenient" : " strict");
            if (!lenient || !c.lenient) continue;
            EXPECT_EQ(store.GetCheckedRow(), 0);
            EXPECT_EQ(store.GetConformityStart(), c.start) << c.chain << " / " << c.row;
            EXPECT_EQ(store.GetMatchedCount(), static_cast<int>(c.indices.size()) -
                                                   static_cast<int>(std::count(c.indices.begin(), c.indices.end(), -1)));
            for (size_t col = 0; col < c.indices.size(); ++col)
                EXPECT_EQ(store.Alignment2ChainIndex(static_cast<int>(col)), c.indices[col])
                    << c.chain << " / " << c.row << " column " << col;
        }
    }
}

TEST(AlignmentConformity, RefusesRowsItDoesNotHave) {
    auto chain = ChainOf("AC");
    CAlignmentStore store;
    FillStore(store, {"AC"});
    EXPECT_EQ(store.CheckConformity(0, false), 0); // no chain yet
    store.SetChain(chain.get());
    EXPECT_EQ(store.CheckConformity(1, true), 0);  // a read that gave one row where two are needed
    EXPECT_EQ(store.CheckConformity(-1, true), 0);
    EXPECT_EQ(store.CheckConformity(true), 0);     // the conformity row is -1 at first
    store.SetConformity(0);
    int row = -1;
    store.GetConformity(row);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(store.CheckConformity(false), 1);
    EXPECT_EQ(store.Alignment2ChainIndex(2), -1);
    EXPECT_EQ(store.Alignment2ChainIndex(-1), -1);

    CAlignmentStore unchecked;
    FillStore(unchecked, {"AC"});
    EXPECT_EQ(unchecked.Alignment2ChainIndex(0), -1);
}

// Row 0 of the editor's store is the other sequence, row 1 the one matched against the chain.
TEST(AlignmentConformity, ResidueMarksFollowTheEditedAlignment) {
    auto chain = ChainOf("MKKLACG");
    CAlignmentStore store;
    FillStore(store, {"AC-L-CG", "KL-AC-G"});
    store.SetChain(chain.get());
    ASSERT_EQ(store.CheckConformity(1, true), 1); // KLACG = residues 2..6
    EXPECT_EQ(store.GetConformityStart(), 2);
    // Stale marks from an earlier edit are cleared first.
    chain->GetResidue(6)->m_property->m_flags |= CPropertyManager::ALIGNMENT_DELETE | CPropertyManager::ALIGNMENT_INSERT;
    store.UpdateSymbolsProperties(CPropertyManager::ALIGNED);

    const int insert = CPropertyManager::ALIGNMENT_INSERT, del = CPropertyManager::ALIGNMENT_DELETE;
    const int aligned = CPropertyManager::ALIGNED;
    EXPECT_EQ(Flags(*chain, 0), 0);
    EXPECT_EQ(Flags(*chain, 1), 0);
    EXPECT_EQ(Flags(*chain, 2), aligned);                // K, column 0
    EXPECT_EQ(Flags(*chain, 3), aligned | insert);       // L, column 1, gap to its right
    EXPECT_EQ(Flags(*chain, 4), aligned | insert);       // A, column 3, gap to its left
    EXPECT_EQ(Flags(*chain, 5), aligned | insert | del); // C, column 4: gap to its right, row 0 gap above
    EXPECT_EQ(Flags(*chain, 6), aligned | insert);       // G, column 6: gap to its left

    EXPECT_EQ(store.GetSymbolPropertyMask(0, 0), 0);
    EXPECT_EQ(store.GetSymbolPropertyMask(3, 1), insert);
    EXPECT_EQ(store.GetSymbolPropertyMask(4, 1), insert | del);
}

// The pending-show bit of the two-phase hiding and the insert mark must be different bits: marking
// the residues next to gaps must not make hidden residues reappear.
TEST(AlignmentConformity, InsertMarkLeavesThePendingShowBitAlone) {
    static_assert(CPropertyManager::ALIGNMENT_INSERT != CPropertyManager::TEMP_RESTORED);
    auto chain = ChainOf("ACG");
    CAlignmentStore store;
    FillStore(store, {"ACG", "A-CG"});
    store.SetChain(chain.get());
    ASSERT_EQ(store.CheckConformity(1, false), 1);
    chain->GetResidue(1)->m_property->m_flags |= CPropertyManager::TEMP_RESTORED;
    store.UpdateSymbolsProperties(0);
    EXPECT_EQ(Flags(*chain, 0) & CPropertyManager::TEMP_RESTORED, 0);
    EXPECT_NE(Flags(*chain, 0) & CPropertyManager::ALIGNMENT_INSERT, 0);
    EXPECT_NE(Flags(*chain, 1) & CPropertyManager::TEMP_RESTORED, 0);
}
