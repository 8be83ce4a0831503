// The PDB reader: column rules, records, residue and chain boundaries, elements, models, features,
// kept text, progress and stopping.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <thread>
#include <vector>

#include "basekit/ProcessListener.h"
#include "model/FileLineSource.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Feature.h"
#include "model/Residue.h"
#include "model/Sheet.h"
#include "test_pdb_files.h"

using namespace pdbtest;

namespace {

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// Kept line i of the molecule, or "" when it has none.
std::string DataLine(const CMolecule& m, int i) {
    const char* line = m.GetData() ? m.GetData()->Get(i) : nullptr;
    return line ? line : "";
}

// Atom a of residue r of chain c, or null where the molecule has no such chain, residue or atom:
// a case that lacks one fails on its own instead of ending the program.
CAtom* AtomAt(const CMolecule& m, int c, int r, int a) {
    CChain* chain = m.GetChain(c);
    CResidue* residue = chain ? chain->GetResidue(r) : nullptr;
    return residue ? residue->GetAtom(a) : nullptr;
}

TEST(PDBParserColumns, NumbersTextsAndPrefixes) {
    struct { unsigned start, length; const char* line; int value; } ints[] = {
        {0, 4, "-1 2", -12}, {0, 4, "1 2", 12}, {0, 5, "  52A", 52}, {3, 5, "ab", 0}, {0, 2, "", 0}};
    for (auto& c : ints) EXPECT_EQ(CPDBParser::ReadValue(c.start, c.length, c.line), c.value) << c.line;
    struct { unsigned start, length; const char* line; float value; } floats[] = {
        {0, 6, "  1.50", 1.5f}, {0, 7, "-12.345", -12.345f}, {10, 4, "short", 0.0f},
        {0, 8, "  7", 7.0f}, {2, 8, "xx-0.5", -0.5f}};
    for (auto& c : floats) EXPECT_FLOAT_EQ(CPDBParser::ReadFloatValue(c.start, c.length, 3, c.line), c.value) << c.line;
    EXPECT_EQ(CPDBParser::startwith("ATOM", "ATOMS"), 0);
    EXPECT_EQ(CPDBParser::startwith("ATOMS", "ATOM"), 1);
    EXPECT_EQ(CPDBParser::startwith("", ""), 1);
}

// The plain reading of a decimal field: digits accumulate in single precision, every digit after a
// '.' counts a decimal, a '-' anywhere negates, anything else is skipped.
float PlainDecimal(const std::string& field) {
    float value = 0.0f;
    int decimals = 0;
    bool negative = false;
    for (char c : field) {
        if (c >= '0' && c <= '9') {
            value = value * 10.0f + static_cast<float>(c - '0');
            if (decimals != 0) ++decimals;
        } else if (c == '.') {
            ++decimals;
        } else if (c == '-') {
            negative = true;
        }
    }
    for (int i = 1; i < decimals; ++i) value /= 10.0f;
    return negative ? -value : value;
}

TEST(PDBParserColumns, DecimalsAreTheSingleStepAccumulationBitForBit) {
    // Coordinates, long digit runs past 2^24 (where float accumulation rounds at every step),
    // several dots, inner minus signs and stray bytes.
    std::vector<std::string> fields = {"  -12.345", "9999.999", "16777215", "16777216", "16777217",
                                       "123456789.123", "99999999999999999999.5", "1.2.3", "-", ".", "1-2.5",
                                       "  7A.5\xff", "0000000.001", "-0.000"};
    unsigned seed = 12345;
    const char alphabet[] = "0123456789.- \t9A\x80";
    for (int i = 0; i < 20000; ++i) {
        std::string f;
        seed = seed * 1103515245u + 12345u;
        int length = 1 + static_cast<int>((seed >> 16) % 24);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            f += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        fields.push_back(f);
    }
    for (const std::string& f : fields) {
        float expected = PlainDecimal(f), read = CPDBParser::ReadFloatValue(0, static_cast<unsigned>(f.size()), 3, f.c_str());
        EXPECT_EQ(0, std::memcmp(&expected, &read, sizeof read)) << "[" << f << "] " << expected << " " << read;
    }
}

TEST(PDBParser, ShortUnpaddedAndOverlongLines) {
    // Lines cut right after z, with CR LF ends; an over-long line whose tail looks like a record.
    std::string longLine = AtomLine("ATOM", 3, " N  ", "GLY", 'A', 2, 3, 0, 0);
    longLine += std::string(201 - longLine.size(), ' ') + AtomLine("HETATM", 99, "ZN", "ZN", 'Z', 9, 0, 0, 0);
    std::string text = AtomLine("ATOM", 1, " CA", "ALA", 'A', 1, 1, 2, 3).substr(0, 54) + "\r\n" +
                       AtomLine("ATOM", 2, " C", "ALA", 'A', 1, 2, 2, 3).substr(0, 54) + "\r\n" + longLine + "\n";
    Molecules m = Load(text);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]->CountAtoms(), 3);
    EXPECT_EQ(m[0]->CountChains(), 1);
    CAtom* ca = AtomAt(*m[0], 0, 0, 0);
    ASSERT_NE(ca, nullptr);
    EXPECT_STREQ(ca->m_name, "CA");
    EXPECT_FLOAT_EQ(ca->m_z, 3.0f);
    // The cut line still reaches past column 96: both extension columns are read (as blanks).
    EXPECT_EQ(m[0]->m_extensions, CMolecule::CHARGE_EXTENSION | CMolecule::HYDROPHOBICITY_EXTENSION);
    // The kept text holds the line cut to 201 characters.
    EXPECT_EQ(DataLine(*m[0], 2).size(), 201u);
}

