// Every real entry of the test data loads; counts are checked against an independent reader
// (gemmi 0.5.7: atoms, residues and chain/kind pairs of the first model) and bonds against PyMOL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Residue.h"
#include "model/Sheet.h"
#include "test_pdb_files.h"

using namespace pdbtest;

namespace {

struct CEntryCounts {
    const char* file;
    int molecules;      // all models read
    int atoms;          // first model
    int residues;
    int chains;         // chain letter and kind (ATOM or HETATM records) pairs
    int hydrogens;
    int covalentBonds;  // ours: within chains only (PyMOL's count in the comment)
    int hBonds;
    int helices, strands;
};

// atoms, residues and chains as gemmi reads the first model; hydrogens likewise.
const CEntryCounts kEntries[] = {
    {"1ubq.pdb", 1, 660, 134, 2, 0, 608, 54,  // PyMOL 608
      2, 5},
    {"1tii.pdb.gz", 1, 5684, 927, 8, 0, 5574, 476,  // PyMOL 5575
      22, 41},
    {"3al1.pdb", 1, 679, 50, 5, 356, 639, 16,  // PyMOL 608 (alternate locations)
      2, 0},
    {"1a0q.pdb.gz", 1, 3301, 512, 4, 0, 3285, 284,  // PyMOL 3287
      9, 36},
    {"133d.pdb", 1, 291, 61, 4, 0, 266, 0,  // PyMOL 270
      0, 0},
    {"1tos.pdb", 3, 141, 10, 1, 65, 144, 3,  // PyMOL 144
      1, 0},
    {"4JSV.pdb.gz", 1, 22194, 2758, 6, 0, 22696, 1995,  // PyMOL 22696
      110, 76},
    {"1d3z.pdb.gz", 10, 1231, 76, 1, 629, 1237, 48,  // PyMOL 1238
      3, 5},
};

int CountHydrogens(CMolecule& m) {
    int n = 0;
    for (int c = 0; c < m.CountChains(); ++c)
        for (int r = 0; r < m.GetChain(c)->CountResidues(); ++r)
            for (int a = 0; a < m.GetChain(c)->GetResidue(r)->CountAtoms(); ++a)
                n += m.GetChain(c)->GetResidue(r)->GetAtom(a)->m_element == 0;
    return n;
}

int CountStrands(CMolecule& m) {
    int n = 0;
    for (int i = 0; i < m.m_sheets->Size(); ++i) n += m.m_sheets->Get(i)->m_strands->Size();
    return n;
}

TEST(RealEntries, CountsMatchTheIndependentReader) {
    for (const CEntryCounts& e : kEntries) {
        SCOPED_TRACE(e.file);
        std::string text = ReadTestFile(e.file);
        ASSERT_FALSE(text.empty());
        Molecules all = Load(text, true);
        EXPECT_EQ(static_cast<int>(all.size()), e.molecules);
        Molecules first = Load(text);
        ASSERT_EQ(first.size(), 1u);
        CMolecule& m = *first[0];
        int h = m.m_hBonds->Size();
        int covalent = m.CountBonds() - 2 * h;
        std::printf("%s: atoms %d residues %d chains %d H %d bonds %d hbonds %d helices %d strands %d\n", e.file,
                    m.CountAtoms(), m.CountResidues(), m.CountChains(), CountHydrogens(m), covalent, h,
                    m.m_helices->Size(), CountStrands(m));
        EXPECT_EQ(m.CountAtoms(), e.atoms);
        EXPECT_EQ(m.CountResidues(), e.residues);
        EXPECT_EQ(m.CountChains(), e.chains);
        EXPECT_EQ(CountHydrogens(m), e.hydrogens);
        EXPECT_EQ(covalent, e.covalentBonds);
        EXPECT_EQ(h, e.hBonds);
        EXPECT_EQ(m.m_helices->Size(), e.helices);
        EXPECT_EQ(CountStrands(m), e.strands);
        // The whole file's text is kept, line for line.
        int lines = 0;
        for (char c : text) lines += c == '\n';
        if (e.molecules == 1) {
            EXPECT_EQ(m.GetData()->Size(), lines);
        }
    }
}

}  // namespace
