// Surface colours without a screen: one colour per molecule under an ordinary scheme (white when the
// scheme has none), value colours per vertex in dot order between the molecule's own borders, a flat
// range, fewer values than dots, a value scheme without values, and a hidden molecule.
#include <gtest/gtest.h>

#include "SurfaceTestScene.h"
#include "model/colour/ColorManager.h"
#include "view/ViewSettings.h"
#include "view/surface/SurfaceColoring.h"

using viewtest::CSurfaceScene;

namespace {

const int CUSTOM = CColorManager::SCHEME_CUSTOM, CHARGE = CColorManager::SCHEME_CHARGE;
const int SOLID = CPropertyManager::MOLECULE_SURFACE_SOLID;

class SurfaceColoring_ : public ::testing::Test {
protected:
    void SetUp() override {
        settings.m_ColorSource = [](int flags, int scheme, CNode*, float* rgb) {
            auto set = [rgb](float r, float g, float b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; return 1; };
            if (flags & CPropertyManager::SELECTED_NODE)
                return set(1, 0, 1);
            return scheme == CColorManager::SCHEME_CUSTOM ? set(0.2f, 0.4f, 0.6f) : 0;
        };
    }
    void Color() { SurfaceColoring::ColorSurfaces(scene.Tables(), scene.List(), settings, &manager, 0.6f); }
    // The colour of vertex v.
    std::vector<float> At(int v) const {
        const float* c = scene.Colors() + 4 * v;
        return {c[0], c[1], c[2], c[3]};
    }

    CSurfaceScene scene;
    CViewSettings settings;
    CColorManager manager;
};

} // namespace

TEST_F(SurfaceColoring_, OneColourPerMoleculeUnderAnOrdinaryScheme) {
    struct Case {
        int scheme;
        bool selected;
        std::vector<float> rgba;
    } cases[] = {
        {CUSTOM, false, {0.2f, 0.4f, 0.6f, 0.6f}},
        {CColorManager::SCHEME_ELEMENT, false, {1, 1, 1, 0.6f}},  // no colour for a molecule: white
        {CUSTOM, true, {1, 0, 1, 0.6f}},                          // a selected molecule's selection colour
    };
    for (const Case& c : cases) {
        scene.Show(SOLID, c.scheme);
        c.selected ? scene.Molecule()->Select() : scene.Molecule()->Deselect();
        Color();
        for (int v : {0, scene.VertexCount() / 2, scene.VertexCount() - 1})
            for (int k = 0; k < 4; ++k)
                EXPECT_FLOAT_EQ(At(v)[k], c.rgba[k]) << c.scheme << " vertex " << v;
    }
}

TEST_F(SurfaceColoring_, ValueColoursFollowTheDotsBetweenTheMoleculesOwnBorders) {
    scene.Show(SOLID, CHARGE);
    // Each dot's value changes along every axis, so the x, y and z edges met at one grid point all
    // carry different values: a value taken by the wrong edge shows. The extremes get the border
    // colours, 0 is white.
    float lo, hi;
    std::vector<float> values =
        scene.SetValuesFrom(CHARGE, [](const CPoint3f& d) { return d.x + 0.61f * d.y + 0.37f * d.z; }, &lo, &hi);
    Color();
    std::vector<int> dots = scene.VertexDots();
    int red = 0, blue = 0;
    for (int v = 0; v < scene.VertexCount(); ++v) {
        float value = values[dots[v]];
        std::vector<float> c = At(v);
        EXPECT_FLOAT_EQ(c[3], 0.6f);
        if (value == hi) {
            EXPECT_EQ(c, (std::vector<float>{1, 0, 0, 0.6f}));
            ++red;
        } else if (value == lo) {
            EXPECT_EQ(c, (std::vector<float>{0, 0, 1, 0.6f}));
            ++blue;
        } else if (value > 0) {
            EXPECT_FLOAT_EQ(c[0], 1.0f);
            EXPECT_NEAR(c[1], (hi - value) / hi, 1e-5) << v;
        } else if (value < 0) {
            EXPECT_FLOAT_EQ(c[2], 1.0f);
            EXPECT_NEAR(c[0], (lo - value) / lo, 1e-5) << v;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
}

TEST_F(SurfaceColoring_, FlatRangesShortValuesAndMissingValuesStayInBounds) {
    scene.Show(SOLID, CHARGE);
    const int dots = static_cast<int>(scene.Dots().size());
    // Fewer values than dots: those past the last value are white, the others coloured.
    scene.SetValues(CHARGE, std::vector<float>(dots / 2, -1.0f), -1.0f, 1.0f);
    Color();
    std::vector<int> vertexDots = scene.VertexDots();
    for (int v = 0; v < scene.VertexCount(); ++v) {
        std::vector<float> c = At(v);
        if (vertexDots[v] < dots / 2)
            EXPECT_EQ(c, (std::vector<float>{0, 0, 1, 0.6f})) << v;
        else
            EXPECT_EQ(c, (std::vector<float>{1, 1, 1, 0.6f})) << v;
    }
    // Every value the same (minimum = maximum): the middle colour.
    scene.SetValues(CHARGE, std::vector<float>(dots, 0.5f), 0.5f, 0.5f);
    Color();
    for (int v = 0; v < scene.VertexCount(); ++v)
        EXPECT_EQ(At(v), (std::vector<float>{1, 1, 1, 0.6f}));
    // Under the hydrophobicity scheme there are no values: the colours stay, only alpha is set.
    scene.Show(SOLID, CColorManager::SCHEME_HIDROPHOBICITY);
    float* colors = scene.Tables().m_ppColors[0];
    colors[0] = 0.3f, colors[3] = 0.1f;
    Color();
    EXPECT_FLOAT_EQ(At(0)[0], 0.3f);
    EXPECT_FLOAT_EQ(At(0)[3], 0.6f);
    // A hidden molecule's colours are not touched.
    scene.Show(SOLID, CUSTOM);
    scene.Molecule()->m_property->m_flags |= CPropertyManager::HIDDEN;
    colors[3] = 0.1f;
    Color();
    EXPECT_FLOAT_EQ(At(0)[0], 0.3f);
    EXPECT_FLOAT_EQ(At(0)[3], 0.1f);
}
