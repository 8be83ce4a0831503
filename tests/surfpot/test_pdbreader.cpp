// Reading structure files: real entries, hydrogens, alternate locations, residue keys, chains and variants.
#include "VzkPdbReader.h"
#include "VzkStop.h"
#include "VzkTestUtil.h"

#include <gtest/gtest.h>

using vzktest::AtomRecord;

TEST(VzkPdbReader, UbiquitinIsOneChainOf76Residues)
{
    vzktest::CStateFixture f;
    // readpdb05 fills f.state.mol with 1-based atom, residue and chain tables, a BEG/INT/FIN
    // variant per residue, and log lines.
    readpdb05(f.state, vzktest::PdbFile("1ubq.pdb"));  // waters are HETATM and stay out
    const CVzkMolecule& m = f.state.mol;
    ASSERT_EQ(m.natom, 602);
    ASSERT_EQ(m.nres, 76);
    EXPECT_EQ(m.nchain, 1);
    // Within a chain the first residue is BEG, the last is FIN and every one between is INT.
    EXPECT_EQ(m.resTypeREseq[1], "BEG");
    EXPECT_EQ(m.resTypeREseq[2], "INT");
    EXPECT_EQ(m.resTypeREseq[75], "INT");
    EXPECT_EQ(m.resTypeREseq[76], "FIN");
    EXPECT_EQ(m.resNameOfRes[76], "GLY ");
    EXPECT_EQ(m.atHvyNbInRes[76], 5);  // N CA C O OXT
    // Residue 76 spans atoms 598 to 602 inclusive, which is 602 - 598 + 1 = 5, matching its
    // heavy-atom count.
    EXPECT_EQ(m.startAtInRes[76], 598);
    EXPECT_EQ(m.stopAtInRes[76], 602);
    // An extended name is the four-character atom name followed by a four-character tag: "NT" on
    // the chain's first N, "CT" on OXT, blank on every other atom such as atom 9.
    EXPECT_EQ(m.atmNameEx[1], "N   NT  ");
    EXPECT_EQ(m.atmNameEx[602], "OXT CT  ");
    EXPECT_EQ(m.atmNameEx[9], "N       ");
    EXPECT_FLOAT_EQ(static_cast<float>(m.xyz[1][0]), 27.340f);
    EXPECT_EQ(m.startAtInCha[1], 1);
    EXPECT_EQ(m.stopAtInCha[1], 602);
    const std::string log = f.log.str();
    // Log lines are matched exactly, including leading spaces and the trailing newline.
    EXPECT_NE(log.find(" PDBread05:pdbXYZInPut: Natom: 602\n"), std::string::npos);
    // Each atom dump row shows the atom number, the fields of the input record and then the
    // extended name.
    EXPECT_NE(log.find("    1 ATOM      1  N   MET A   1      27.340  24.430   2.614  N   NT  \n"), std::string::npos);
    // Each residue row shows the number, name, chain, first and last atom, variant and heavy-atom
    // count.
    EXPECT_NE(log.find("    76   GLY   A  598   602 FIN    5\n"), std::string::npos);
    EXPECT_NE(log.find(" END of pdbRead05\n"), std::string::npos);
}

TEST(VzkPdbReader, NmrEntryGivesTheFirstModelWithoutHydrogens)
{
    vzktest::CTempDir dir;
    const std::string file = vzktest::Gunzip(vzktest::PdbFile("1d3z.pdb.gz"), dir, "1d3z.pdb");
    // An empty path means the gzip file could not be unpacked, and ASSERT stops the test there.
    ASSERT_FALSE(file.empty());
    vzktest::CStateFixture f;
    readpdb05(f.state, file);
    const CVzkMolecule& m = f.state.mol;
    // 1231 atoms in model 1, 629 of them hydrogens; four-letter names such as HD21 are hydrogens too
    EXPECT_EQ(m.natom, 602);
    EXPECT_EQ(m.nres, 76);
    for (int i = 1; i <= m.natom; ++i)
        EXPECT_NE(m.atomName[i][0], 'H') << i;
    EXPECT_EQ(m.resTypeREseq[76], "FIN");
    // The NMR entry is read as one molecule.
    EXPECT_EQ(m.nmol, 1);
}

