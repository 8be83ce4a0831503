// Test support for surfaces: a sphere surface of radius R about the origin made by the marching cubes
// and held in a surface set as molecule 0's surface, for a molecule whose style and scheme the test
// chooses (eight atoms at the box's corners, switched off, give the camera the scene's box).
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "ViewTestScene.h"
#include "app/surface/SurfaceSet.h"
#include "vectrix/Functional.h"
#include "vectrix/MarchingCubes.h"

namespace viewtest {

// |p| - R over the box [-L, L] in every axis.
class CSphereField : public CFunctional {
public:
    CSphereField(float radius, float half) : m_fRadius(radius), m_fHalf(half) {}
    void GetValues(int W, int H, int D, float*** values) override {
        for (int x = 0; x <= W; ++x)
            for (int y = 0; y <= H; ++y)
                for (int z = 0; z <= D; ++z) {
                    float px = -m_fHalf + 2 * m_fHalf * x / W, py = -m_fHalf + 2 * m_fHalf * y / H,
                          pz = -m_fHalf + 2 * m_fHalf * z / D;
                    values[x][y][z] = std::sqrt(px * px + py * py + pz * pz) - m_fRadius;
                }
    }
    float GetLevelValue() override { return 0.0f; }
    void SetProcessListener(CProcessListener*) override {}
    void Stop() override {}

private:
    float m_fRadius, m_fHalf;
};

class CSurfaceScene {
public:
    static constexpr float RADIUS = 5.0f, HALF = 7.0f;

    explicit CSurfaceScene(int cells = 24) : m_Field(RADIUS, HALF) {
        m_pMolecule = m_Scene.AddMolecule();
        for (int corner = 0; corner < 8; ++corner) {
            CAtom* atom = m_Scene.AddAtom(m_pMolecule, corner & 1 ? 6.0f : -6.0f, corner & 2 ? 6.0f : -6.0f,
                                          corner & 4 ? 6.0f : -6.0f, 0);
            atom->m_property->m_flags |= CPropertyManager::OFF;
        }
        m_Scene.Finish();
        auto grid = std::make_unique<CMarchingCubes>();
        grid->SetFunctional(&m_Field);
        grid->SetWidth(cells);
        grid->SetHeight(cells);
        grid->SetDepth(cells);
        const CPoint3f corners[2] = {CPoint3f(-HALF, -HALF, -HALF), CPoint3f(HALF, HALF, HALF)};
        grid->SetBounds(corners);
        m_nCount = grid->Compute();
        auto vertices = std::make_unique<float[]>(m_nCount);
        auto normals = std::make_unique<float[]>(m_nCount);
        auto colors = std::make_unique<float[]>(m_nCount / 3 * 4);
        for (int i = 0; i < m_nCount / 3 * 4; ++i)
            colors[i] = 0.25f;
        grid->Result(vertices.get(), normals.get());
        m_Set.Resize(1);
        CMarchingCubes* g = grid.release();
        m_Set.ReplaceSurface(0, &g, std::move(vertices), std::move(normals), std::move(colors), m_nCount, m_pMolecule);
        m_Dots = CSurfaceSet::GetGridDots(*m_Set.GetGrid(0));
    }

    // The molecule's surface shown in a style and scheme.
    void Show(int style, int scheme) {
        CNodeProperty* p = m_pMolecule->m_property;
        p->m_flags = (p->m_flags & ~CPropertyManager::OFF) | CPropertyManager::ON;
        p->m_style = style;
        p->m_scheme = scheme;
    }
    // Per-dot values under a scheme, with their range.
    void SetValues(int scheme, const std::vector<float>& values, float min, float max) {
        CMaskedValues* v = m_pMolecule->CreateMaskedValues(scheme, static_cast<int>(values.size()));
        std::copy(values.begin(), values.end(), v->m_values.get());
        v->m_min = min;
        v->m_max = max;
    }
    // Each dot's value under the scheme is value(dot), with the range of the values (and 0); returns
    // the values.
    template <class Value>
    std::vector<float> SetValuesFrom(int scheme, Value value, float* lo, float* hi) {
        std::vector<float> values;
        *lo = *hi = 0.0f;
        for (const CPoint3f& d : m_Dots) {
            values.push_back(value(d));
            *lo = std::min(*lo, values.back());
            *hi = std::max(*hi, values.back());
        }
        SetValues(scheme, values, *lo, *hi);
        return values;
    }
    // Each dot's value is its x.
    std::vector<float> SetValuesFromX(int scheme, float* lo, float* hi) {
        return SetValuesFrom(scheme, [](const CPoint3f& d) { return d.x; }, lo, hi);
    }
    // The dot number of each vertex of the triangle list (its point is that dot's point).
    std::vector<int> VertexDots() const {
        std::map<std::tuple<float, float, float>, int> index;
        for (size_t d = 0; d < m_Dots.size(); ++d)
            index[{m_Dots[d].x, m_Dots[d].y, m_Dots[d].z}] = static_cast<int>(d);
        std::vector<int> result;
        const float* v = Tables().m_ppVertices[0];
        for (int i = 0; i < m_nCount / 3; ++i)
            result.push_back(index.at({v[3 * i], v[3 * i + 1], v[3 * i + 2]}));
        return result;
    }

    CSurfaceTables Tables() const { return const_cast<CSurfaceSet&>(m_Set).GetTables(); }
    const float* Colors() const { return Tables().m_ppColors[0]; }
    CVector_CNode* List() { return m_Scene.List(); }
    CMolecule* Molecule() { return m_pMolecule; }
    const std::vector<CPoint3f>& Dots() const { return m_Dots; }
    int VertexCount() const { return m_nCount / 3; }

private:
    CTestScene m_Scene;
    CMolecule* m_pMolecule;
    CSphereField m_Field;
    CSurfaceSet m_Set;
    std::vector<CPoint3f> m_Dots;
    int m_nCount = 0;
};

} // namespace viewtest
