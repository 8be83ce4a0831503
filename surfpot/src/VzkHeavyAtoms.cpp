// Heavy-atom completion: a residue that lacks heavy atoms of its library entry keeps every atom the file
// gives and gains only the missing ones, each placed from the ideal template on its nearest present atoms.
#include "VzkGeometry.h"
#include "VzkStop.h"
#include "VzkStructure.h"
#include "VzkText.h"

namespace {

struct CLocalAtom {
    std::string name, nameEx, resName, resNameEx;
    int realAtFlag = 0;
    char chain = 'A';
    Vec3f xyz{0, 0, 0};
};

std::string Coords4(const std::vector<Vec3f>& p)
{
    std::string s;
    for (const Vec3f& v : p)
        for (int k = 0; k < 3; ++k)
            s += FormatFixed(v[k], 7, 2);
    return s;
}

// The second carboxyl oxygen in the plane of CA, C and the file's O, opposite both: where the next
// residue's N of an extended chain would be, it could fall onto the file's own O.
Vec3f TerminalOxygen(CVzkState& state, const Vec3f& ca, const Vec3f& c, const Vec3f& o)
{
    const float kCO = 1.25f;  // carboxylate C-O, angstrom
    Vec3f uo, uca, s;
    vectornrm2(state, Vec3f{o[0] - c[0], o[1] - c[1], o[2] - c[2]}, uo);
    vectornrm2(state, Vec3f{ca[0] - c[0], ca[1] - c[1], ca[2] - c[2]}, uca);
    vectornrm2(state, Vec3f{uo[0] + uca[0], uo[1] + uca[1], uo[2] + uca[2]}, s);
    return {c[0] - kCO * s[0], c[1] - kCO * s[1], c[2] - kCO * s[2]};
}

bool Collinear(const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    const Vec3f u{a[0] - b[0], a[1] - b[1], a[2] - b[2]}, v{c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    Vec3f x;
    vectorp(u, v, x);
    float uu = 0, vv = 0, xx = 0;
    scalarp(u, u, uu);
    scalarp(v, v, vv);
    scalarp(x, x, xx);
    // |u x v| below sin(6 deg) |u| |v|: no plane to orient a dihedral by
    return !(xx > 0.011f * uu * vv);
}

// Places the missing template atoms of one residue. `placed[a]` holds the position of template atom a in
// the file's frame when the file gives it (or it was built before). Each missing atom is carried over from
// the template with the three nearest placed atoms along the template's bonds (the bonded one first), so
// its bond length, angle and dihedral to them are the template's; atoms are built in template order, so
// a side chain grows outwards from what the file holds. Returns false when no such frame exists.
bool BuildMissing(CVzkState& state, const CVzkTemplate& t, const std::vector<bool>& heavy,
                  std::vector<bool>& have, std::vector<Vec3f>& placed)
{
    for (int a = 1; a <= t.natom; ++a) {
        if (!heavy[a] || have[a])
            continue;
        std::vector<int> refs, queue{a};
        std::vector<bool> seen(t.natom + 1, false);
        seen[a] = true;
        for (size_t q = 0; q < queue.size() && refs.size() < 3; ++q) {
            for (int k = 1; k < 5; ++k) {
                const int b = t.connect[queue[q]][k];
                if (b < 1 || seen[b] || !heavy[b])
                    continue;
                seen[b] = true;
                queue.push_back(b);
                if (!have[b])
                    continue;
                if (refs.size() == 2 && (Collinear(t.xyz[refs[1]], t.xyz[refs[0]], t.xyz[b]) ||
                                         Collinear(placed[refs[1]], placed[refs[0]], placed[b])))
                    continue;
                if (refs.size() == 1 && (t.xyz[b] == t.xyz[refs[0]] || placed[b] == placed[refs[0]]))
                    continue;
                refs.push_back(b);
                if (refs.size() == 3)
                    break;
            }
        }
        if (refs.size() < 3)
            return false;
        std::vector<Vec3f> moved;
        rotmolby3p(state, t.xyz[refs[1]], t.xyz[refs[0]], t.xyz[refs[2]], t.xyz[refs[0]], {t.xyz[a]},
                   placed[refs[1]], placed[refs[0]], placed[refs[2]], placed[refs[0]], moved);
        placed[a] = moved[0];
        have[a] = true;
    }
    return true;
}

}  // namespace

void addheavyatom(CVzkState& state)
{
    CVzkAtoms& w = state.work;
    const CVzkMolecule& m = state.mol;
    CVzkLog& log = state.log;
    std::vector<CLocalAtom> local(w.natom + 1);
    for (int i = 1; i <= w.natom; ++i)
        local[i] = {w.atomName[i], w.atmNameEx[i], w.resName[i], w.resNameEx[i], w.realAtFlag[i], w.chain[i],
                    Vec3f{static_cast<float>(w.xyz[i][0]), static_cast<float>(w.xyz[i][1]),
                          static_cast<float>(w.xyz[i][2])}};
    const std::vector<int> oldStart = w.startAtInRes, oldStop = w.stopAtInRes;
    const char* refatname[4] = {"N ", "CA", "C ", "O "};
    // the completed atoms are gathered here and replace the working molecule's atoms at the end
    std::vector<CLocalAtom> out(1);
    std::vector<int> resOfOut(1, 0);
    auto append = [&](const CLocalAtom& a, int r) {
        if (static_cast<int>(out.size()) > state.limits.natomMAX) {
            log.Line("ERROR!: Too much atoms in PDB file");
            log.Line("       Allowed atomMAX = ", state.limits.natomMAX);
            log.Line("       increase parameter (atomMAX)...");
            throw CVzkStop::Condition({" Natoms is large in (-c file), increase param natomMAX"});
        }
        out.push_back(a);
        resOfOut.push_back(r);
    };
    for (int c = 1; c <= m.nchain; ++c) {
        for (int r = m.startResInCha[c]; r <= m.stopResInCha[c]; ++r) {
            const int fileCount = m.atHvyNbInRes[r], libCount = m.libHeavyInRes[r];
            const int first = oldStart[r], stop = oldStop[r];
            const int newFirst = static_cast<int>(out.size());
            // the heavy atoms the topology gives this residue, in library order, and where the file has them
            std::vector<std::string> needed;
            for (int i = m.startAtInRes[r]; i <= m.stopAtInRes[r]; ++i)
                if (m.atomName[i][0] != 'H')
                    needed.push_back(m.atomName[i]);
            auto inFile = [&](const std::string& name) {
                for (int a = first; a <= stop; ++a)
                    if (local[a].name == name)
                        return a;
                return 0;
            };
            bool complete = fileCount == libCount;
            for (size_t k = 0; k < needed.size() && complete; ++k)
                complete = inFile(needed[k]) > 0;
            if (complete) {
                for (int i = first; i <= stop; ++i)
                    append(local[i], r);
                w.startAtInRes[r] = newFirst;
                w.stopAtInRes[r] = static_cast<int>(out.size()) - 1;
                continue;
            }
            log.Line("WARNING! addHeavyAtom: Miss heavy At in resN:", r, " atPDB, atZMlib:", fileCount, libCount);
            CVzkTemplate t;
            getxyzaaseqfipsi(state, {m.resNameOfRes[r]}, {0.f, 180.f, 180.f, 180.f, 180.f, 180.f}, t);
            std::vector<int> ref0, ref1;
            std::array<int, 4> perName{0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                for (int a = 1; a <= t.natom; ++a)
                    if (t.names[a].compare(0, 2, refatname[k]) == 0)
                        ref0.push_back(a);
                for (int a = first; a <= stop; ++a)
                    if (local[a].name.compare(0, 2, refatname[k]) == 0) {
                        ref1.push_back(a);
                        ++perName[k];
                    }
            }
            log.Line("addHeavyAtom: res,startAtInRes_nh(ir),stopAtInRes_nh(ir):", r, first, stop);
            const bool oneEach = perName == std::array<int, 4>{1, 1, 1, 1};
            if (ref1.size() != 4 || ref0.size() != 4 || !oneEach) {
                log.Line("WARNING! Missing BackBone Atoms ! ", " nrefAt0,nrefAt1,nrefAtMAX:",
                         static_cast<int>(ref0.size()), static_cast<int>(ref1.size()), 4);
                std::string nums = " refAtNumb1():", names = " refAtNames:";
                for (int a : ref1) {
                    nums += CVzkLog::IntItem(a);
                    names += local[a].name;
                }
                log.Line(nums);
                log.Fixed(names);
                log.Fixed(FormatText("refAtNames(EXpect):", 25) + "N   CA  C   O   ");
                log.Line("FATAL ERROR: program ABorted!!");
                log.Line("WARNING!check atoms with EQUAL names in the RES in INit.pdb!");
                const std::string which = " residue " + TrimRight(m.resNameOfRes[r]) + " " + std::to_string(r) +
                                          " of the ( -c file) lacks a backbone atom (N, CA, C, O) or holds one twice";
                throw CVzkStop::Condition({which});
            }
            std::vector<Vec3f> p0, p1;
            for (int a : ref0)
                p0.push_back(t.xyz[a]);
            for (int a : ref1)
                p1.push_back(local[a].xyz);
            log.Line("addHeavyAtom: refAt0:", ref0[0], ref0[1], ref0[2], ref0[3]);
            log.Line("addHeavyAtom: refAtXYZ0:");
            log.Fixed(Coords4(p0));
            log.Line("addHeavyAtom: refAt1:", ref1[0], ref1[1], ref1[2], ref1[3]);
            log.Line("addHeavyAtom: refAtXYZ1:");
            log.Fixed(Coords4(p1));

            // template atoms: which are heavy atoms of the residue, which the file gives, where they are
            std::vector<bool> heavy(t.natom + 1, false), have(t.natom + 1, false);
            std::vector<Vec3f> placed(t.natom + 1, Vec3f{0, 0, 0});
            const int resAtoms = t.natom - 3;  // the three trailing frame atoms stand for the next residue
            for (int a = 1; a <= resAtoms; ++a) {
                const std::string& nm = t.names[a];
                heavy[a] = nm.compare(0, 2, "DU") != 0 && nm[0] != 'H';
                const int f = heavy[a] ? inFile(nm) : 0;
                if (f) {
                    have[a] = true;
                    placed[a] = local[f].xyz;
                }
            }
            if (!BuildMissing(state, t, heavy, have, placed)) {
                // no three placed atoms around a missing one: the whole template on the file's N, CA, C
                std::vector<Vec3f> src(t.xyz.begin() + 1, t.xyz.end()), moved;
                rotmolby3p(state, p0[0], p0[1], p0[2], p0[1], src, p1[0], p1[1], p1[2], p1[1], moved);
                for (int a = 1; a <= resAtoms; ++a)
                    if (heavy[a] && !have[a])
                        placed[a] = moved[a - 1];
            }
            const std::string tag = local[first].resNameEx.substr(4, 4);
            for (const std::string& name : needed) {
                CLocalAtom a;
                a.name = name;
                a.nameEx = a.name + tag;
                a.resName = local[first].resName;
                a.resNameEx = a.resName + tag;
                a.chain = local[first].chain;
                a.realAtFlag = 1;
                int k = 0;
                for (int b = 1; b <= resAtoms && !k; ++b)
                    if (heavy[b] && t.names[b] == name)
                        k = b;
                if (const int f = inFile(name)) {
                    a.xyz = local[f].xyz;
                } else if (k) {
                    a.xyz = placed[k];
                } else if (name == "OXT ") {
                    a.xyz = TerminalOxygen(state, local[ref1[1]].xyz, local[ref1[2]].xyz, local[ref1[3]].xyz);
                } else {
                    continue;  // nothing to place it from: the transfer reports it missing
                }
                append(a, r);
            }
            w.startAtInRes[r] = newFirst;
            w.stopAtInRes[r] = static_cast<int>(out.size()) - 1;
        }
    }
    const int natom = static_cast<int>(out.size()) - 1;
    const std::vector<std::string> resNames = w.resNameOfRes;
    w.atomName.assign(1, "    ");
    w.atmNameEx.assign(1, "        ");
    w.resName.assign(1, "    ");
    w.resNameEx.assign(1, "        ");
    w.chain.assign(1, ' ');
    w.resIndex.assign(1, 0);
    w.serial.assign(1, 0);
    w.realAtFlag.assign(1, 0);
    w.xyz.assign(1, Vec3d{0, 0, 0});
    w.recName.assign(1, "ATOM  ");
    for (int i = 1; i <= natom; ++i) {
        w.AddAtom();
        const CLocalAtom& a = out[i];
        const int r = resOfOut[i];
        w.atomName[i] = a.name;
        w.atmNameEx[i] = a.nameEx;
        w.resName[i] = a.resName;
        w.resNameEx[i] = a.resNameEx;
        w.chain[i] = a.chain;
        w.resIndex[i] = r;
        w.serial[i] = i;
        w.realAtFlag[i] = 1;
        w.xyz[i] = {a.xyz[0], a.xyz[1], a.xyz[2]};
    }
    log.Line(" Finish addHeavyAtom !");
}
