// Backbone hydrogen bonds of every protein chain.
#include "model/pdb/HBondManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/pdb/CellGrid.h"
#include "model/pdb/HBondEnergy.h"
#include "model/pdb/RelationManager.h"

thread_local float CHBondManager::nx = 0.0f;
thread_local float CHBondManager::ny = 0.0f;
thread_local float CHBondManager::nz = 0.0f;
thread_local float CHBondManager::hx = 0.0f;
thread_local float CHBondManager::hy = 0.0f;
thread_local float CHBondManager::hz = 0.0f;
thread_local CAtom* CHBondManager::optr = nullptr;

namespace {

// Acceptors farther than 9 Angstrom CA to CA are not considered (squared, in 1/250 A).
const float MAX_CA_DISTANCE2 = 5062500.0f;

// Candidate acceptors are gathered through cell lists over the CA atoms with a cut-off a little
// above 9 A; the exact test below then decides, so the result is that of comparing every pair.
const float CANDIDATE_CUTOFF = 9.01f;

struct CBackbone {
    CAtom* n;
    CAtom* o;
    float ca[3], c[3], on[3], nn[3];  // scaled positions of CA, C, O, N
};

void Scaled(const CAtom* atom, float* out) {
    out[0] = atom->m_x * hbond::SCALE;
    out[1] = atom->m_y * hbond::SCALE;
    out[2] = atom->m_z * hbond::SCALE;
}

float Distance2(const float* a, const float* b) {
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

void AddHBond(CMolecule* molecule, CAtom* n, CAtom* o) {
    // A pair that is already bonded (coincident atoms) keeps its bond; the new one would be
    // refused by both atoms and belong to nobody.
    CBond* bond = CRelationManager::Bond(n, o, molecule->GetBondStore());
    if (!bond) return;
    bond->m_type |= CBond::HYDROGEN;
    molecule->m_hBonds->Add(bond);
}

struct CWork {
    std::vector<CBackbone> bb;
    std::vector<float> ca;                    // CA coordinates in Angstrom, for the cell lists
    std::vector<std::vector<int>> candidates; // per residue: residues with CA near, ascending
    CCellGrid grid;
};

void ChainHBonds(CMolecule* molecule, CChain* chain, CWork& work) {
    std::vector<CBackbone>& bb = work.bb;
    int count = chain->CountAminos();
    bb.clear();
    for (int i = 0; i < count; ++i) {
        CResidue* r = chain->GetAmino(i);
        CBackbone b;
        b.n = r->GetAtom("N");
        b.o = r->GetAtom("O");
        CAtom* c = r->GetAtom("C");
        CAtom* ca = r->GetAtom("CA");
        if (!b.n || !b.o || !c || !ca) return;  // an amino-acid residue always has all four
        Scaled(ca, b.ca);
        Scaled(c, b.c);
        Scaled(b.o, b.on);
        Scaled(b.n, b.nn);
        bb.push_back(b);
    }
    // Near pairs of CA atoms, each residue's list in chain order (the order decides between equal
    // energies).
    work.ca.resize(3 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) work.ca[3 * static_cast<size_t>(i) + k] = bb[static_cast<size_t>(i)].ca[k] / hbond::SCALE;
    if (work.candidates.size() < static_cast<size_t>(count)) work.candidates.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) work.candidates[static_cast<size_t>(i)].clear();
    work.grid.Build(work.ca.data(), count, CANDIDATE_CUTOFF, count);
    work.grid.ForEachPair([&](int a, int b, float) {
        work.candidates[static_cast<size_t>(a)].push_back(b);
        work.candidates[static_cast<size_t>(b)].push_back(a);
    });
    for (int i = 0; i < count; ++i) {
        std::vector<int>& c = work.candidates[static_cast<size_t>(i)];
        std::sort(c.begin(), c.end());
    }
    for (int i = 1; i < count; ++i) {
        // H lies 1 A from N, along the preceding residue's O->C direction.
        const CBackbone& prev = bb[static_cast<size_t>(i - 1)];
        const CBackbone& donor = bb[static_cast<size_t>(i)];
        float d[3] = {prev.c[0] - prev.on[0], prev.c[1] - prev.on[1], prev.c[2] - prev.on[2]};
        float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (!(len > 0.0f)) continue;  // C and O at one place: there is no direction for H
        float h[3];
        for (int k = 0; k < 3; ++k) h[k] = donor.nn[k] + d[k] * hbond::SCALE / len;
        int best = 0, second = 0;
        CAtom* bestO = nullptr;
        CAtom* secondO = nullptr;
        for (int j : work.candidates[static_cast<size_t>(i)]) {
            if (j == i || j == i - 1) continue;
            const CBackbone& acc = bb[static_cast<size_t>(j)];
            if (!(Distance2(donor.ca, acc.ca) <= MAX_CA_DISTANCE2)) continue;
            int e = hbond::Energy(donor.nn, h, acc.c, acc.on);
            if (e == 0) continue;
            if (e < best) {
                second = best;
                secondO = bestO;
                best = e;
                bestO = acc.o;
            } else if (e < second) {
                second = e;
                secondO = acc.o;
            }
        }
        CHBondManager::nx = donor.nn[0];
        CHBondManager::ny = donor.nn[1];
        CHBondManager::nz = donor.nn[2];
        CHBondManager::hx = h[0];
        CHBondManager::hy = h[1];
        CHBondManager::hz = h[2];
        if (best == 0) continue;
        if (second != 0) AddHBond(molecule, donor.n, secondO);
        AddHBond(molecule, donor.n, bestO);
    }
}

}  // namespace

void CHBondManager::CreateHBonds(CMolecule* molecule) {
    if (!molecule || !molecule->m_hBonds) return;
    CWork work;
    for (int c = 0; c < molecule->CountChains(); ++c) {
        CChain* chain = molecule->GetChain(c);
        if (chain && chain->m_hetero == 0) ChainHBonds(molecule, chain, work);
    }
}

float CHBondManager::CalculateBondEnergy(CResidue* acceptor) {
    if (!acceptor) return 0.0f;
    CAtom* c = acceptor->GetAtom("C");
    CAtom* o = acceptor->GetAtom("O");
    optr = o;
    if (!c || !o) return 0.0f;
    float n[3] = {nx, ny, nz}, h[3] = {hx, hy, hz}, cs[3], os[3];
    Scaled(c, cs);
    Scaled(o, os);
    return static_cast<float>(hbond::Energy(n, h, cs, os));
}
