// Finding bonded SG pairs: the SG atoms sorted along x and swept with a window of the bond cut-off, so
// a large entry costs a sort of its cysteines rather than a test of every pair.
#include "VzkDisulphides.h"

#include <algorithm>

namespace {

bool IsCysteineName(const std::string& res)
{
    return res == "CYS " || res == "CYX " || res == "CSS ";
}

struct CSulphur {
    Vec3d xyz;
    int residue;
};

}  // namespace

std::vector<std::array<int, 2>> MarkDisulphideCysteines(CVzkAtoms& atoms)
{
    std::vector<CSulphur> sg;
    for (int r = 1; r <= atoms.nres; ++r) {
        if (!IsCysteineName(atoms.resNameOfRes[r]))
            continue;
        for (int i = atoms.startAtInRes[r]; i >= 1 && i <= atoms.stopAtInRes[r]; ++i)
            if (atoms.atomName[i] == "SG  ") {
                sg.push_back({atoms.xyz[i], r});
                break;
            }
    }
    std::sort(sg.begin(), sg.end(), [](const CSulphur& a, const CSulphur& b) { return a.xyz[0] < b.xyz[0]; });

    const double cut2 = kDisulphideMaxSG * kDisulphideMaxSG;
    std::vector<std::array<int, 2>> pairs;
    for (size_t a = 0; a < sg.size(); ++a)
        for (size_t b = a + 1; b < sg.size() && sg[b].xyz[0] - sg[a].xyz[0] <= kDisulphideMaxSG; ++b) {
            double d2 = 0;
            for (int k = 0; k < 3; ++k)
                d2 += (sg[b].xyz[k] - sg[a].xyz[k]) * (sg[b].xyz[k] - sg[a].xyz[k]);
            if (d2 <= cut2)
                pairs.push_back({std::min(sg[a].residue, sg[b].residue), std::max(sg[a].residue, sg[b].residue)});
        }
    std::sort(pairs.begin(), pairs.end());

    for (const auto& p : pairs)
        for (int r : p) {
            if (atoms.resNameOfRes[r] != "CYS ")
                continue;  // CYX and CSS are cystines by name already
            atoms.resNameOfRes[r] = "CYX ";
            for (int i = atoms.startAtInRes[r]; i <= atoms.stopAtInRes[r]; ++i)
                atoms.resName[i] = "CYX ";
        }
    return pairs;
}
