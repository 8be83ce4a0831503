// The smooth molecular-surface field on a regular lattice: at every lattice point a soft minimum,
// -smooth * ln(sum exp((solvent + r - d) / smooth)), over the atoms of nearby residues, of the
// distances d to the atoms' solvent-grown spheres. Works on plain atom arrays, so that it needs no
// molecule tree; CMarchingCubesFunc feeds it from a molecule.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

// One atom taking part: position and van der Waals radius, in ångströms.
struct CFieldAtom {
    float x, y, z, radius;
};

// One residue: a run of atoms and the residue's bounding box (the box enclosing every atom sphere).
struct CFieldResidue {
    int first;
    int count;
    float min[3];
    float max[3];
};

class CSmoothSurfaceField {
public:
    enum Result {
        FIELD_DONE,      // the lattice holds the field
        FIELD_EMPTY,     // no residue: the lattice is all 0
        FIELD_STOPPED,   // the stop flag ended the fill: the lattice holds partial sums
        FIELD_REJECTED   // parameters that cannot give a field: nothing was computed
    };

    // Sum given to a lattice point that no residue reaches, before the logarithm.
    static constexpr float EMPTY_SUM = 1e-31f;
    // Value written over an addressable lattice when the parameters are rejected: plainly outside.
    static constexpr float OUTSIDE_VALUE = 1e30f;
    // The smoothing width never goes below this many ångströms, nor below 1/160 of the largest
    // solvent-grown radius: below that the exponents leave the float range (see Fill).
    static constexpr float MIN_SMOOTH = 0.01f;
    static constexpr float MAX_EXPONENT_RANGE = 160.0f;

    CSmoothSurfaceField() = default;

    // Margin around the molecule box: ln(smooth + 3) + solvent (natural logarithm), in ångströms.
    static float Margin(float solvent, float smooth);

    void Clear();
    // Appends a residue of count atoms with its bounding box.
    void AddResidue(const CFieldAtom* atoms, int count, const float min[3], const float max[3]);
    // The molecule's bounding box; the lattice spans it widened by the margin.
    void SetBox(const float min[3], const float max[3]);
    void SetSolvent(float solvent) { m_solvent = solvent; }
    void SetSmooth(float smooth) { m_smooth = smooth; }
    // Threads filling the lattice in slabs along x; 0 takes the cores this process may use (at most 8).
    // The values do not depend on it: every point sums its terms in the same order.
    void SetThreadCount(int threads) { m_threads = threads; }

    int CountResidues() const { return static_cast<int>(m_residues.size()); }
    // The smoothing width the arithmetic uses (the set width, raised to the floor above).
    float EffectiveSmooth() const;
    // Lattice origin and steps for W x H x D cells; false when they are not finite and positive.
    bool GetLattice(int W, int H, int D, float* origin, float* step) const;

    // Writes OUTSIDE_VALUE over the whole lattice (nothing when it is not addressable).
    static void MarkOutside(int W, int H, int D, float*** values);

    // Fills values[i][j][k], 0 <= i <= W, 0 <= j <= H, 0 <= k <= D (the caller's array).
    // progress (may be empty) hears whole percents of the residues done as they change, on the
    // calling thread. stop is polled by every loop, also inside a residue.
    Result Fill(int W, int H, int D, float*** values, const std::atomic<bool>& stop,
                const std::function<void(int)>& progress) const;

private:
    struct Slab;
    void FillSlab(const Slab& slab, float*** values, const std::atomic<bool>& stop,
                  std::atomic<long>& done, const std::function<void()>& tick) const;

    std::vector<CFieldAtom> m_atoms;
    std::vector<CFieldResidue> m_residues;
    float m_boxMin[3] = {0, 0, 0};
    float m_boxMax[3] = {0, 0, 0};
    float m_solvent = 0.5f;
    float m_smooth = 0.2f;
    int m_threads = 0;
};