TEST(VzkPdbReader, HydrogenRecognition)
{
    struct Case {
        const char* name;
        const char* element;
        bool hydrogen;
    } cases[] = {{" HA ", " H", true},  {"HD21", " H", true},  {"HD21", "  ", true},  {"1HG1", "  ", true},
                 {" HG ", "HG", false}, {" CA ", " C", false}, {" CA ", "  ", false}, {" D  ", " D", true},
                 {"HE21", "  ", true},  {" NE2", "  ", false}};
    // With element " H" or " D" the record is hydrogen. Element "HG" is not, even with name " HG
    // ". With a blank element the name decides: "HD21", "HE21" and "1HG1" count as hydrogen, but "
    // CA " and " NE2" do not.
    for (const auto& c : cases) {
        // AtomRecord is called with serial, name, residue, chain, residue number, x, y, z,
        // alternate location and element, in that order.
        std::string rec = AtomRecord(1, c.name, "GLN", 'A', 1, 0, 0, 0, ' ', c.element);
        EXPECT_EQ(IsHydrogenRecord(rec), c.hydrogen) << c.name << "/" << c.element;
    }
}

TEST(VzkPdbReader, AlternatesInsertionCodesChainsAndOneAtomResidues)
{
    vzktest::CTempDir dir;
    const std::string file = dir.File("fixture.pdb");
    std::string text;
    auto add = [&](const std::string& line) { text += line + "\n"; };
    add("HEADER    FIXTURE");
    add(AtomRecord(1, " N  ", "ALA", ' ', 10, 1, 0, 0));
    add(AtomRecord(2, " CA ", "ALA", ' ', 10, 2, 0, 0, 'A'));
    add(AtomRecord(3, " CA ", "ALA", ' ', 10, 2.1, 0, 0, 'B'));  // dropped: location B
    add(AtomRecord(4, " CA ", "ALA", ' ', 10, 2.2, 0, 0, 'C'));  // dropped: A was taken
    add(AtomRecord(5, " CB ", "ALA", ' ', 10, 3, 0, 0, 'C'));    // only location C: stays
    add(AtomRecord(6, " HA ", "ALA", ' ', 10, 3, 0, 0));         // hydrogen: dropped
    std::string ins = AtomRecord(7, " N  ", "GLY", ' ', 10, 4, 0, 0);
    // Index 26 is PDB column 27, the insertion code.
    ins[26] = 'A';  // residue 10A
    add(ins);
    add(AtomRecord(8, " N  ", "SER", ' ', 11, 5, 0, 0));
    add("TER       9      SER    11");
    add("TER      10      SER    11");  // a second TER closes nothing
    add(AtomRecord(11, " CA ", "GLY", 'B', 1, 6, 0, 0));  // CA-only chain of one-atom residues
    add(AtomRecord(12, " CA ", "GLY", 'B', 2, 7, 0, 0));
    add(AtomRecord(13, " CA ", "GLY", 'B', 3, 8, 0, 0));
    add("TER      14      GLY B   3");
    add(AtomRecord(15, " CA ", "ALA", 'C', 1, 9, 0, 0));
    add("TER      16      ALA C   1");
    // HETATM lines are not taken. ENDMDL ends the reading, so the chain D atom after it never
    // enters the molecule.
    add("HETATM   17  O   HOH     1       1.000   1.000   1.000");
    add("ENDMDL");
    add(AtomRecord(18, " CA ", "ALA", 'D', 1, 9, 0, 0));
    vzktest::WriteText(file, text);

    vzktest::CStateFixture f;
    readpdb05(f.state, file);
    const CVzkMolecule& m = f.state.mol;
    // The kept atoms are: ALA N, CA(A) and CB(C); GLY 10A N; SER N; three chain B CAs; and one
    // chain C CA. That is 9 atoms in 7 residues.
    ASSERT_EQ(m.natom, 9);
    ASSERT_EQ(m.nres, 7);
    // serial keeps the file's numbers. Kept atom 3 is serial 5 because serials 3 and 4 were
    // dropped.
    EXPECT_EQ(m.serial[2], 2);
    EXPECT_EQ(m.serial[3], 5);
    EXPECT_EQ(m.atomName[3], "CB  ");  // the location column is blanked in heavy-atom names
    EXPECT_EQ(m.chain[1], 'A');        // blank chain reads as A
    EXPECT_EQ(m.resNameOfRes[2], "GLY ");  // 10A is a residue of its own
    // Entry 0 is unused. Chains A and B each give BEG, INT, FIN. Chain C has a single residue, and
    // it reads as BEG.
    const char* variants[] = {"", "BEG", "INT", "FIN", "BEG", "INT", "FIN", "BEG"};
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(m.resTypeREseq[r], variants[r]) << r;
    EXPECT_EQ(m.nchain, 3);
    // Chain 2 (file chain B) holds residues 4 to 6.
    EXPECT_EQ(m.startResInCha[2], 4);
    EXPECT_EQ(m.stopResInCha[2], 6);
    EXPECT_EQ(m.stopAtInCha[3], 9);

    // readpdb06 reads the same file into f.state.work. The lone chain C CA is the first atom of
    // its chain and gets the NT tag.
    readpdb06(f.state, file);
    EXPECT_EQ(f.state.work.natom, 9);
    EXPECT_EQ(f.state.work.resTypeREseq[7], "BEG");
    EXPECT_EQ(f.state.work.atmNameEx[9], "CA  NT  ");
}

