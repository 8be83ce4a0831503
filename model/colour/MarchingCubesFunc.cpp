// Feeds the smooth surface field from a molecule's amino-acid residues and reports to the
// surface task's listener.
#include "model/colour/MarchingCubesFunc.h"

#include <vector>

#include "basekit/ProcessListener.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/colour/SmoothSurfaceField.h"

namespace {
const char* const PROGRESS_TEXT = "Calculating the surfaces points...";

// The node's bounding box serves both as the molecule's lattice box and as each residue's near
// box.
void BoxOf(const CNode* node, float* min, float* max) {
    min[0] = node->m_minX; min[1] = node->m_minY; min[2] = node->m_minZ;
    max[0] = node->m_maxX; max[1] = node->m_maxY; max[2] = node->m_maxZ;
}
}  // namespace

float CMarchingCubesFunc::GetMargin(float solvent, float smooth) {
    return CSmoothSurfaceField::Margin(solvent, smooth);
}

void CMarchingCubesFunc::SetProcessListener(CProcessListener* listener) {
    m_pListener = listener;
    m_bStop.store(false);
}

void CMarchingCubesFunc::GetValues(int W, int H, int D, float*** values) {
    // A new field is built on every call, so no atoms from an earlier run remain in it.
    CSmoothSurfaceField field;
    field.SetSolvent(m_solvent);
    field.SetSmooth(m_smooth);
    field.SetThreadCount(m_nThreads);
    if (m_pMolecule) {
        float min[3], max[3];
        BoxOf(m_pMolecule, min, max);
        field.SetBox(min, max);
    }
    float origin[3], step[3];
    // With no molecule or an unusable lattice, every point reads as far outside and the listener
    // hears nothing.
    if (!m_pMolecule || !field.GetLattice(W, H, D, origin, step)) {
        CSmoothSurfaceField::MarkOutside(W, H, D, values);
        return;
    }
    if (m_bStop.load()) {
        // A stop that came first: an empty lattice, and the listener hears nothing.
        std::atomic<bool> stopped{true};
        field.Fill(W, H, D, values, stopped, nullptr);
        return;
    }
    if (m_pListener) m_pListener->OnStart();

    // Only the chain's amino-acid residues feed the field. The buffer is reused per residue
    // because AddResidue copies the atoms, and a residue without atoms is dropped there.
    std::vector<CFieldAtom> atoms;
    for (int c = 0; c < m_pMolecule->CountChains(); ++c) {
        CChain* chain = m_pMolecule->GetChain(c);
        if (!chain) continue;
        for (int r = 0; r < chain->CountAminos(); ++r) {
            CResidue* residue = chain->GetAmino(r);
            if (!residue) continue;
            atoms.clear();
            for (int a = 0; a < residue->CountAtoms(); ++a) {
                CAtom* atom = residue->GetAtom(a);
                if (atom) atoms.push_back(CFieldAtom{atom->m_x, atom->m_y, atom->m_z, atom->GetRadius()});
            }
            float min[3], max[3];
            BoxOf(residue, min, max);
            field.AddResidue(atoms.data(), static_cast<int>(atoms.size()), min, max);
        }
    }
    // The listener in effect at this point receives all progress, even if SetProcessListener
    // replaces it during the fill.
    CProcessListener* listener = m_pListener;
    auto progress = [listener](int percent) {
        if (listener) listener->OnProgress(PROGRESS_TEXT, percent);
    };
    // Finish is reported only for a completed fill; an empty field or a stopped fill reports none.
    if (field.Fill(W, H, D, values, m_bStop, progress) == CSmoothSurfaceField::FIELD_DONE && m_pListener)
        m_pListener->OnFinish();
}
