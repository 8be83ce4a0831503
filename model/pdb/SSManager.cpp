// The secondary-structure axis of every protein chain.
#include "model/pdb/SSManager.h"

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "vectrix/Math.h"
#include "vectrix/Tuple3f.h"

namespace {

const int ITERATIONS = 6;
const float INITIAL_LENGTH = 1.5f;  // Angstrom

CVector3f CaOf(CResidue* residue) {
    const CAtom* ca = residue->m_caAtom;
    return CVector3f(ca->m_x, ca->m_y, ca->m_z);
}

void Store(float* target, const CTuple3f& v) { v.Get(target); }

// S and E of every segment: P -/+ (L / 3) D.
void PlaceEnds(std::vector<CSegment>& segments) {
    for (CSegment& s : segments)
        for (int k = 0; k < 3; ++k) {
            s.m_start[k] = s.m_point[k] - s.m_length / 3.0f * s.m_direction[k];
            s.m_end[k] = s.m_point[k] + s.m_length / 3.0f * s.m_direction[k];
        }
}

// Each segment spans from its joint with the previous segment to its joint with the next one
// (its own end at a chain's end). S and E are not changed here, so every joint uses the ends
// placed before the step.
void Join(std::vector<CSegment>& segments) {
    size_t n = segments.size();
    for (size_t i = 0; i < n; ++i) {
        CSegment& s = segments[i];
        float before[3], after[3];
        for (int k = 0; k < 3; ++k) {
            before[k] = s.m_chainStart || i == 0 ? s.m_start[k] : (segments[i - 1].m_end[k] + s.m_start[k]) / 2.0f;
            after[k] = s.m_chainEnd || i + 1 == n ? s.m_end[k] : (s.m_end[k] + segments[i + 1].m_start[k]) / 2.0f;
            s.m_direction[k] = after[k] - before[k];
            s.m_point[k] = (before[k] + after[k]) / 2.0f;
        }
        s.m_length = CMath::length(s.m_direction);
        CMath::normalize(s.m_direction);  // a zero direction (coincident joints) stays zero
    }
}

// Directions averaged with their neighbours in place (not normalised).
void Smooth(std::vector<CSegment>& segments) {
    size_t n = segments.size();
    for (size_t i = 0; i < n; ++i) {
        CSegment& s = segments[i];
        bool hasPrev = !s.m_chainStart && i > 0, hasNext = !s.m_chainEnd && i + 1 < n;
        for (int k = 0; k < 3; ++k) {
            float sum = s.m_direction[k];
            int count = 1;
            if (hasPrev) { sum += segments[i - 1].m_direction[k]; ++count; }
            if (hasNext) { sum += segments[i + 1].m_direction[k]; ++count; }
            s.m_direction[k] = sum / static_cast<float>(count);
        }
    }
}

}  // namespace

void CSSManager::CalculateAxes(CMolecule* molecule) {
    if (molecule) ProcessFeatures(molecule);
}

void CSSManager::ProcessFeatures(CMolecule* molecule) {
    // One segment per amino acid: sized once, so that a large structure fills its pages once
    // instead of again at every doubling.
    std::vector<CSegment> segments;
    segments.reserve(static_cast<size_t>(molecule->CountAminos()));
    std::vector<CVector3f> ca;
    for (int c = 0; c < molecule->CountChains(); ++c) {
        CChain* chain = molecule->GetChain(c);
        if (!chain || chain->m_hetero != 0) continue;
        int n = chain->CountAminos();
        if (n < 4) continue;
        ca.clear();
        for (int k = 0; k < n; ++k) ca.push_back(CaOf(chain->GetAmino(k)));
        size_t first = segments.size();
        for (int k = 0; k < n; ++k) {
            CSegment s;
            s.m_residue = chain->GetAmino(k);
            s.m_chainStart = k == 0;
            s.m_chainEnd = k == n - 1;
            int w = k > n - 4 ? n - 4 : k;
            CVector3f b1 = ca[w] + ca[w + 2] - ca[w + 1] * 2.0f;
            CVector3f b2 = ca[w + 1] + ca[w + 3] - ca[w + 2] * 2.0f;
            CVector3f d = b1 & b2;
            d.Normalize();  // collinear CA atoms give a zero direction, never NaN
            Store(s.m_direction, d);
            s.m_length = INITIAL_LENGTH;
            int m = k == 0 ? 0 : (k <= n - 3 ? k - 1 : n - 4);
            CVector3f p = (ca[m] + ca[m + 1] + ca[m + 2] + ca[m + 3]) * 0.25f;
            Store(s.m_point, p);
            segments.push_back(s);
        }
        // Move the chain's end pieces outwards along their directions.
        auto shift = [&](size_t i, float by) {
            for (int k = 0; k < 3; ++k) segments[i].m_point[k] += by * segments[i].m_direction[k];
        };
        size_t last = segments.size() - 1;
        shift(first, -3.0f);
        shift(last - 1, 2.0f);
        shift(last, 3.0f);
    }
    ProcessSegments(segments);
}

void CSSManager::ProcessSegments(std::vector<CSegment>& segments) {
    for (int it = 0; it < ITERATIONS; ++it) {
        PlaceEnds(segments);
        Join(segments);
        Smooth(segments);
        PlaceEnds(segments);
        Join(segments);
    }
    for (CSegment& s : segments) {
        CResidue* r = s.m_residue;
        for (int k = 0; k < 3; ++k) {
            r->m_axisStart[k] = s.m_point[k] - s.m_length / 2.0f * s.m_direction[k];
            r->m_axisEnd[k] = s.m_point[k] + s.m_length / 2.0f * s.m_direction[k];
        }
    }
}