TEST(VzkPdbReader, CapacitiesAndEmptyFilesEndTheRun)
{
    struct Case {
        int natomMAX, nresMAX;
        const char* error;
    } cases[] = {{601, 1000, " Natoms is large in (-c file), increase param natomMAX"},
                 {602, 75, " Numb of RES in (-c file) is large, increase param nresMAX"}};
    for (const auto& c : cases) {
        vzktest::CStateFixture f;
        f.state.limits.natomMAX = c.natomMAX;
        f.state.limits.nresMAX = c.nresMAX;
        try {
            readpdb05(f.state, vzktest::PdbFile("1ubq.pdb"));
            FAIL();
        } catch (const CVzkStop& stop) {
            ASSERT_EQ(stop.m_errorTexts.size(), 1u);
            EXPECT_EQ(stop.m_errorTexts[0], c.error);
            // Exit code 2 goes with a single error text.
            EXPECT_EQ(stop.m_exitCode, 2);
        }
        // A partial read never stores more atoms or residues than its limit.
        EXPECT_LE(f.state.mol.natom, c.natomMAX);
        EXPECT_LE(f.state.mol.nres, c.nresMAX);
    }
    vzktest::CStateFixture f;
    f.state.limits.natomMAX = 602;
    f.state.limits.nresMAX = 76;
    // Limits equal to the needs (602 atoms, 76 residues) read without throwing.
    readpdb05(f.state, vzktest::PdbFile("1ubq.pdb"));  // exactly at the capacities: read
    EXPECT_EQ(f.state.mol.natom, 602);
    vzktest::CTempDir dir;
    // A file with only a HETATM line has no ATOM record to take.
    vzktest::WriteText(dir.File("empty.pdb"), "HETATM    1  O   HOH     1       1.000   1.000   1.000\nEND\n");
    try {
        readpdb05(f.state, dir.File("empty.pdb"));
        FAIL();
    } catch (const CVzkStop& stop) {
        EXPECT_EQ(stop.m_errorTexts.at(0), " NO ATOM records in the (-c file)");
    }
    try {
        readpdb05(f.state, dir.File("missing.pdb"));
        FAIL();
    } catch (const CVzkStop& stop) {
        // An unopenable file ends with exit code 1 and no error text, unlike the capacity errors
        // with code 2.
        EXPECT_EQ(stop.m_exitCode, 1);
        EXPECT_TRUE(stop.m_errorTexts.empty());
    }
}