TEST(PDBParser, HeaderIdentityAndExtensionColumns) {
    std::string header = "HEADER    HYDROLASE                               01-JAN-00   1ABC              ";
    std::string atom = AtomLine("ATOM", 1, " CA", "ALA", 'A', 1, 0, 0, 0);
    atom.resize(80, ' ');
    std::string a87 = atom + std::string(7, ' ');
    std::string a88 = atom + "  -0.350";
    std::string a96 = a88 + "    1.25";
    struct { std::string text; int extensions; float charge, hph; const char* id; const char* name; } cases[] = {
        {Lines({a87}), 0, 0.0f, 0.0f, nullptr, ""},
        {Lines({a88}), CMolecule::CHARGE_EXTENSION, -0.35f, 0.0f, nullptr, ""},
        {Lines({header, a96}), 3, -0.35f, 1.25f, "1ABC", "   HYDROLASE                              "},
        {Lines({"HETATM    1 ZN    ZN A   1       0.000   0.000   0.000"}), 0, 0.0f, 0.0f, nullptr, nullptr},
    };
    for (auto& c : cases) {
        Molecules m = Load(c.text);
        if (m.size() != 1u) {
            ADD_FAILURE() << m.size() << " molecules from\n" << c.text;
            continue;
        }
        EXPECT_EQ(m[0]->m_extensions, c.extensions);
        CAtom* a = AtomAt(*m[0], 0, 0, 0);
        if (!a) {
            ADD_FAILURE() << "no atom read from\n" << c.text;
            continue;
        }
        EXPECT_FLOAT_EQ(a->m_charge, c.charge);
        EXPECT_FLOAT_EQ(a->m_hydrophobicity, c.hph);
        if (c.id) EXPECT_STREQ(m[0]->GetID(), c.id); else EXPECT_EQ(m[0]->GetID(), nullptr);
        if (c.name) EXPECT_STREQ(m[0]->GetName(), c.name); else EXPECT_EQ(m[0]->GetName(), nullptr);
    }
}

