// Internal coordinates to Cartesian, short ideal peptides from the library, and rigid superposition
// on three points, with the single-precision vector routines they use.
#pragma once

#include "VzkState.h"

#include <array>
#include <string>
#include <vector>

using Vec3f = std::array<float, 3>;

void scalarp(const Vec3f& a, const Vec3f& b, float& s);
// Normalisations stop the run on a vector of zero length (a degenerate frame).
void vectornrm1(CVzkState& state, Vec3f& v);
void vectornrm2(CVzkState& state, const Vec3f& v, Vec3f& w);
void vectorp(const Vec3f& a, const Vec3f& b, Vec3f& c);
void getlocrefsyst(CVzkState& state, const Vec3f& A, const Vec3f& B, const Vec3f& C, const Vec3f& D, Vec3f& ex,
                   Vec3f& ey, Vec3f& ez, Vec3f& o);
void getrotmatrix01(const Vec3f& a1, const Vec3f& a2, const Vec3f& a3, const Vec3f& oa, const Vec3f& b1,
                    const Vec3f& b2, const Vec3f& b3, const Vec3f& ob, float M[3][3], Vec3f& t);

// Z-matrix rows 1..n of zm to coordinates (indexed by the atoms' own numbers, 1-based) and the
// connectivity table (own number, then up to four bonded atoms).
void zmcoord01(CVzkState& state, int n, const CVzkZMatrix& zm, std::vector<Vec3f>& xyz,
               std::vector<std::array<int, 5>>& connect, std::vector<std::string>& names);

// A template chain of the n residues (internal library) and a glycine cap with the given backbone
// dihedrals (phi, psi of residues 0 .. n+1); the cap is replaced by three frame atoms.
struct CVzkTemplate {
    int natom = 0;
    std::vector<Vec3f> xyz;
    std::vector<float> charge;
    std::vector<std::string> names, ffTypes;
    std::vector<int> firstAtom;
    std::vector<std::array<int, 5>> connect;
};
void getxyzaaseqfipsi(CVzkState& state, const std::vector<std::string>& resNames, const std::vector<float>& phipsi,
                      CVzkTemplate& out);

// Moves `source` rigidly from the frame (p1, p2, p3; origin p4) onto the frame (q1, q2, q3; origin q4).
void rotmolby3p(CVzkState& state, const Vec3f& p1, const Vec3f& p2, const Vec3f& p3, const Vec3f& p4,
                const std::vector<Vec3f>& source, const Vec3f& q1, const Vec3f& q2, const Vec3f& q3, const Vec3f& q4,
                std::vector<Vec3f>& target);
