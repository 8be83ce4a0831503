// Renaming between the PDB file's names and the library names, both directions.
#include "VzkNameMap.h"
#include "VzkStop.h"
#include "VzkTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Atoms of three residues: HIS (inner), ILE (inner, old CD name) and a C-terminal residue with OT1/OT2.
CVzkAtoms Sample()
{
    CVzkAtoms a;
    a.Clear();
    struct A {
        const char *name, *res, *tag;
        int r;
    } atoms[] = {{"CA  ", "HIS ", "    ", 1}, {"CD  ", "ILE ", "    ", 2}, {"CD  ", "PRO ", "    ", 3},
                 {"OT1 ", "GLY ", "CT  ", 4}, {"OT2 ", "GLY ", "CT  ", 4}, {"CD  ", "ILE ", "CT  ", 5}};
    for (const auto& x : atoms) {
        int i = a.AddAtom();
        a.atomName[i] = x.name;
        a.atmNameEx[i] = std::string(x.name) + x.tag;
        a.resName[i] = x.res;
        a.resNameEx[i] = std::string(x.res) + x.tag;
        a.resIndex[i] = x.r;
        while (a.nres < x.r)
            a.AddResidue();
        a.resNameOfRes[x.r] = x.res;
    }
    return a;
}

}  // namespace

TEST(VzkNameMap, BothDirectionsWithTheInstalledMap)
{
    vzktest::CStateFixture f;
    CVzkAtoms a = Sample();
    getambzmatomname01(f.state, f.state.nameMapFile, 0, a);
    EXPECT_EQ(a.resName[1], "HIE ");
    EXPECT_EQ(a.resNameEx[1], "HIE     ");
    EXPECT_EQ(a.resNameOfRes[1], "HIE ");
    EXPECT_EQ(a.atomName[2], "CD1 ");   // ILE's old name, by residue
    EXPECT_EQ(a.atmNameEx[2], "CD1     ");
    EXPECT_EQ(a.atomName[3], "CD  ");   // not in proline
    EXPECT_EQ(a.atomName[4], "O   ");   // chain-end rows by tag, whatever the residue
    EXPECT_EQ(a.atomName[5], "OXT ");
    EXPECT_EQ(a.atmNameEx[5], "OXT CT  ");
    EXPECT_EQ(a.atomName[6], "CD  ");   // a tagged atom is renamed only by tagged rows
    getambzmatomname01(f.state, f.state.nameMapFile, 1, a);
    EXPECT_EQ(a.resName[1], "HIS ");
    EXPECT_EQ(a.resNameOfRes[1], "HIS ");
    EXPECT_EQ(a.atomName[5], "OXT ");   // direction 1 keeps atom names
    EXPECT_EQ(a.resName[2], "ILE ");    // a name no row gives back stays
}

TEST(VzkNameMap, LastRowWinsAndEndStopsTheMap)
{
    vzktest::CStateFixture f;
    vzktest::CTempDir dir;
    const std::string map = dir.File("map.dat");
    vzktest::WriteText(map, "# test map\n"
                            "RESI      HIS  HID \n"
                            "RESI      HIS  HIP \n"
                            "END\n"
                            "RESI      HIS  HIE \n");
    CVzkAtoms a = Sample();
    getambzmatomname01(f.state, map, 0, a);
    EXPECT_EQ(a.resName[1], "HIP ");
}

TEST(VzkNameMap, TooManyRowsEndsTheRunWithItsMessage)
{
    vzktest::CStateFixture f;
    f.state.limits.ntbmax = 2;
    CVzkAtoms a = Sample();
    try {
        getambzmatomname01(f.state, f.state.nameMapFile, 0, a);
        FAIL();
    } catch (const CVzkStop& stop) {
        EXPECT_EQ(stop.m_exitCode, 2);
        EXPECT_EQ(stop.m_plainLine, " Error: getAmbZmAtomName: ntbmax (param) is SMALL");
    }
    EXPECT_NE(f.log.str().find("ERROR!in getAmbZmAtomName:(RESI):  ntbmax (param) is SMALL"), std::string::npos);
}