TEST(PDBParser, ResidueAndChainBoundaries) {
    std::string text = Lines({
        AtomLine("ATOM", 1, " N", "SER", 'H', 52, 0, 0, 0),
        AtomLine("ATOM", 2, " CA", "SER", 'H', 52, 1, 0, 0),
        AtomLine("ATOM", 3, " N", "TYR", 'H', 52, 2, 0, 0, ' ', 'A'),   // insertion code: new residue
        AtomLine("ATOM", 4, " N", "GLY", 'H', 52, 3, 0, 0, ' ', 'B'),
        AtomLine("ATOM", 5, " N", "ALA", 'L', 52, 4, 0, 0, ' ', 'B'),   // same number, next chain
        AtomLine("ATOM", 6, " N", "CYS", 'L', 52, 5, 0, 0, ' ', 'B'),   // name change alone
        "ATOM      7  N   A   L  53       6.000   0.000   0.000",         // left-justified name: UNK
        AtomLine("ATOM", 8, " N", "VAL", 'L', 54, 7, 0, 0),
        AtomLine("ATOM", 81, " CB", "VAL", 'L', 54, 7, 1, 0, 'A'),    // alternate locations: both kept
        AtomLine("ATOM", 82, " CB", "VAL", 'L', 54, 7, 1.2f, 0, 'B'),
        "TER",
        AtomLine("ATOM", 9, " N", "ILE", 'H', 99, 8, 0, 0),             // chain H comes back
        AtomLine("HETATM", 10, "O", "HOH", 'H', 100, 9, 0, 0),          // water: chain of its own
    });
    Molecules m = Load(text);
    ASSERT_EQ(m.size(), 1u);
    ASSERT_EQ(m[0]->CountChains(), 3);
    CChain* h = m[0]->GetChain(0);
    CChain* l = m[0]->GetChain(1);
    CChain* w = m[0]->GetChain(2);
    ASSERT_TRUE(h && l && w);
    EXPECT_EQ(h->m_id, 'H');
    EXPECT_EQ(l->m_id, 'L');
    EXPECT_EQ(w->m_hetero, CNode::HETEROGEN_MASK);
    struct { CChain* chain; std::vector<std::pair<int, const char*>> residues; } expect[] = {
        {h, {{52, "SER"}, {52, "TYR"}, {52, "GLY"}, {99, "ILE"}}},
        {l, {{52, "ALA"}, {52, "CYS"}, {53, "UNK"}, {54, "VAL"}}},
        {w, {{100, "HOH"}}},
    };
    for (auto& e : expect) {
        if (e.chain->CountResidues() != static_cast<int>(e.residues.size())) {
            ADD_FAILURE() << "chain " << e.chain->m_id << " has " << e.chain->CountResidues() << " residues";
            continue;
        }
        for (size_t i = 0; i < e.residues.size(); ++i) {
            CResidue* r = e.chain->GetResidue(static_cast<int>(i));
            if (!r) {
                ADD_FAILURE() << "chain " << e.chain->m_id << " has no residue " << i;
                continue;
            }
            EXPECT_EQ(r->m_number, e.residues[i].first);
            EXPECT_STREQ(r->m_name, e.residues[i].second);
            EXPECT_EQ(r->m_chain, e.chain);
        }
    }
    CResidue* ser = h->GetResidue(0);
    CResidue* tyr = h->GetResidue(1);
    CResidue* val = l->GetResidue(3);
    CAtom* water = AtomAt(*m[0], 2, 0, 0);
    ASSERT_TRUE(ser && tyr && val && water);
    EXPECT_EQ(ser->CountAtoms(), 2);
    EXPECT_EQ(tyr->m_insertionCode, 'A');
    EXPECT_EQ(ser->m_insertionCode, ' ');
    ASSERT_EQ(val->CountAtoms(), 3);
    EXPECT_EQ(val->GetAtom(0)->m_altLoc, ' ');
    EXPECT_EQ(val->GetAtom(1)->m_altLoc, 'A');
    EXPECT_EQ(val->GetAtom(2)->m_altLoc, 'B');
    EXPECT_STREQ(val->GetAtom(1)->m_name, val->GetAtom(2)->m_name);
    EXPECT_TRUE(water->m_atomFlags & CNode::SOLVENT_MASK);
}

TEST(PDBParser, ElementsFromNamesAndSymbolColumn) {
    struct { const char* record; const char* name; const char* element; int expected; bool caMask; } cases[] = {
        {"ATOM", " CA", "", 5, true},     // alpha carbon
        {"HETATM", "CA", "", 19, false},  // calcium
        {"ATOM", " FE", "", 8, false},    // one-letter symbol in column 14: fluorine
        {"HETATM", "FE", "", 25, false},  // two letters from column 13: iron
        {"ATOM", "1HG1", "", 0, false},   // digit first: hydrogen
        {"ATOM", "HG12", "", 0, false},   // four-character hydrogen name: not mercury
        {"HETATM", "HG", "", 79, false},  // mercury
        {"ATOM", " SE", "SE", 33, false}, // the symbol column wins over the name
        {"ATOM", "HG12", " H", 0, false},
        {"ATOM", " XX", "", 103, false},
        {"ATOM", " N1", "Q", 6, false},   // unknown symbol: from the name
    };
    for (auto& c : cases) {
        Molecules m = Load(AtomLine(c.record, 1, c.name, "MET", 'A', 1, 0, 0, 0, ' ', ' ', c.element) + "\n");
        CAtom* a = m.size() == 1u ? AtomAt(*m[0], 0, 0, 0) : nullptr;
        if (!a) {
            ADD_FAILURE() << "no atom read: " << c.record << " '" << c.name << "'";
            continue;
        }
        EXPECT_EQ(a->m_element, c.expected) << c.record << " '" << c.name << "'";
        EXPECT_EQ((a->m_atomFlags & CNode::CA_ATOM_MASK) != 0, c.caMask) << c.name;
    }
}

