// Topology of a short peptide from its residue sequence: library forms, types, charges and neighbours.
#include "VzkNameMap.h"
#include "VzkPdbReader.h"
#include "VzkStop.h"
#include "VzkTestUtil.h"
#include "VzkTopology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// The first `n` residues of ubiquitin, closed by TER when asked.
std::string Peptide(const vzktest::CTempDir& dir, int n, bool ter)
{
    // Only ATOM records of residues 1 to n are kept (the residue number is read from columns 23 to
    // 26). Headers, HETATM records and the entry's own TER and END lines are dropped, so the
    // ending is chosen below.
    std::istringstream in(vzktest::ReadText(vzktest::PdbFile("1ubq.pdb")));
    std::string line, text;
    while (std::getline(in, line))
        if (line.compare(0, 4, "ATOM") == 0 && std::stoi(line.substr(22, 4)) <= n)
            text += line + "\n";
    // Leaving TER out leaves the last residue unclosed. The failing-sequence test relies on this
    // for its "no TER/END" case.
    if (ter)
        text += "TER\n";
    text += "END\n";
    // Every call writes the same file, so a later call overwrites the peptide of an earlier one.
    // Callers that need the text read it at once.
    std::string file = dir.File("peptide.pdb");
    vzktest::WriteText(file, text);
    return file;
}

void Build(CVzkState& state, const std::string& file)
{
    // Build keeps a fixed order: read the structure, map its atom names through nameMapFile, fill
    // resName6, then let getzmatrixreseq build the topology from the residue sequence.
    readpdb05(state, file);
    getambzmatomname01(state, state.nameMapFile, 0, state.mol);
    // Residues are counted from 1, so there are nres + 1 slots. Slot 0 stays six blanks, and every
    // other slot gets its residue name followed by two spaces.
    state.mol.resName6.assign(state.mol.nres + 1, "      ");
    for (int r = 1; r <= state.mol.nres; ++r)
        state.mol.resName6[r] = state.mol.resNameOfRes[r] + "  ";
    getzmatrixreseq(state);
}

std::string Name4(const std::string& s)
{
    // Pads or cuts a name to four characters, so "N" becomes "N   ". Atom names are compared in
    // this four-column form.
    std::string t = s;
    t.resize(4, ' ');
    return t;
}

int Find(const CVzkMolecule& m, int r, const std::string& name)
{
    // The residue's atom range is inclusive at both ends. Atoms are numbered from 1, so a return
    // of 0 means the name was not found.
    for (int i = m.startAtInRes[r]; i <= m.stopAtInRes[r]; ++i)
        if (m.atomName[i] == Name4(name))
            return i;
    return 0;
}

std::vector<int> Neighbours(const CVzkMolecule& m, int i)
{
    // All neighbours sit in one flat list. Atom i owns nPairL12[i] entries, starting at
    // startPairL12[i].
    return std::vector<int>(m.pair12List.begin() + m.startPairL12[i],
                            m.pair12List.begin() + m.startPairL12[i] + m.nPairL12[i]);
}

}  // namespace

