// The blocks a molecule's atoms, residues, bonds and kept text are cut from: alignment and
// separation of what is taken, estimates mapped in huge pages and given back, and nodes built in the
// blocks ended by their owners like nodes built with new (the sanitizer build sees any leak).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "model/Atom.h"
#include "model/BlockArena.h"
#include "model/Bond.h"
#include "model/BondStore.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

TEST(BlockArena, TakesAlignedSeparateMemory) {
    struct Request {
        std::size_t bytes, align;
    } requests[] = {{1, 1}, {3, 1}, {8, 8}, {24, 8}, {5, 4}, {16, 16}, {5000, 8}, {1, 1}, {40, 16}, {3 * 4096, 8}, {7, 2}};
    CBlockArena arena;
    std::vector<unsigned char*> taken;
    std::size_t sum = 0;
    for (std::size_t i = 0; i < sizeof requests / sizeof requests[0]; ++i) {
        const Request& r = requests[i];
        auto* p = static_cast<unsigned char*>(arena.Take(r.bytes, r.align));
        ASSERT_NE(nullptr, p) << i;
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % r.align) << i;
        std::memset(p, static_cast<int>(i + 1), r.bytes);
        taken.push_back(p);
        sum += r.bytes;
    }
    // Nothing taken later wrote over anything taken before.
    for (std::size_t i = 0; i < taken.size(); ++i)
        for (std::size_t k = 0; k < requests[i].bytes; ++k)
            ASSERT_EQ(i + 1, taken[i][k]) << i << " at " << k;
    EXPECT_GE(arena.GetTakenBytes(), sum);
    EXPECT_GE(arena.GetReservedBytes(), arena.GetTakenBytes());
}

// Takes that fill a block to its last byte, then one more: every byte handed out lies in one of the
// arena's blocks, and no two takes share a byte.
TEST(BlockArena, ATakeAfterABlockIsFullStartsANewBlock) {
    const struct {
        const char* what;
        std::size_t expected;  // Expect before the takes, 0 for none
        std::vector<std::size_t> takes;
    } cases[] = {
        {"the first block of the growth (4 KB) in one take", 0, {4096, 1}},
        {"an estimated 8 KB block in one take", 8192, {8192, 1}},
        {"an estimated 8 KB block in two takes", 8192, {8000, 192, 1}},
        {"two blocks of the growth filled", 0, {4096, 8192, 1}},
    };
    for (const auto& c : cases) {
        CBlockArena arena;
        if (c.expected) arena.Expect(c.expected);
        std::vector<std::pair<unsigned char*, std::size_t>> taken;
        for (std::size_t bytes : c.takes) {
            auto* p = static_cast<unsigned char*>(arena.Take(bytes, 1));
            EXPECT_TRUE(arena.Owns(p)) << c.what << ": take of " << bytes;
            EXPECT_TRUE(arena.Owns(p + bytes - 1)) << c.what << ": take of " << bytes;
            taken.emplace_back(p, bytes);
        }
        for (std::size_t i = 0; i < taken.size(); ++i)
            for (std::size_t k = 0; k < i; ++k)
                EXPECT_TRUE(taken[i].first >= taken[k].first + taken[k].second ||
                            taken[k].first >= taken[i].first + taken[i].second)
                    << c.what << ": takes " << k << " and " << i << " overlap";
    }
}

TEST(BlockArena, EstimatesSizeTheNextBlock) {
    struct Row {
        std::size_t expected, reserved, mapped;  // the estimate; what the first Take reserves, and maps
    } rows[] = {
        {100000, 102400, 0},  // whole small pages (cut from a shared huge page, counted below)
        {900000, 901120, 0},  // from the heap
        {2 * kMB, 2 * kMB, 2 * kMB},
        {5 * kMB, 6 * kMB, 6 * kMB},  // whole huge pages of its own
    };
    for (const Row& row : rows) {
        const std::size_t before = CBlockArena::GetMappedBytes();
        {
            CBlockArena arena;
            arena.Expect(row.expected);
            arena.Take(1);
            EXPECT_EQ(row.reserved, arena.GetReservedBytes()) << row.expected;
            // A small block may start a shared page.
            EXPECT_GE(CBlockArena::GetMappedBytes(), before + row.mapped) << row.expected;
            EXPECT_LE(CBlockArena::GetMappedBytes(), before + row.mapped + 2 * kMB) << row.expected;
        }
        // The shared page being cut stays for the next blocks; the rest goes back.
        EXPECT_LE(CBlockArena::GetMappedBytes(), before + 2 * kMB) << row.expected;
    }
}

// The small blocks of many molecules share huge pages without overlapping, and the pages go back
// with their last blocks.
TEST(BlockArena, SmallBlocksShareHugePages) {
    const std::size_t before = CBlockArena::GetMappedBytes();
    const std::size_t blockSize = 300 * 1024;
    {
        std::vector<std::unique_ptr<CBlockArena>> arenas;
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 12; ++i) {
            arenas.push_back(std::make_unique<CBlockArena>());
            arenas.back()->Expect(blockSize);
            auto* block = static_cast<unsigned char*>(arenas.back()->Take(blockSize));
            std::memset(block, i + 1, blockSize);
            blocks.push_back(block);
        }
        for (int i = 0; i < 12; ++i)
            for (std::size_t k = 0; k < blockSize; k += 4096)
                ASSERT_EQ(i + 1, blocks[static_cast<std::size_t>(i)][k]) << i;
        // 3.6 MB of blocks: two pages, three when the page being cut was partly used already.
        EXPECT_LE(CBlockArena::GetMappedBytes(), before + 6 * kMB);
        // Every other molecule goes: no page is empty, none goes back.
        const std::size_t full = CBlockArena::GetMappedBytes();
        for (std::size_t i = 0; i < arenas.size(); i += 2) arenas[i].reset();
        EXPECT_EQ(full, CBlockArena::GetMappedBytes());
    }
    EXPECT_LE(CBlockArena::GetMappedBytes(), before + 2 * kMB);
}