const char* const kModels =
    "HEADER    STRUCTURAL PROTEIN                      01-JAN-00   1XYZ              \n"
    "REMARK 1\n"
    "MODEL        1\n"
    "ATOM      1  CA  GLY A   1       0.000   0.000   0.000\n"
    "ENDMDL\n"
    "REMARK between 1 and 2\n"
    "MODEL        2\n"
    "ATOM      1  CA  GLY A   1       1.000   0.000   0.000\n"
    "TER\n"
    "ENDMDL\n"
    "MODEL        3\n"
    "ATOM      1  CA  GLY A   1       2.000   0.000   0.000\n"
    "ENDMDL\n"
    "CONECT    1    1\n"
    "END\n";

TEST(PDBParser, ChosenModelAndAllModels) {
    Molecules two = Load(kModels, false, 2);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_TRUE(two[0]->m_isNMR);
    EXPECT_STREQ(two[0]->GetID(), "1XYZ");
    CAtom* atom = AtomAt(*two[0], 0, 0, 0);
    ASSERT_NE(atom, nullptr);
    EXPECT_FLOAT_EQ(atom->m_x, 1.0f);
    std::vector<std::string> expected = {
        "HEADER    STRUCTURAL PROTEIN                      01-JAN-00   1XYZ              ", "REMARK 1",
        "REMARK between 1 and 2",  // still header: no record of a read model came before it
        "MODEL        2", "ATOM      1  CA  GLY A   1       1.000   0.000   0.000", "TER", "ENDMDL",
        "CONECT    1    1", "END"};
    ASSERT_NE(two[0]->GetData(), nullptr);
    ASSERT_EQ(two[0]->GetData()->Size(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(DataLine(*two[0], static_cast<int>(i)), expected[i]);

    Molecules all = Load(kModels, true);
    ASSERT_EQ(all.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(all[i]->GetID(), ("1XYZ_" + std::to_string(i + 1)).c_str());
        CAtom* first = AtomAt(*all[i], 0, 0, 0);
        if (!first) {
            ADD_FAILURE() << "model " << i + 1 << " has no atom";
            continue;
        }
        EXPECT_FLOAT_EQ(first->m_x, static_cast<float>(i));
    }
    EXPECT_TRUE(Load(kModels, false, 5).empty());
    EXPECT_TRUE(Load("REMARK only\n").empty());
    EXPECT_TRUE(Load("").empty());
}

// Residues 1-30 of chain A, a HETATM cap with chain letter A first in the file.
std::string FeatureFile(std::initializer_list<std::string> records) {
    std::string text;
    for (const std::string& r : records) text += r + "\n";
    text += AtomLine("HETATM", 1, " C1", "ACE", 'A', 0, -3, 0, 0) + "\n";
    int serial = 2;
    for (int i = 1; i <= 30; ++i) {
        float x = 3.8f * i;
        text += AtomLine("ATOM", serial++, " N", "ALA", 'A', i, x - 1.0f, 0.5f, 0) + "\n";
        text += AtomLine("ATOM", serial++, " CA", "ALA", 'A', i, x, (i % 2) ? 1.0f : -1.0f, 0) + "\n";
        text += AtomLine("ATOM", serial++, " C", "ALA", 'A', i, x + 1.0f, 0.5f, 0) + "\n";
        text += AtomLine("ATOM", serial++, " O", "ALA", 'A', i, x + 1.0f, 1.7f, 0) + "\n";
    }
    return text;
}

// The feature mark of residue number of chain A, or -1 when there is none.
int Mark(CMolecule& m, int number) {
    CChain* chain = m.GetChain('A', 0);
    for (int i = 0; chain && i < chain->CountResidues(); ++i) {
        CResidue* residue = chain->GetResidue(i);
        if (residue && residue->m_number == number) return residue->m_feature;
    }
    return -1;
}

TEST(PDBParser, FeaturesMarkTheProteinChain) {
    Molecules m = Load(FeatureFile({
        "HELIX    1   1 ALA A   10  ALA A   20  1                                  11",
        "HELIX    0   2 ALA A   25  ALA A   26  1                                   2",  // rejected
        "HELIX    3   3 ALA B    1  ALA B    5  1                                   5",  // no chain B
        "SHEET    1   A 3 ALA A  18  ALA A  21  0",
        "SHEET    2   B 3 ALA A   2  ALA A   4 -1",
        "SHEET    3   B 3 ALA A  27  ALA A  29 -1",
        "TURN     1 T1  ALA A   6  ALA A   8",
    }));
    ASSERT_EQ(m.size(), 1u);
    CMolecule& mol = *m[0];
    ASSERT_EQ(mol.m_helices->Size(), 2);
    ASSERT_EQ(mol.m_sheets->Size(), 1);  // both sheet IDs in one sheet named after the first record
    CSheet* sheet = mol.m_sheets->Get(0);
    EXPECT_EQ(sheet->m_id, "  A ");
    EXPECT_EQ(sheet->m_strands->Size(), 3);
    CFeature* helix = mol.m_helices->Get(0);
    EXPECT_EQ(helix->m_chain, mol.GetChain('A', 0));  // not the ACE cap's chain that came first
    EXPECT_EQ(helix->m_length, 11);
    EXPECT_EQ(mol.m_helices->Get(1)->m_residues->Size(), 0);
    EXPECT_EQ(mol.m_helices->Get(1)->m_chain, nullptr);

    const int H = CFeature::HELIX_FEATURE, S = CFeature::SHEET_FEATURE, T = CFeature::TURN_FEATURE,
              U = CFeature::UNKNOWN_FEATURE, L = CFeature::LAST_FEATURE;
    // Strand 1 (18-21) meets the helix (10-20): 18-20 stay helix, and its arrow head (its first
    // residue, direction 1) would fall on 18, a helix residue, so no arrow bit is set there.
    // Strand 2 (antiparallel) marks its last residue, strand 3 its first.
    struct { int number, mark; } marks[] = {{1, U}, {2, S}, {4, S | L}, {6, T}, {8, T}, {9, U}, {10, H},
                                            {18, H}, {20, H}, {21, S}, {22, U}, {27, S | L}, {29, S}};
    for (auto& c : marks) EXPECT_EQ(Mark(mol, c.number), c.mark) << "residue " << c.number;
    CChain* a = mol.GetChain('A', 0);
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < a->CountResidues(); ++i) {
        CResidue* r = a->GetResidue(i);
        if (!r) {
            ADD_FAILURE() << "no residue " << i;
            continue;
        }
        // The mark and the feature link always agree.
        if (r->m_featureObject) EXPECT_EQ(r->m_feature & ~L, r->m_featureObject->m_type) << r->m_number;
        else EXPECT_EQ(r->m_feature, U);
    }
}

// An excerpt of the Fab 1a0q, heavy chain residues 44-54 and 76-84 with the insertions 52A and
// 82A-82C: its two SHEET records end at 52 and 82 (not at their insertions); a HELIX and a TURN
// record over insertions start and end at the residues with those codes.
TEST(PDBParser, FeatureEndsMatchNumberAndInsertionCode) {
    std::string text = "SHEET    5   F 6 LEU H  45  SER H  52 -1  N  ILE H  51   O  ILE H  34\n"
                       "SHEET    3   E 4 THR H  77  LEU H  82 -1  N  LEU H  82   O  VAL H  18\n"
                       "HELIX    1   1 PRO H   52A GLY H   53  5                                   2\n"
                       "TURN     1 T1  ASN H  82A LEU H  82C\n";
    const std::string entry = ReadTestFile("1a0q.pdb.gz");
    for (size_t start = 0, end; start < entry.size(); start = end + 1) {
        end = entry.find('\n', start);
        const std::string line = entry.substr(start, end - start);
        const int number = std::atoi(line.substr(22, 4).c_str());
        if (line.compare(0, 4, "ATOM") == 0 && line[21] == 'H' && ((number >= 44 && number <= 54) || (number >= 76 && number <= 84)))
            text += line + "\n";
    }
    Molecules m = Load(text);
    ASSERT_EQ(m.size(), 1u);
    CChain* chain = m[0]->GetChain('H', 0);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->CountResidues(), 24);
    auto residue = [chain](int number, char code) -> CResidue* {
        for (int i = 0; i < chain->CountResidues(); ++i) {
            CResidue* r = chain->GetResidue(i);
            if (r && r->m_number == number && r->m_insertionCode == code) return r;
        }
        return nullptr;
    };
    const int H = CFeature::HELIX_FEATURE, S = CFeature::SHEET_FEATURE, T = CFeature::TURN_FEATURE,
              U = CFeature::UNKNOWN_FEATURE, L = CFeature::LAST_FEATURE;
    const struct { int number; char code; int mark; } marks[] = {
        {44, ' ', U}, {45, ' ', S}, {52, ' ', S | L}, {52, 'A', H}, {53, ' ', H}, {54, ' ', U}, {76, ' ', U},
        {77, ' ', S | L}, {82, ' ', S}, {82, 'A', T}, {82, 'B', T}, {82, 'C', T}, {83, ' ', U}};
    for (const auto& c : marks) {
        CResidue* r = residue(c.number, c.code);
        if (!r) {
            ADD_FAILURE() << "no residue " << c.number << c.code;
            continue;
        }
        EXPECT_EQ(r->m_feature, c.mark) << "residue " << c.number << c.code;
    }
    CFeature* helix = m[0]->m_helices->Get(0);
    CSheet* sheet = m[0]->m_sheets->Get(0);
    CFeature* strand = sheet ? sheet->m_strands->Get(0) : nullptr;
    CFeature* turn = m[0]->m_turns->Get(0);
    ASSERT_TRUE(helix && strand && turn);
    EXPECT_EQ(helix->m_firstResidue, residue(52, 'A'));
    EXPECT_EQ(helix->m_lastResidue, residue(53, ' '));
    EXPECT_EQ(helix->m_residues->Size(), 2);
    EXPECT_EQ(strand->m_lastResidue, residue(52, ' '));
    EXPECT_EQ(strand->m_residues->Size(), 8);
    EXPECT_EQ(turn->m_firstResidue, residue(82, 'A'));
    EXPECT_EQ(turn->m_lastResidue, residue(82, 'C'));
}

