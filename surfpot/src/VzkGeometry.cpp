// Z-matrix conversion in the frame of two virtual positions, ideal peptide templates and superposition.
#include "VzkGeometry.h"

#include "VzkResLib.h"
#include "VzkStop.h"
#include "VzkText.h"
#include "VzkTopology.h"

#include <cmath>

namespace {

const float kDeg = 0.017453296f;  // degrees to radians as the converter has always used it

// Shared stop for every normalisation: logs the zero norm, then throws, so callers never see a
// unit vector built from a zero length.
[[noreturn]] void Degenerate(CVzkState& state)
{
    state.log.Line("vectorNrm: norm=0 !! (coincident or collinear frame atoms)");
    throw CVzkStop::Condition({" degenerate atom frame in the ( -c file): atoms on one line or at one place"});
}

}  // namespace

// Dot product, written into s.
void scalarp(const Vec3f& a, const Vec3f& b, float& s)
{
    s = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Length from the dot product of v with itself. !(len > 0) also catches NaN, and isfinite catches
// overflow, so only a finite nonzero length is divided by.
void vectornrm2(CVzkState& state, const Vec3f& v, Vec3f& w)
{
    float s = 0;
    scalarp(v, v, s);
    float len = std::sqrt(s);
    if (!(len > 0.0f) || !std::isfinite(len))
        Degenerate(state);
    w = {v[0] / len, v[1] / len, v[2] / len};
}

void vectornrm1(CVzkState& state, Vec3f& v)
{
    Vec3f w;
    vectornrm2(state, v, w);
    v = w;
}

// Cross product a × b.
void vectorp(const Vec3f& a, const Vec3f& b, Vec3f& c)
{
    c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

static Vec3f Sub(const Vec3f& a, const Vec3f& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Orthonormal right-handed frame: ex points from B to A, ez is normal to the plane of B→C and B→A,
// and ey = ez × ex. The origin is D, not B. Three points on one line give a zero cross product,
// which stops the run.
void getlocrefsyst(CVzkState& state, const Vec3f& A, const Vec3f& B, const Vec3f& C, const Vec3f& D, Vec3f& ex,
                   Vec3f& ey, Vec3f& ez, Vec3f& o)
{
    vectornrm2(state, Sub(A, B), ex);
    Vec3f z;
    vectorp(Sub(C, B), Sub(A, B), z);
    vectornrm2(state, z, ez);
    Vec3f y;
    vectorp(ez, ex, y);
    vectornrm2(state, y, ey);
    o = D;
}

// M[i][j] is the cosine between axis i of frame b and axis j of frame a, and t is the shift
// between the origins. No normalisation happens here, so the axes must already be unit vectors.
void getrotmatrix01(const Vec3f& a1, const Vec3f& a2, const Vec3f& a3, const Vec3f& oa, const Vec3f& b1,
                    const Vec3f& b2, const Vec3f& b3, const Vec3f& ob, float M[3][3], Vec3f& t)
{
    const Vec3f* a[3] = {&a1, &a2, &a3};
    const Vec3f* b[3] = {&b1, &b2, &b3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            scalarp(*b[i], *a[j], M[i][j]);
    t = Sub(ob, oa);
}

void zmcoord01(CVzkState& state, int n, const CVzkZMatrix& zm, std::vector<Vec3f>& xyz,
               std::vector<std::array<int, 5>>& connect, std::vector<std::string>& names)
{
    CVzkLog& log = state.log;
    log.Line("In zmatcoor: start");
    // Three rows are kept in reserve below natzmcMAX, so n up to natzmcMAX - 3 is accepted.
    if (n > state.limits.natzmcMAX - 3) {
        log.Line("ERROR:zmatcoor01 !! natzmcMAX < NAT: ", state.limits.natzmcMAX, n);
        throw CVzkStop::Condition({" Z-matrix too large: natzmcMAX is low"});
    }
    log.Line("In Zmatrix: ");
    for (int r = 1; r <= n; ++r) {
        std::string s = zm.names[r][0] + zm.names[r][1] + zm.names[r][2];
        for (int k = 0; k < 4; ++k)
            s += FormatInt(zm.ints[r][k], 6);
        for (int k = 0; k < 3; ++k)
            s += FormatFixed(zm.reals[r][k], 8, 3);
        log.Fixed(s);
    }
    // positions: 1 virtual, atom r at r + 1
    std::vector<Vec3f> pos(n + 2, Vec3f{0, 0, 0}), U(n + 2, Vec3f{0, 0, 0});
    std::vector<float> T(n + 2, 0.0f);
    std::vector<int> partnerPos(n + 2, 0);
    U[1] = {1, 0, 0};
    U[2] = {0, 0, 1};
    T[2] = 90.0f * kDeg;
    partnerPos[2] = 1;
    for (int j = 2; j <= n; ++j) {
        const int a = zm.ints[j][1];
        // The partner must be an earlier row, because its position and bond direction are needed
        // now; row 1 has no partner and is never read here.
        if (a < 1 || a >= j) {
            log.Line("ERROR:zmatcoor01 !! no bond partner before atom:", j, a);
            throw CVzkStop::Condition({" Z-matrix atom " + std::to_string(j) + " has no bond partner before it"});
        }
        int d = a + 1;
        int e = partnerPos[d];
        float R = zm.reals[j][0];
        float Tj = zm.reals[j][1] * kDeg;
        float P = zm.reals[j][2] * kDeg;
        // Atoms 2 and 3 have too few real atoms before them, so their angle or dihedral is fixed
        // against the virtual frame. Atom 2 is always at 90°/180°; atom 3 takes its own angle with
        // a dihedral of 270°.
        if (j == 2) {
            Tj = 90.0f * kDeg;
            P = 180.0f * kDeg;
        } else if (j == 3) {
            P = 270.0f * kDeg;
        }
        const float straight = 180.0f * kDeg;
        // A straight angle at the partner leaves no plane to measure a dihedral from, and would
        // divide by sin 180° below. The walk therefore steps back along partners to the first
        // bend, stopping before virtual position 1.
        while (std::fabs(T[d] - straight) < 1e-5f && e > 1) {
            d = e;
            e = partnerPos[d];
        }
        Vec3f V;
        const Vec3f& Ud = U[d];
        const Vec3f& Ue = U[e];
        // A straight new angle needs no dihedral: the bond simply extends Ud by R.
        if (std::fabs(Tj - straight) < 1e-5f) {
            V = {R * Ud[0], R * Ud[1], R * Ud[2]};
        } else {
            const float sT = std::sin(Tj), cT = std::cos(Tj), sP = std::sin(P), cP = std::cos(P);
            const float sTd = std::sin(T[d]), cotTd = std::cos(T[d]) / sTd;
            Vec3f cr;
            vectorp(Ue, Ud, cr);
            for (int k = 0; k < 3; ++k)
                V[k] = (R * sT * cP) * (-cotTd * Ud[k] - Ue[k] / sTd) + (R * sT * sP) * cr[k] / sTd - (R * cT) * Ud[k];
        }
        const int pj = j + 1;
        for (int k = 0; k < 3; ++k) {
            pos[pj][k] = pos[a + 1][k] + V[k];
            // A zero bond length gives a zero direction, which a later atom bonded here can only
            // use as a straight extension.
            U[pj][k] = R != 0.0f ? V[k] / R : 0.0f;
        }
        T[pj] = Tj;
        partnerPos[pj] = a + 1;
    }
    xyz.assign(n + 1, Vec3f{0, 0, 0});
    for (int r = 1; r <= n; ++r) {
        // Output is indexed by each row's own number when that lies in 1..n, otherwise by the row
        // number. Two rows with the same own number leave only the later one.
        int own = zm.ints[r][0] >= 1 && zm.ints[r][0] <= n ? zm.ints[r][0] : r;
        xyz[own] = pos[r + 1];
    }
    // Slot 1 is reset to the origin, whichever row was mapped there.
    if (n >= 1)
        xyz[1] = {0, 0, 0};
    connect.assign(n + 1, std::array<int, 5>{0, 0, 0, 0, 0});
    // Puts other in the first free neighbour column of row; a fifth bond finds none and is
    // dropped.
    auto link = [&](int row, int other) {
        for (int k = 1; k < 5; ++k)
            if (connect[row][k] == 0) {
                connect[row][k] = other;
                return;
            }
    };
    if (n >= 1)
        connect[1][0] = 1;
    // Bonds are recorded by row number in both directions. For example, row 3 bonded to row 2 adds
    // 3 to connect[2] and 2 to connect[3].
    for (int j = 2; j <= n; ++j) {
        const int a = zm.ints[j][1];
        connect[j][0] = j;
        connect[a][0] = a;
        link(a, j);
        link(j, a);
    }
    names.assign(n + 1, "    ");
    for (int r = 1; r <= n; ++r)
        names[r] = zm.names[r][0];
    log.Line("ZMatcoorRes:");
    log.Fixed(FormatText("nat  x   y   z  ", 20));
    for (int r = 1; r <= n; ++r) {
        std::string s = "ATOM   " + FormatInt(r, 4) + "  " + zm.names[r][0] + zm.names[r][2] + " " + FormatInt(1, 4) + "    ";
        for (int k = 0; k < 3; ++k)
            s += FormatFixed(xyz[r][k], 8, 3);
        log.Fixed(s);
    }
    log.Fixed(FormatText("Connectivity matrix:", 20));
    for (int r = 1; r <= n; ++r) {
        std::string s = FormatInt(connect[r][0], 6) + "  ";
        for (int k = 1; k < 5; ++k)
            s += FormatInt(connect[r][k], 5);
        log.Fixed(s);
    }
}

// Builds one Z-matrix from the internal library for the residues plus a glycine cap, overwrites
// backbone dihedrals by atom name, turns the cap into frame atoms and converts the result to
// coordinates. Only the internal library is opened; the other two paths are only logged. phipsi
// holds (phi, psi) pairs for residues 0..n+1, so n = 1 needs six values.
void getxyzaaseqfipsi(CVzkState& state, const std::vector<std::string>& resNames, const std::vector<float>& phipsi,
                      CVzkTemplate& out)
{
    CVzkLibrary lib;
    lib.Open(LibraryPath(state, "/dat/bs_int_all94.dat"));
    state.log.Line("ZMfile:", lib.path);
    state.log.Line("ZMfileBEG:", LibraryPath(state, "/dat/bs_one_all94.dat"));
    state.log.Line("ZMfileFIN:", LibraryPath(state, "/dat/bs_fin_all94.dat"));
    std::vector<std::string> names = resNames;
    names.push_back("GLY ");
    const int n = static_cast<int>(resNames.size());
    auto phi = [&](int k) { return phipsi[2 * k]; };
    auto psi = [&](int k) { return phipsi[2 * k + 1]; };
    CVzkZMatrix zm;
    zm.Clear();
    // Sized n + 3 so that index n + 1, the cap, is valid.
    out.firstAtom.assign(n + 3, 0);
    for (int i = 1; i <= n + 1; ++i) {
        const int first = zm.Size() + 1;
        out.firstAtom[i] = first;
        int appended = 0;
        readreslibqv(state, lib, names[i - 1], i == 1 ? 0 : 1, zm, appended);
        // A residue that adds no rows has no library entry, and that stops the run.
        if (appended == 0) {
            state.log.Line("getXYZaaSeqFiPsi: ERROR! no library entry for residue:", names[i - 1]);
            throw CVzkStop::Condition({" residue " + TrimRight(names[i - 1]) + " has no entry in the residue libraries"});
        }
        for (int a = first; a <= zm.Size(); ++a) {
            // Names are matched on their first three characters: C takes phi, HA phi + 120, CB phi
            // − 120, O psi + 180, and N the previous residue's psi.
            const std::string n3 = zm.names[a][0].substr(0, 3);
            if (n3 == "C  ")
                zm.reals[a][2] = phi(i);
            else if (n3 == "HA ")
                zm.reals[a][2] = phi(i) + 120.0f;
            else if (n3 == "CB ")
                zm.reals[a][2] = phi(i) - 120.0f;
            else if (n3 == "O  ")
                zm.reals[a][2] = psi(i) + 180.0f;
            else if (n3 == "N  ")
                zm.reals[a][2] = psi(i - 1);
        }
    }
    // the cap's N, CA and C become frame atoms marking where the next residue would start
    const int capFirst = out.firstAtom[n + 1];
    // Keeps a full copy, cuts zm back to the real residues, then re-adds only the cap's N, CA and
    // C. Each becomes the next row with its own number, type DU and charge 0; C's bond partner is
    // taken one lower than in the cap.
    CVzkZMatrix cap = zm;
    zm.Resize(capFirst - 1);
    for (int a = capFirst; a <= cap.Size(); ++a) {
        const std::string n3 = cap.names[a][0].substr(0, 3);
        if (n3 != "N  " && n3 != "CA " && n3 != "C  ")
            continue;
        const int k = zm.Size() + 1;
        zm.Resize(k);
        zm.names[k] = {"DUMM", "DU  ", cap.names[a][2]};
        zm.ints[k] = {k, cap.ints[a][1] - (n3 == "C  " ? 1 : 0), cap.ints[a][2], cap.ints[a][3]};
        zm.reals[k] = cap.reals[a];
        zm.charge[k] = 0.0f;
        zm.ffType[k] = "DU";
    }
    // natom includes the three frame atoms, which callers drop by using natom − 3.
    out.natom = zm.Size();
    zmcoord01(state, out.natom, zm, out.xyz, out.connect, out.names);
    out.charge = zm.charge;
    out.ffTypes = zm.ffType;
}

// Each point is written in frame p's local axes relative to p4, then rebuilt from the same
// components on frame q's axes at q4. A point at p4 + 1·ax thus lands at q4 + 1·bx.
void rotmolby3p(CVzkState& state, const Vec3f& p1, const Vec3f& p2, const Vec3f& p3, const Vec3f& p4,
                const std::vector<Vec3f>& source, const Vec3f& q1, const Vec3f& q2, const Vec3f& q3, const Vec3f& q4,
                std::vector<Vec3f>& target)
{
    Vec3f ax, ay, az, oa, bx, by, bz, ob;
    getlocrefsyst(state, p1, p2, p3, p4, ax, ay, az, oa);
    getlocrefsyst(state, q1, q2, q3, q4, bx, by, bz, ob);
    target.resize(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const Vec3f rel = Sub(source[i], oa);
        float lx, ly, lz;
        scalarp(ax, rel, lx);
        scalarp(ay, rel, ly);
        scalarp(az, rel, lz);
        for (int k = 0; k < 3; ++k)
            target[i][k] = ob[k] + lx * bx[k] + ly * by[k] + lz * bz[k];
    }
}