TEST(VzkTopology, TetrapeptideFromTheLibraries)
{
    vzktest::CTempDir dir;
    vzktest::CStateFixture f;
    Build(f.state, Peptide(dir, 4, true));  // MET GLN ILE PHE
    const CVzkMolecule& m = f.state.mol;
    // N-terminal MET 19 atoms, GLN 17, ILE 19, C-terminal PHE 21
    ASSERT_EQ(m.natom, 19 + 17 + 19 + 21);
    // MET takes atoms 1 to 19, so GLN begins at 20.
    EXPECT_EQ(m.startAtInRes[2], 20);
    EXPECT_EQ(m.stopAtInRes[4], m.natom);
    // startAtInRes has one entry past the last residue, one beyond natom.
    EXPECT_EQ(m.startAtInRes[5], m.natom + 1);
    EXPECT_EQ(m.libHeavyInRes[1], 8);
    EXPECT_EQ(m.libHeavyInRes[4], 12);  // with OXT
    double total = 0;
    for (int i = 1; i <= m.natom; ++i)
        total += m.charge[i];
    EXPECT_NEAR(total, 0.0, 1e-3);  // +1 at the N-terminus, -1 at the C-terminus

    struct Expect {
        int r;
        const char *name, *type, *ex;
        float charge;
    } atoms[] = {{1, "N", "N3", "N   NT  ", 0.1592f}, {1, "H1", "H ", "H1  NT  ", 0.1984f},
                 {2, "N", "N ", "N       ", -0.4157f}, {2, "NE2", "N ", "NE2     ", -0.9407f},
                 {3, "CD1", "CT", "CD1     ", -0.0660f}, {4, "OXT", "O2", "OXT CT  ", -0.8026f},
                 {4, "CZ", "CA", "CZ  CT  ", -0.0944f}};
    // Each looked-up atom is checked for its type, its extended name and its charge. The extended
    // name carries NT in the first residue, CT in the last, and blanks in inner residues.
    for (const auto& e : atoms) {
        int i = Find(m, e.r, e.name);
        ASSERT_GT(i, 0) << e.name;
        EXPECT_EQ(m.ffType[i], e.type) << e.name;
        EXPECT_EQ(m.atmNameEx[i], e.ex) << e.name;
        EXPECT_NEAR(m.charge[i], e.charge, 1e-4) << e.name;
    }

    // every bond stands in the lists of both atoms; a hydrogen has exactly its heavy atom
    for (int i = 1; i <= m.natom; ++i) {
        std::vector<int> nb = Neighbours(m, i);
        // A hydrogen is recognised by the H that starts its name.
        if (m.atomName[i][0] == 'H') {
            EXPECT_EQ(nb.size(), 1u) << i;
        }
        // Every listed neighbour must list i in return.
        for (int j : nb) {
            std::vector<int> back = Neighbours(m, j);
            EXPECT_NE(std::find(back.begin(), back.end(), i), back.end()) << i << "-" << j;
        }
    }
    // the peptide bonds
    for (int r = 2; r <= 4; ++r) {
        // Residue r's N must be bonded to the C of residue r - 1.
        std::vector<int> nb = Neighbours(m, Find(m, r, "N"));
        EXPECT_NE(std::find(nb.begin(), nb.end(), Find(m, r - 1, "C")), nb.end()) << r;
    }
    // the ring closure of PHE comes last in its atoms' lists
    int cz = Find(m, 4, "CZ"), ce2 = Find(m, 4, "CE2");
    std::vector<int> nbCz = Neighbours(m, cz), nbCe2 = Neighbours(m, ce2);
    // The closing bond may sit last in either atom's list, so either order passes.
    EXPECT_TRUE(nbCz.back() == ce2 || nbCe2.back() == cz);
    EXPECT_EQ(nbCz.size(), 3u);
    EXPECT_EQ(nbCe2.size(), 3u);
}

TEST(VzkTopology, SequencesThatCannotBeBuiltEndTheRun)
{
    vzktest::CTempDir dir;
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        // no TER: the last residue stays inner
        {vzktest::ReadText(Peptide(dir, 3, false)), " no TER/END lines in the ( -c file)"},
        // a final chain of one residue
        {vzktest::ReadText(Peptide(dir, 3, true)) + vzktest::AtomRecord(1, " CA ", "ALA", 'B', 1, 0, 0, 0) + "\nTER\n",
         " no TER/END lines in the ( -c file)"},
        // a water written as ATOM has no library entry
        {vzktest::AtomRecord(1, " O  ", "HOH", 'A', 1, 0, 0, 0) + "\n" + vzktest::AtomRecord(2, " O  ", "HOH", 'A', 2, 3, 0, 0) +
             "\nTER\n",
         " residue HOH 1 of the ( -c file) has no entry in the residue libraries"},
    };
    for (const auto& c : cases) {
        std::string file = dir.File("case.pdb");
        std::string text = c.text;
        // END is removed, so only TER, or nothing, marks where chains end.
        size_t end = text.find("END\n");
        if (end != std::string::npos)
            text.erase(end, 4);
        vzktest::WriteText(file, text);
        vzktest::CStateFixture f;
        // Build has to throw CVzkStop, and a normal return fails the case. The stop must carry
        // exactly one error text, and a non-zero exit code.
        try {
            Build(f.state, file);
            FAIL() << c.error;
        } catch (const CVzkStop& stop) {
            ASSERT_EQ(stop.m_errorTexts.size(), 1u);
            EXPECT_EQ(stop.m_errorTexts[0], c.error);
            EXPECT_NE(stop.m_exitCode, 0);
        }
    }
}