class CRecordingListener : public CProcessListener {
public:
    int OnProgress(const char* text, int percent) override {
        EXPECT_STREQ(text, "Load data");
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        if (percent < last) ++backwards;
        last = percent;
        ++calls;
        return 0;
    }
    int calls = 0, last = 0, backwards = 0;
};

TEST(PDBParser, ProgressStaysWithinBoundsWhateverTheSize) {
    std::string text = ReadTestFile("1ubq.pdb");
    for (int size : {static_cast<int>(text.size()), 0, -5, 1000}) {
        CMemoryDataSource source(text);
        CRecordingListener listener;
        CPDBParser parser;
        parser.SetSource(&source);
        parser.SetSize(size);
        parser.SetProcessListener(&listener);
        parser.Parse();
        EXPECT_GT(listener.calls, 0) << size;
        EXPECT_EQ(listener.backwards, 0);
        if (size == static_cast<int>(text.size())) {
            EXPECT_GE(listener.last, 95);  // line ends are not counted
        }
        Molecules owned;
        for (int i = 0; i < parser.GetMolecules()->Size(); ++i)
            owned.emplace_back(static_cast<CMolecule*>(parser.GetMolecules()->Get(i)));
        EXPECT_EQ(owned.size(), 1u);
    }
}

// A listener that, once the parse is under way, asks the parser to stop from another thread.
class CStoppingListener : public CProcessListener {
public:
    explicit CStoppingListener(CPDBParser& parser) : m_parser(parser) {}
    int OnProgress(const char*, int percent) override {
        if (percent >= 30 && !m_stopped.exchange(true)) std::thread([this] { m_parser.Stop(); }).join();
        return 0;
    }

private:
    CPDBParser& m_parser;
    std::atomic<bool> m_stopped{false};
};

