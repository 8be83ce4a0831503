// The smooth molecular-surface field of one molecule as the marching-cubes extractor's scalar
// field: negative inside the solvent-grown atom spheres of its amino-acid residues, 0 on the
// smooth surface, positive outside.
#pragma once

#include <atomic>

#include "vectrix/Functional.h"

class CMolecule;
class CProcessListener;

class CMarchingCubesFunc : public CFunctional {
public:
    CMarchingCubesFunc() = default;
    ~CMarchingCubesFunc() override = default;
    CMarchingCubesFunc(const CMarchingCubesFunc&) = delete;
    CMarchingCubesFunc& operator=(const CMarchingCubesFunc&) = delete;

    // Fills values[i][j][k] over the molecule's box widened by GetMargin on every side, W x H x D
    // cells. Reports start, progress "Calculating the surfaces points..." per residue and finish.
    // A molecule without amino-acid residues leaves the lattice all 0 and reports no finish;
    // a stop leaves partial sums (never below 0, so no surface comes out) and reports no finish.
    // Parameters that cannot give a field (a cell count below 1, a solvent or smoothing that is
    // not a finite number, a smoothing of -3 or less) are rejected before any work: nothing is
    // reported and an addressable lattice reads as far outside.
    void GetValues(int W, int H, int D, float*** values) override;
    float GetLevelValue() override { return 0.0f; }
    // Handing over the listener starts a new run of the surface task: it also clears a stop left
    // from an earlier run (as ResetStop does).
    void SetProcessListener(CProcessListener* listener) override;
    // Asks the computation to end. A stop that comes before GetValues begins, or between two
    // molecules, is kept: GetValues then ends at once, until ResetStop or SetProcessListener.
    void Stop() override { m_bStop.store(true); }
    void ResetStop() { m_bStop.store(false); }
    bool IsStopped() const { return m_bStop.load(); }

    void SetData(CMolecule* molecule) { m_pMolecule = molecule; }
    CMolecule* GetData() const { return m_pMolecule; }
    // Solvent radius added to every atom radius, in ångströms.
    void SetSolvent(float solvent) { m_solvent = solvent; }
    float GetSolvent() const { return m_solvent; }
    // Smoothing width of the soft minimum, in ångströms. Values too small for float arithmetic
    // (0, negative, tiny) are raised to a floor when computing (CSmoothSurfaceField::EffectiveSmooth);
    // the box margin still uses the value as set, as the caller's grid box does.
    void SetSmooth(float smooth) { m_smooth = smooth; }
    float GetSmooth() const { return m_smooth; }
    // Threads that fill the lattice; 0 (the default) takes the cores this process may use, at most 8.
    void SetThreadCount(int threads) { m_nThreads = threads; }

    // The margin by which the grid box exceeds the molecule's bounding box:
    // ln(smooth + 3) + solvent, natural logarithm, in ångströms.
    static float GetMargin(float solvent, float smooth);

private:
    CProcessListener* m_pListener = nullptr;
    CMolecule* m_pMolecule = nullptr;
    float m_solvent = 0.5f;
    float m_smooth = 0.2f;
    std::atomic<bool> m_bStop{false};
    int m_nThreads = 0;
};