TEST(BlockArena, TrimGivesBackWhatNothingWasTakenFrom) {
    const std::size_t before = CBlockArena::GetMappedBytes();
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    {
        CBlockArena arena;
        arena.Expect(7 * kMB);
        EXPECT_EQ(before + 8 * kMB, CBlockArena::GetMappedBytes());
        auto* first = static_cast<unsigned char*>(arena.Take(3 * kMB + 100));
        std::memset(first, 1, 3 * kMB + 100);
        arena.Trim();
        // What was taken stays to the end of its page, the half-filled huge page included; the
        // rest goes back.
        EXPECT_EQ(before + 3 * kMB + page, CBlockArena::GetMappedBytes());
        EXPECT_EQ(3 * kMB + page, arena.GetReservedBytes());
        // The rest of the last page is still there; beyond it a new block starts.
        auto* rest = static_cast<unsigned char*>(arena.Take(1000, 1));
        EXPECT_EQ(first + 3 * kMB + 100 + CBlockArena::kRedZone, rest);
        std::memset(rest, 2, 1000);
        auto* beyond = static_cast<unsigned char*>(arena.Take(page));
        std::memset(beyond, 3, page);
        EXPECT_EQ(1, first[3 * kMB + 99]);
        EXPECT_EQ(2, rest[0]);
        EXPECT_GT(arena.GetReservedBytes(), 3 * kMB + page);
    }
    EXPECT_EQ(before, CBlockArena::GetMappedBytes());
}

// Atoms and residues from the molecule's blocks beside ones built with new, in one tree: the
// owners end both kinds, so what their destructors free (a bond held by its atoms, value arrays,
// a bond list the atom grew) is freed, and the blocks go with the molecule.
TEST(BlockArena, NodesInBlocksEndedByTheirOwners) {
    static char ala[] = "ALA";
    auto molecule = std::make_unique<CMolecule>();
    auto* chain = new CChain('A', 0);
    molecule->AddChain(chain);
    chain->SetMolecule(molecule.get());
    CResidue* kept = molecule->NewResidue(1, ala);
    auto* loose = new CResidue(2, ala);
    EXPECT_TRUE(kept->m_inBlock);
    EXPECT_FALSE(loose->m_inBlock);
    for (CResidue* residue : {kept, loose}) {
        chain->AddResidue(residue);
        residue->SetChain(chain);
    }
    CAtom* a = molecule->NewAtom(1, molecule->AddAtomName("N"), 6, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    CAtom* b = new CAtom(2, molecule->AddAtomName("CA"), 5, 1.4f, 0.0f, 0.0f, 0.0f, 0);
    CAtom* c = molecule->NewAtom(3, molecule->AddAtomName("C"), 5, 2.8f, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_TRUE(a->m_inBlock);
    for (CAtom* atom : {a, b}) {
        atom->SetResidue(kept);
        kept->AddAtomA(atom);
    }
    c->SetResidue(loose);
    loose->AddAtomA(c);
    new CBond(a, b);                            // held by its atoms: the second to go deletes it
    molecule->GetBondStore()->NewBond(b, c);    // held by the molecule's blocks
    for (int i = 0; i < 6; ++i) {               // a grows a bond list of its own
        CAtom* o = molecule->NewAtom(10 + i, molecule->AddAtomName("O"), 7, 0.0f, 1.0f, 0.0f, 0.0f, 0);
        o->SetResidue(loose);
        loose->AddAtomA(o);
        new CBond(a, o);
    }
    ASSERT_NE(nullptr, a->CreateMaskedValues(1, 16));
    ASSERT_NE(nullptr, c->CreateMaskedValues(2, 16));
    EXPECT_EQ(2, kept->CountAtoms());
    EXPECT_EQ(7, a->CountBonds());
    EXPECT_EQ(2, b->CountBonds());
    molecule.reset();
}

// A molecule's text holds lines kept in its blocks and lines of the caller's (new char[]); taken out
// and given back, or replaced, each kind is freed its own way exactly once.
TEST(BlockArena, KeptAndGivenLinesFreedTheirOwnWay) {
    auto molecule = std::make_unique<CMolecule>();
    auto Given = [](const char* text) {
        char* line = new char[std::strlen(text) + 1];
        std::strcpy(line, text);
        return line;
    };
    auto* first = new CVector_char(2u);
    first->Add(molecule->KeepText("HEADER    PROTEIN", 17));
    first->Add(Given("REMARK   1"));
    molecule->ReplaceData(first);
    std::unique_ptr<CVector_char> taken(molecule->GetData());
    molecule->SetData(nullptr);
    ASSERT_EQ(2, taken->Size());
    EXPECT_STREQ("HEADER    PROTEIN", taken->Get(0));
    taken->Add(Given("END"));
    molecule->SetData(taken.release());
    auto* second = new CVector_char(1u);
    second->Add(molecule->KeepText("ATOM", 4));
    molecule->ReplaceData(second);  // the three lines before go, each its own way
    EXPECT_STREQ("ATOM", molecule->GetData()->Get(0));
    molecule.reset();
}

}  // namespace