TEST(PDBParser, StopLeavesNoMolecule) {
    std::string text = ReadTestFile("1d3z.pdb.gz");
    CMemoryDataSource source(text);
    CPDBParser parser;
    CStoppingListener listener(parser);
    parser.SetSource(&source);
    parser.SetSize(static_cast<int>(text.size()));
    parser.SetAllNMRMode(true);
    parser.SetProcessListener(&listener);
    parser.Parse();
    EXPECT_EQ(parser.GetMolecules()->Size(), 0);
    EXPECT_EQ(parser.GetMolecule(), nullptr);
    // The same parser reads the file completely afterwards.
    source.Rewind();
    parser.SetProcessListener(nullptr);
    parser.Parse();
    Molecules owned;
    for (int i = 0; i < parser.GetMolecules()->Size(); ++i)
        owned.emplace_back(static_cast<CMolecule*>(parser.GetMolecules()->Get(i)));
    EXPECT_EQ(owned.size(), 10u);
}

// Real lines cut at many columns, and bytes that are no text at all: every atom record still gives
// one atom, nothing reads past a line, and no value is NaN.
TEST(PDBParser, CutAndGarbageLinesAreReadSafely) {
    std::string text = ReadTestFile("1ubq.pdb");
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
    }
    for (size_t cut : {0u, 4u, 6u, 12u, 17u, 22u, 27u, 35u, 50u, 70u}) {
        std::string cutText;
        int records = 0;
        for (const std::string& l : lines) {
            cutText += l.substr(0, cut) + "\n";
            records += (cut >= 4 && l.compare(0, 4, "ATOM") == 0) || (cut >= 6 && l.compare(0, 6, "HETATM") == 0);
        }
        Molecules m = Load(cutText);
        int atoms = m.empty() ? 0 : m[0]->CountAtoms();
        EXPECT_EQ(atoms, records) << "cut at " << cut;
        // Cut before the coordinates, every atom sits at the origin: bonds stay linear in atoms.
        if (!m.empty()) {
            EXPECT_LE(m[0]->CountBonds(), 20 * atoms);
        }
        for (auto& mol : m)
            for (int c = 0; c < mol->CountChains(); ++c)
                for (int r = 0; mol->GetChain(c) && r < mol->GetChain(c)->CountResidues(); ++r) {
                    CResidue* res = mol->GetChain(c)->GetResidue(r);
                    if (!res) {
                        ADD_FAILURE() << "cut at " << cut << ": no residue " << r << " in chain " << c;
                        continue;
                    }
                    EXPECT_TRUE(std::isfinite(res->m_axisStart.x) && std::isfinite(res->m_axisEnd.z));
                }
    }
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage += static_cast<char>((i * 7919) % 256);
    Load(garbage);
    Load("ATOM\nHETATM\nHELIX\nSHEET\nTURN\nMODEL\nENDMDL\nHEADER\n");
}

