// Hydrogen addition: every heavy atom gets the hydrogens its table row names, placed by one of eight
// geometric rules from up to three orienting atoms, directly after it in the completed molecule.
#include "VzkDataTables.h"
#include "VzkStop.h"
#include "VzkStructure.h"
#include "VzkText.h"

#include <cmath>

namespace {

const double kBondH = 1.04;  // every hydrogen bond length, angstrom

Vec3d Sub(const Vec3d& a, const Vec3d& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3d Add(const Vec3d& a, const Vec3d& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3d Mul(const Vec3d& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const Vec3d& a, const Vec3d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// c = (b - a) / |b - a|; a zero length ends the run.
void vectnrmh(CVzkState& state, const Vec3d& a, const Vec3d& b, Vec3d& c)
{
    Vec3d d = Sub(b, a);
    double len = std::sqrt(Dot(d, d));
    if (!(len > 0.0) || !std::isfinite(len)) {
        state.log.Line("vectorNrm: norm=0 !!");
        throw CVzkStop::Plain("vectorNrm: norm=0 !!");
    }
    c = Mul(d, 1.0 / len);
}

void vectprh(const Vec3d& a, const Vec3d& b, Vec3d& c)
{
    c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

static Vec3d Unit(CVzkState& state, const Vec3d& v)
{
    Vec3d u;
    vectnrmh(state, Vec3d{0, 0, 0}, v, u);
    return u;
}

// Hydrogens of one heavy atom I with orienting atoms J, K, L; returns how many were placed.
int hatm_xyz(CVzkState& state, int type, const Vec3d& I, const Vec3d& J, const Vec3d& K, const Vec3d& L, Vec3d* H)
{
    const double d = kBondH;
    auto dirTo = [&](const Vec3d& X) {
        Vec3d u;
        vectnrmh(state, I, X, u);
        return u;
    };
    switch (type) {
    case 1: {
        Vec3d s = Add(Add(dirTo(J), dirTo(K)), dirTo(L));
        H[0] = Sub(I, Mul(Unit(state, s), d));
        return 1;
    }
    case 2: {
        Vec3d uJ = dirTo(J), uK = dirTo(K), p;
        Vec3d b = Mul(Unit(state, Add(uJ, uK)), -1.0);
        vectprh(uJ, uK, p);
        p = Unit(state, p);
        H[0] = Add(I, Mul(Add(Mul(b, 0.5771452), Mul(p, 0.8166415)), d));
        H[1] = Add(I, Mul(Sub(Mul(b, 0.5771452), Mul(p, 0.8166415)), d));
        return 2;
    }
    case 3:
    case 7: {
        Vec3d w, v;
        vectnrmh(state, J, I, w);
        vectnrmh(state, J, K, v);
        Vec3d vp = Mul(Unit(state, Sub(v, Mul(w, Dot(v, w)))), -1.0);
        Vec3d u;
        vectprh(w, vp, u);
        if (type == 7) {
            H[0] = Add(I, Sub(Mul(w, 0.5 * d), Mul(u, 0.8660254 * d)));
            H[1] = Add(I, Add(Mul(w, 0.5 * d), Mul(u, 0.8660254 * d)));
            return 2;
        }
        const double cos30 = std::cos(3.141592654 / 6.0);
        const double a = 0.8166415 * d, r = a / cos30, z = std::sqrt(d * d - r * r);
        const double r2 = r - 2.0 * a * cos30;
        H[0] = Add(I, Add(Mul(vp, r), Mul(w, z)));
        H[1] = Add(I, Add(Add(Mul(vp, r2), Mul(u, a)), Mul(w, z)));
        H[2] = Add(I, Add(Sub(Mul(vp, r2), Mul(u, a)), Mul(w, z)));
        return 3;
    }
    case 4:
    case 40:
    case 6: {
        Vec3d u, v;
        vectnrmh(state, I, J, u);
        vectnrmh(state, J, K, v);
        Vec3d p = Unit(state, Sub(v, Mul(u, Dot(v, u))));
        if (type == 6) {
            H[0] = Sub(Sub(I, Mul(u, 0.5 * d)), Mul(p, 0.8660254 * d));
            H[1] = Add(Sub(I, Mul(u, 0.5 * d)), Mul(p, 0.8660254 * d));
            return 2;
        }
        const double side = type == 4 ? -0.94280904 : 0.94280904;
        H[0] = Add(Sub(I, Mul(u, 0.33333333 * d)), Mul(p, side * d));
        return 1;
    }
    case 5: {
        Vec3d s = Add(dirTo(J), dirTo(K));
        H[0] = Sub(I, Mul(Unit(state, s), d));
        return 1;
    }
    default:
        return 0;
    }
}

void assign_htg(CVzkState& state, CVzkHydrogenTable& table, std::vector<int>& htgLink)
{
    table = CVzkHydrogenTable();
    ReadHydrogenTable(state, state.hydrogenFile, table);
    const CVzkAtoms& w = state.work;
    htgLink.assign(w.natom + 1, 0);
    for (int i = 1; i <= w.natom; ++i) {
        int row = 0;
        if (find_match_hashtb2(w.atomName[i], w.resNameEx[i], conv_numb_to_char(w.resIndex[i]),
                               std::string(1, w.chain[i]), table.keys, row))
            htgLink[i] = row;
    }
    state.log.Line("END assign_htg:");
}

// The carbonyl C before an amide N whose residue follows a chain break: where the C of a trans peptide
// would be on an extended backbone (C-N 1.329 A, C-N-CA 121.7 deg, C-N-CA-C 180 deg), so that the amide H
// lies in the plane of its own N, CA and C. False when the residue lacks CA or C.
static bool VirtualPreviousC(const CVzkAtoms& w, int i, Vec3d& xyz)
{
    const int r = w.resIndex[i];
    const Vec3d* ca = nullptr;
    const Vec3d* c = nullptr;
    for (int a = w.startAtInRes[r]; a <= w.stopAtInRes[r]; ++a) {
        if (w.atomName[a] == "CA  ")
            ca = &w.xyz[a];
        else if (w.atomName[a] == "C   ")
            c = &w.xyz[a];
    }
    if (!ca || !c)
        return false;
    const Vec3d& n = w.xyz[i];
    Vec3d u = Sub(*ca, n), v = Sub(*c, *ca);
    const double lu = std::sqrt(Dot(u, u));
    if (!(lu > 0.0))
        return false;
    u = Mul(u, 1.0 / lu);
    Vec3d p = Sub(v, Mul(u, Dot(v, u)));
    const double lp = std::sqrt(Dot(p, p));
    if (!(lp > 0.0))
        return false;
    p = Mul(p, 1.0 / lp);
    const double bond = 1.329, angle = 121.7 * 3.141592654 / 180.0;
    xyz = Add(n, Add(Mul(u, bond * std::cos(angle)), Mul(p, -bond * std::sin(angle))));
    return true;
}

// Coordinates of the orienting atoms named in the row; false when a named atom is not there. "C-1 " is
// the C of the residue before only when it is bonded to atom i: after a chain break (or in the first
// residue) there is no such C, and the residue is oriented as a chain start, from its own backbone.
static bool def_atmjklxyz(const CVzkAtoms& w, int i, const std::array<std::string, 3>& names, std::array<Vec3d, 3>& xyz)
{
    const double kPeptideMax = 2.0;  // angstrom; a C-N pair farther apart is no peptide bond
    const int r = w.resIndex[i];
    for (int k = 0; k < 3; ++k) {
        xyz[k] = {0, 0, 0};
        if (names[k] == "    ")
            continue;
        bool found = false;
        if (names[k] == "C-1 ") {
            if (r > 1)
                for (int a = w.startAtInRes[r - 1]; a <= w.stopAtInRes[r - 1]; ++a)
                    if (w.atomName[a] == "C   ") {
                        xyz[k] = w.xyz[a];
                        found = true;
                    }
            const Vec3d d = Sub(xyz[k], w.xyz[i]);
            if (!found || Dot(d, d) > kPeptideMax * kPeptideMax)
                found = VirtualPreviousC(w, i, xyz[k]);
        } else {
            for (int a = w.startAtInRes[r]; a <= w.stopAtInRes[r]; ++a)
                if (w.atomName[a] == names[k]) {
                    xyz[k] = w.xyz[a];
                    found = true;
                }
        }
        if (!found)
            return false;
    }
    return true;
}

void add_hatom(CVzkState& state, const CVzkHydrogenTable& table, const std::vector<int>& htgLink,
               CVzkAtoms& completed)
{
    const CVzkAtoms& w = state.work;
    completed.Clear();
    auto append = [&](const std::string& name, int i, const Vec3d& xyz) {
        if (completed.natom >= state.limits.natomMAX) {
            state.log.Line("ERROR!: Too much atoms after adding hydrogens: natomMAX =", state.limits.natomMAX);
            throw CVzkStop::Condition({" Natoms is large in (-c file), increase param natomMAX"});
        }
        const int k = completed.AddAtom();
        completed.recName[k] = w.recName[i];
        completed.atomName[k] = name;
        completed.resName[k] = w.resName[i];
        completed.resIndex[k] = w.resIndex[i];
        completed.chain[k] = w.chain[i];
        completed.xyz[k] = xyz;
    };
    for (int r = 1; r <= w.nres; ++r) {
        completed.AddResidue();
        completed.resNameOfRes[r] = w.resNameOfRes[r];
    }
    int added = 0;
    for (int i = 1; i <= w.natom; ++i) {
        append(w.atomName[i], i, w.xyz[i]);
        const int row = htgLink[i];
        if (row > 0 && table.hvar[row] != 0) {
            std::array<Vec3d, 3> jkl;
            Vec3d H[3];
            if (!def_atmjklxyz(w, i, table.atmJKL[row], jkl)) {
                // no hydrogens rather than hydrogens placed from stale coordinates
                state.log.Line("add_hatom: WARNING! orienting atom missing for atom:", i, w.atomName[i], w.resIndex[i]);
            } else {
                const int n = hatm_xyz(state, table.hvar[row], w.xyz[i], jkl[0], jkl[1], jkl[2], H);
                for (int h = 0; h < n; ++h) {
                    if (table.hydrogens[row][h] == "    ")
                        continue;
                    append(table.hydrogens[row][h], i, H[h]);
                    ++added;
                }
            }
        }
        const int r = w.resIndex[i];
        if (r >= 1 && r <= w.nres)
            completed.stopAtInRes[r] = w.stopAtInRes[r] + added;
    }
    for (int r = 1; r <= w.nres; ++r)
        completed.startAtInRes[r] = r == 1 ? w.startAtInRes[1] : completed.stopAtInRes[r - 1] + 1;
    state.log.Line("add_hatom : finish: TotAtom natm_h:", completed.natom);
}