// Lines with a NUL or another control character cannot be read: they are left out (never read
// with a field cut short) and counted for the load's message. Lone CRs end lines as LFs do.
TEST(PDBParser, DamagedLinesAreCountedAndLeftOut) {
    const std::string text = ReadTestFile("1ubq.pdb");
    ASSERT_FALSE(text.empty());
    std::string damaged = text, macLines = text;
    int atomLines = 0, hit = 0;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (text.compare(start, 4, "ATOM") == 0 && atomLines++ % 20 == 0) {
            // Every 20th atom: a NUL in its x coordinate or a 0x1A in its record name.
            damaged[start + (hit % 2 ? 33 : 2)] = hit % 2 ? '\0' : '\x1a';
            ++hit;
        }
        if (end != std::string::npos) macLines[end] = '\r';
    }
    const struct {
        const char* what;
        const std::string& text;
        int atoms, skipped;
        std::string message;
    } cases[] = {
        {"whole", text, 660, 0, ""},
        {"damaged", damaged, 660 - hit, hit, std::to_string(hit) + " lines could not be read"},
        {"lone CR line ends", macLines, 660, 0, ""},
    };
    ASSERT_EQ(hit, 31);
    for (const auto& c : cases) {
        CMemoryDataSource source(c.text);
        CPDBParser parser;
        parser.SetSource(&source);
        parser.Parse();
        if (parser.GetMolecules()->Size() != 1) {
            ADD_FAILURE() << c.what << ": " << parser.GetMolecules()->Size() << " molecules";
            continue;
        }
        std::unique_ptr<CMolecule> molecule(static_cast<CMolecule*>(parser.GetMolecules()->Get(0)));
        EXPECT_EQ(molecule->CountAtoms(), c.atoms) << c.what;
        EXPECT_EQ(parser.GetSkippedLineCount(), c.skipped) << c.what;
        EXPECT_EQ(parser.GetSkippedLinesText(), c.message) << c.what;
    }
}

// A line far wider than any record (binary data, lines run together) is damaged: left out and
// counted, never read as an atom from its first columns. Lines padded or extended up to the widest
// record still are records. Read from a generated file (whose source skips a long line's rest
// without holding it) and from memory alike.
TEST(PDBParser, LinesBeyondAnyRecordWidthAreDamaged) {
    const std::string first = AtomLine("ATOM", 1, " N", "ALA", 'A', 1, 0, 0, 0);
    const std::string atom = AtomLine("ATOM", 2, " CA", "ALA", 'A', 1, 1, 2, 3);
    const std::string last = AtomLine("ATOM", 3, " C", "ALA", 'A', 1, 2, 2, 3);
    const struct {
        const char* what;
        std::string line;
        int atoms, skipped;
    } cases[] = {
        {"padded with blanks to 500 columns", atom + std::string(500 - atom.size(), ' '), 3, 0},
        {"extra columns up to the widest record, 1024", atom + std::string(1024 - atom.size(), '7'), 3, 0},
        {"one column wider, 1025", atom + std::string(1025 - atom.size(), ' '), 2, 1},
        {"an ATOM line of 3 MiB", "ATOM  " + std::string(3 << 20, '9'), 2, 1},
    };
    char path[] = "/tmp/zentrio_wide_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const auto& c : cases) {
        const std::string text = first + "\n" + c.line + "\n" + last + "\n";
        { std::ofstream(path, std::ios::binary) << text; }
        CFileLineSource file;
        ASSERT_TRUE(file.Open(path));
        CMemoryDataSource memory(text);
        for (CDataSource* source : {static_cast<CDataSource*>(&file), static_cast<CDataSource*>(&memory)}) {
            CPDBParser parser;
            parser.SetSource(source);
            parser.Parse();
            if (parser.GetMolecules()->Size() != 1) {
                ADD_FAILURE() << c.what << ": " << parser.GetMolecules()->Size() << " molecules";
                continue;
            }
            std::unique_ptr<CMolecule> molecule(static_cast<CMolecule*>(parser.GetMolecules()->Get(0)));
            EXPECT_EQ(molecule->CountAtoms(), c.atoms) << c.what;
            EXPECT_EQ(parser.GetSkippedLineCount(), c.skipped) << c.what;
            CAtom* last = AtomAt(*molecule, 0, 0, c.atoms - 1);
            if (!last) {
                ADD_FAILURE() << c.what << ": no atom " << c.atoms;
                continue;
            }
            EXPECT_STREQ(last->m_name, "C") << c.what;
            // The kept text holds no line longer than the parser holds.
            for (int i = 0; molecule->GetData() && i < molecule->GetData()->Size(); ++i)
                EXPECT_LE(DataLine(*molecule, i).size(), static_cast<size_t>(CPDBParser::MAX_LINE)) << c.what;
        }
    }
    std::remove(path);
}

// A source whose memory runs out half-way: the failure reaches the caller (the loading task turns
// it into its error text) and the parser keeps no half-built molecule.
class CFailingSource : public CDataSource {
public:
    explicit CFailingSource(std::string text) : m_source(std::move(text)) {}
    int ReadLine(std::string& line) override {
        if (++m_lines == 400) throw std::bad_alloc();
        return m_source.ReadLine(line);
    }
    int IsOpen() override { return 1; }

private:
    CMemoryDataSource m_source;
    int m_lines = 0;
};

TEST(PDBParser, FailedAllocationIsReportedAndLeavesNothing) {
    CFailingSource source(ReadTestFile("1tos.pdb"));
    CPDBParser parser;
    parser.SetSource(&source);
    parser.SetAllNMRMode(true);
    EXPECT_THROW(parser.Parse(), std::bad_alloc);
    EXPECT_EQ(parser.GetMolecules()->Size(), 0);
    EXPECT_EQ(parser.GetMolecule(), nullptr);
}

}  // namespace
