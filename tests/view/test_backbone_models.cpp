// The backbone models' geometry without a context: slice and strip sizes per style and length,
// curve values at known places, a straight rod for an ideal helix, frames without shear, the
// arrow head, and degenerate chains that must neither read outside their points nor make NaNs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BackboneTestChain.h"
#include "ViewTestScene.h"
#include "vectrix/PyramidOfView.h"
#include "view/backbone/BackboneModels.h"

using viewtest::CBackboneScene;
using viewtest::IdealHelix;
using viewtest::SBackboneResidue;
using viewtest::Strand;
using PM = CPropertyManager;

namespace {

constexpr int RIBBON_WIRE = PM::PROTEIN_STRUCTURE_RIBBON_MODEL_WIRE, RIBBON_FLAT = PM::PROTEIN_STRUCTURE_RIBBON_MODEL_FLAT,
              RIBBON_SOLID = PM::PROTEIN_STRUCTURE_RIBBON_MODEL_SOLID, SCHEMATIC_WIRE = PM::PROTEIN_STRUCTURE_SCHEMATIC_WIRE,
              SCHEMATIC_SOLID = PM::PROTEIN_STRUCTURE_SCHEMATIC_SOLID, TRACE_WIRE = PM::PROTEIN_STRUCTURE_TRACE_WIRE,
              TRACE_SOLID = PM::PROTEIN_STRUCTURE_TRACE_SOLID, WORM_WIRE = PM::PROTEIN_STRUCTURE_WORM_WIRE,
              WORM_SOLID = PM::PROTEIN_STRUCTURE_WORM_SOLID;

CViewSettings Settings(int level = 15) {
    CViewSettings s;
    s.m_nDetailLevel = level;
    return s;
}

// Every float of every array the models keep is a number.
bool AllFinite(const CBackboneModels& b) {
    auto finite = [](const std::vector<float>& v) {
        for (float f : v)
            if (!std::isfinite(f))
                return false;
        return true;
    };
    auto frames = [](const std::vector<CMatrix3f>& v) {
        for (const CMatrix3f& m : v)
            for (auto& row : m.m)
                for (float f : row)
                    if (!std::isfinite(f))
                        return false;
        return true;
    };
    auto strips = [](const CStripBatch& s) {
        for (int i = 0; i < s.CountStrips(); ++i)
            for (int k = 0; k < s.GetStripCount(i) * 3; ++k)
                if (!std::isfinite(s.Coordinates()[s.GetStripFirst(i) * 3 + k]))
                    return false;
        return true;
    };
    return finite(b.m_Ribbon.m_Lines.m_Vertices) && finite(b.m_Ribbon.m_Normals) && finite(b.m_Ribbon.m_Twists) &&
           frames(b.m_Ribbon.m_Frames) && finite(b.m_Worm.m_Lines.m_Vertices) && finite(b.m_Worm.m_Orientation) &&
           finite(b.m_Worm.m_Twists) && frames(b.m_Worm.m_Frames) && finite(b.m_Schematic.m_Lines.m_Vertices) &&
           finite(b.m_Schematic.m_Twists) && frames(b.m_Schematic.m_Frames) && finite(b.m_Trace.m_Lines.m_Vertices) &&
           strips(b.m_Ribbon.m_Flat) && strips(b.m_Ribbon.m_Solid) && strips(b.m_Worm.m_Solid) &&
           strips(b.m_Schematic.m_Solid);
}

CPoint3f Vertex(const std::vector<float>& v, int floatIndex) { return CPoint3f(&v[static_cast<size_t>(floatIndex)]); }

} // namespace

TEST(BackboneModels, SliceAndStripSizesPerStyleLengthAndDetail) {
    struct Case {
        int style, n, level;
        int floats;            // the chain's slice
        int strips, vertices;  // lit strips built for it
    } cases[] = {
        {RIBBON_WIRE, 12, 15, 149 * 18, 0, 0},
        {RIBBON_FLAT, 3, 15, 14 * 18, 14, 14 * 6},
        {RIBBON_SOLID, 3, 15, 14 * 18, 13, 13 * 36},   // too few controls for a cubic: a line
        {RIBBON_SOLID, 4, 15, 29 * 18, 28, 28 * 36},   // and a quadratic, same samples
        {RIBBON_SOLID, 12, 2, (10 * 2 - 1) * 18, 18, 18 * 12},  // level 2: 5 sides
        {RIBBON_SOLID, 2, 15, 0, 0, 0},
        {RIBBON_FLAT, 3, 1, 0, 0, 0},  // one sample: no group at all
        {SCHEMATIC_WIRE, 4, 15, 60 * 6, 0, 0},
        {SCHEMATIC_SOLID, 3, 15, 0, 0, 0},
        {SCHEMATIC_SOLID, 10, 15, 10 * 15 * 6, 170, 5740},
        {TRACE_WIRE, 2, 15, 6, 0, 0},
        {TRACE_SOLID, 1, 15, 0, 0, 0},
        {TRACE_SOLID, 7, 40, 36, 0, 0},
        {WORM_WIRE, 9, 15, 7 * 14 * 6, 0, 0},
        {WORM_SOLID, 9, 15, 7 * 14 * 6, 7 * 14, 7 * 14 * 36},
        {WORM_SOLID, 9, 1, 0, 0, 0},
        {WORM_WIRE, 2, 15, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " n " << c.n << " level " << c.level);
        CBackboneScene scene;
        scene.AddChain(scene.NewMolecule(), 'A', IdealHelix(c.n));
        scene.Finish();
        scene.SetChainStyle(c.style);
        CBackboneModels models;
        models.Build(scene.List(), Settings(c.level));
        ASSERT_EQ(models.Chains().size(), 1u);
        EXPECT_EQ(models.Chains()[0]->m_nCount, c.floats);
        const int total = models.m_Ribbon.Floats() + models.m_Schematic.Floats() + models.m_Trace.Floats() +
                          models.m_Worm.Floats();
        EXPECT_EQ(total, c.floats);
        int strips = 0, vertices = 0;
        for (const CStripBatch* s : {&models.m_Ribbon.m_Flat, &models.m_Ribbon.m_Solid, &models.m_Schematic.m_Solid,
                                     &models.m_Worm.m_Solid}) {
            strips += s->CountStrips();
            vertices += s->CountVertices();
        }
        EXPECT_EQ(strips, c.strips);
        EXPECT_EQ(vertices, c.vertices);
        EXPECT_TRUE(AllFinite(models));
    }
}

TEST(BackboneModels, OnlyShownChainsWithOneBackboneStyleTakePart) {
    CBackboneScene scene;
    CMolecule* m = scene.NewMolecule();
    CChain* a = scene.AddChain(m, 'A', IdealHelix(8));
    CChain* b = scene.AddChain(m, 'B', IdealHelix(8));
    CChain* c = scene.AddChain(m, 'C', IdealHelix(8));
    CChain* d = scene.AddChain(m, 'D', IdealHelix(8));
    scene.Finish();
    scene.SetChainStyle(TRACE_WIRE);
    b->m_property->m_style = TRACE_WIRE | WORM_WIRE;  // two style bits: no model
    c->m_property->m_flags |= PM::OFF;
    d->m_property->m_flags |= PM::HIDDEN;
    CBackboneModels models;
    models.Build(scene.List(), Settings());
    ASSERT_EQ(models.Chains().size(), 1u);
    EXPECT_EQ(models.Chains()[0]->m_pChain, a);
    m->m_property->m_flags |= PM::HIDDEN;
    models.Build(scene.List(), Settings());
    EXPECT_TRUE(models.Chains().empty());
}

TEST(BackboneModels, CurvesPassThroughTheirEndAtoms) {
    const std::vector<SBackboneResidue> helix = IdealHelix(12);
    CBackboneScene scene;
    scene.AddChain(scene.NewMolecule(), 'A', helix);
    scene.Finish();
    const int L = 15;
    // Ribbon: the centre strand is clamped to its first and last control points, CA 0 and CA n - 2;
    // its first group starts with all three strands at CA 0 (width 0 there). Chains of 3 and 4 CA
    // atoms, too short for a cubic, keep those ends on their lower-degree curves.
    for (int n : {3, 4, 12}) {
        CBackboneScene shortScene;
        shortScene.AddChain(shortScene.NewMolecule(), 'A', IdealHelix(n));
        shortScene.Finish();
        shortScene.SetChainStyle(RIBBON_WIRE);
        CBackboneModels ribbon;
        ribbon.Build(shortScene.List(), Settings(L));
        const std::vector<float>& r = ribbon.m_Ribbon.m_Lines.m_Vertices;
        ASSERT_EQ(static_cast<int>(r.size()), ((n - 2) * L - 1) * 18);
        for (int k = 0; k < 3; ++k)
            EXPECT_LT(Vertex(r, 6 * k).Distance(helix[0].m_CA), 1e-4f) << n << " strand " << k;
        EXPECT_LT(Vertex(r, static_cast<int>(r.size()) - 9).Distance(helix[n - 2].m_CA), 1e-3f) << n;
    }
    CBackboneModels models;
    // Worm: its first piece starts at CA 0, its last ends at CA n - 1, and each residue's piece
    // passes the midpoints of its CA-CA steps.
    scene.SetChainStyle(WORM_WIRE);
    models.Build(scene.List(), Settings(L));
    const std::vector<float>& w = models.m_Worm.m_Lines.m_Vertices;
    EXPECT_LT(Vertex(w, 0).Distance(helix[0].m_CA), 1e-5f);
    EXPECT_LT(Vertex(w, static_cast<int>(w.size()) - 3).Distance(helix[11].m_CA), 1e-5f);
    const CPoint3f mid((helix[2].m_CA + helix[3].m_CA) * 0.5f);
    EXPECT_LT(Vertex(w, (2 * (L - 1) - 1) * 6 + 3).Distance(mid), 1e-5f);  // end of residue 2's piece
    // Orientation points lie one unit beside the curve.
    for (int i = 0; i < static_cast<int>(w.size()); i += 3)
        EXPECT_NEAR(Vertex(w, i).Distance(Vertex(models.m_Worm.m_Orientation, i)), 1.0f, 0.35f) << i;
    // Trace: CA to CA.
    scene.SetChainStyle(TRACE_WIRE);
    models.Build(scene.List(), Settings(L));
    EXPECT_EQ(Vertex(models.m_Trace.m_Lines.m_Vertices, 30), helix[5].m_CA);
    EXPECT_EQ(Vertex(models.m_Trace.m_Lines.m_Vertices, 33), helix[6].m_CA);
}

TEST(BackboneModels, RibbonWidthNarrowsAtTheEdgesOfAHelix) {
    // Coil, then six helix residues, then coil: the band is 1.52 wide only where three consecutive
    // residues are helix, 0.4 at a helix residue next to coil.
    std::vector<SBackboneResidue> chain = IdealHelix(14);
    for (int i = 0; i < 14; ++i)
        chain[i].m_nFeature = i >= 4 && i < 10 ? CFeature::HELIX_FEATURE : 0;
    CBackboneScene scene;
    scene.AddChain(scene.NewMolecule(), 'A', chain);
    scene.Finish({chain});
    scene.SetChainStyle(RIBBON_WIRE);
    CBackboneModels models;
    const int L = 15;
    models.Build(scene.List(), Settings(L));
    const std::vector<float>& v = models.m_Ribbon.m_Lines.m_Vertices;
    // Half width at sample s: strand 0 minus strand 1 at the group ending there.
    auto HalfWidth = [&](int s) { return Vertex(v, (s - 1) * 18 + 3).Distance(Vertex(v, (s - 1) * 18 + 9)); };
    // The B-spline rounds the band's edges, which turn with the helix: well above the coil's width.
    EXPECT_GT(HalfWidth(7 * L), 1.0f);  // inside the helix
    EXPECT_LT(HalfWidth(2 * L), 0.45f);          // coil
}

TEST(BackboneModels, RibbonWidensOnlyWhereThreeResiduesInARowAreHelixOrSheet) {
    // A control point takes the smallest width of its residue and of the residues before and after
    // it. Every sample is a weighted mean of control points (weights >= 0, sum 1), so where no
    // control point is wide the band never gets wider than the coil's half width anywhere.
    struct Case {
        const char* structure;  // per residue: C coil, H helix, E sheet
        bool widens;
    } cases[] = {
        {"CCCHHCCCCC", false},  // the helix's first residue has coil before it, its last coil after it
        {"CCCEECCCCC", false},
        {"CCHCCECCCC", false},
        {"CCCHHHCCCC", true},   // the middle residue has helix on both sides
        {"CCCEHECCCC", true},   // helix and sheet count alike
    };
    const float ribbonWidth = 1.5f, coil = 0.4f * ribbonWidth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.structure);
        std::vector<SBackboneResidue> chain = IdealHelix(10);
        for (size_t i = 0; i < chain.size(); ++i)
            chain[i].m_nFeature = c.structure[i] == 'H'   ? CFeature::HELIX_FEATURE
                                  : c.structure[i] == 'E' ? CFeature::SHEET_FEATURE
                                                          : 0;
        CBackboneScene scene;
        scene.AddChain(scene.NewMolecule(), 'A', chain);
        scene.Finish({chain});
        scene.SetChainStyle(RIBBON_WIRE);
        CViewSettings settings = Settings(15);
        settings.m_fRibbonWidth = ribbonWidth;
        CBackboneModels models;
        models.Build(scene.List(), settings);
        const std::vector<float>& v = models.m_Ribbon.m_Lines.m_Vertices;
        ASSERT_FALSE(v.empty());
        // The widest half width over every sample: strand 0 against the centre strand at each group's end.
        float widest = 0.0f;
        for (int g = 0; g < static_cast<int>(v.size()) / 18; ++g)
            widest = std::max(widest, Vertex(v, g * 18 + 3).Distance(Vertex(v, g * 18 + 9)));
        if (c.widens)
            EXPECT_GT(widest, 1.5f * coil);
        else
            EXPECT_LE(widest, coil * 1.0001f);
    }
}

TEST(BackboneModels, StraightHelixGivesAStraightSchematicRod) {
    const int n = 16, L = 15;
    CBackboneScene scene;
    scene.AddChain(scene.NewMolecule(), 'A', IdealHelix(n));
    scene.Finish({IdealHelix(n)});
    scene.SetChainStyle(SCHEMATIC_SOLID);
    CBackboneModels models;
    models.Build(scene.List(), Settings(L));
    const std::vector<float>& v = models.m_Schematic.m_Lines.m_Vertices;
    ASSERT_EQ(static_cast<int>(v.size()), n * L * 6);
    // Away from the chain's ends the path runs along the helix axis (x = y = 0) ...
    for (int s = 3 * L; s < (n - 3) * L; ++s) {
        CPoint3f p = Vertex(v, s * 6);
        EXPECT_LT(std::hypot(p.x, p.y), 0.25f) << "step " << s;
    }
    // ... its tangents point along it, and the orientation path runs beside it without turning
    // over (the side columns of neighbouring frames agree).
    for (int q = 3 * L; q < (n - 3) * L; ++q) {
        const CMatrix3f& f = models.m_Schematic.m_Frames[q];
        EXPECT_GT(f.GetColumn(2).z, 0.99f) << q;
        EXPECT_GT(f.GetColumn(0) * models.m_Schematic.m_Frames[q + 1].GetColumn(0), 0.99f) << q;
    }
    // A helix residue is a round rod of extent 1.52.
    EXPECT_FLOAT_EQ(models.m_Schematic.m_FirstExtents[2 * 5 * L], 1.52f);
    EXPECT_FLOAT_EQ(models.m_Schematic.m_SecondExtents[2 * 5 * L + 1], 1.52f);
}

TEST(BackboneModels, SchematicExtentsByStructureWithTheArrowOnTheStrandsLastResidue) {
    CViewSettings s = Settings(15);
    CResidue helix(1, const_cast<char*>("ALA")), coil(2, const_cast<char*>("ALA")), sheet(3, const_cast<char*>("ALA"));
    helix.m_feature = CFeature::HELIX_FEATURE;
    sheet.m_feature = CFeature::SHEET_FEATURE;
    struct Case {
        const CResidue* r;
        bool arrow;
        int j;
        float strandWidth, helixRadius;
        float first0, first1, second0, second1;
    } cases[] = {
        {&helix, false, 0, 1, 1, 1.52f, 1.52f, 1.52f, 1.52f},
        {&helix, false, 3, 1, 2, 3.04f, 3.04f, 3.04f, 3.04f},
        {&coil, false, 0, 2, 2, 0.4f, 0.4f, 0.4f, 0.4f},
        {&sheet, false, 7, 1, 1, 1.52f, 1.52f, 0.4f, 0.4f},
        {&sheet, false, 7, 2, 1, 3.04f, 3.04f, 0.4f, 0.4f},
        // The arrow head is 1.5 times the band where it starts and a point where it ends.
        {&sheet, true, 0, 1, 1, 2.28f, 2.28f - 2.279f / 15, 0.6f, 0.6f - 0.599f / 15},
        {&sheet, true, 14, 1, 1, 0.001f + 2.279f / 15, 0.001f, 0.001f + 0.599f / 15, 0.001f},
    };
    for (const Case& c : cases) {
        s.m_fStrandWidth = c.strandWidth;
        s.m_fHelixRadius = c.helixRadius;
        s.m_fRibbonWidth = 3.0f;  // the schematic does not follow the ribbon's width
        CSchematicModel::SExtents e = CSchematicModel::StepExtents(c.r, c.arrow, c.j, s);
        EXPECT_NEAR(e.m_fFirstStart, c.first0, 1e-5f);
        EXPECT_NEAR(e.m_fFirstEnd, c.first1, 1e-5f);
        EXPECT_NEAR(e.m_fSecondStart, c.second0, 1e-5f);
        EXPECT_NEAR(e.m_fSecondEnd, c.second1, 1e-5f);
    }
    // Which residue is a strand's last: before a coil, before another strand, at the chain's end.
    std::vector<SBackboneResidue> chain = Strand(9);
    chain[4].m_nFeature = 0;
    CBackboneScene scene;
    CChain* c = scene.AddChain(scene.NewMolecule(), 'A', chain);
    scene.Finish({chain});
    CFeature other(c);
    c->GetAmino(6)->m_featureObject = &other;
    c->GetAmino(7)->m_featureObject = &other;
    c->GetAmino(8)->m_featureObject = &other;
    CBackbonePoints points;
    points.Read(c);
    const bool expected[] = {false, false, false, true, false, true, false, false, true};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(CSchematicModel::IsArrowHead(points, k), expected[k]) << k;
    for (int k = 6; k < 9; ++k)
        c->GetAmino(k)->m_featureObject = nullptr;
}

namespace {

// Largest sideways slip of a tube's vertices between the two rings of a piece, as a fraction of the
// ring's radius: each vertex pair (start i, end i) should run along the tube, so the end point's
// offset from its ring's centre should be the start point's offset turned only as far as the frame
// turns. Measured over strips first .. last - 1 of the batch that are tube pieces.
float Slip(const CStripBatch& batch, int sides, int first = 0, int last = -1) {
    float worst = 0.0f;
    const float* v = batch.Coordinates();
    if (last < 0)
        last = batch.CountStrips();
    for (int s = first; s < last; ++s) {
        if (batch.GetStripCount(s) != 2 * sides + 2)
            continue;
        const float* p = v + batch.GetStripFirst(s) * 3;
        CPoint3f c0, c1;
        for (int i = 0; i < sides; ++i) {
            c0 += CPoint3f(p + 6 * i) * (1.0f / sides);
            c1 += CPoint3f(p + 6 * i + 3) * (1.0f / sides);
        }
        float radius = 0.0f;
        for (int i = 0; i < sides; ++i)
            radius = std::max(radius, CPoint3f(p + 6 * i).Distance(c0));
        for (int i = 0; i < sides && radius > 0.0f; ++i) {
            const CVector3f a = CPoint3f(p + 6 * i) - c0, b = CPoint3f(p + 6 * i + 3) - c1;
            worst = std::max(worst, (a - b).Length() / radius);
        }
    }
    return worst;
}

// A straight chain along x whose carbonyls turn by the angle (degrees) from residue to residue:
// its ribbon and worm twist about a straight axis, one way or the other by the angle's sign.
std::vector<SBackboneResidue> TwistedChain(int n, float degrees) {
    std::vector<SBackboneResidue> r(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = degrees * i * CMath::PI / 180;
        r[i].m_CA.Set(3.8f * i, 0, 0);
        r[i].m_O.Set(3.8f * i + 0.5f, 1.2f * std::cos(a), 1.2f * std::sin(a));
        r[i].m_nFeature = CFeature::SHEET_FEATURE;
    }
    return r;
}

} // namespace

TEST(BackboneModels, TubesTwistingEitherWayAreNotSheared) {
    const CViewSettings settings = Settings(15);
    const int S = settings.GetTubeSides();
    // A turn of 30 degrees per residue is 2 degrees a piece; a twist of the wrong sign slips each
    // vertex by twice that.
    for (int style : {RIBBON_SOLID, WORM_SOLID}) {
        for (float degrees : {30.0f, -30.0f}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " turn " << degrees);
            std::vector<SBackboneResidue> chain = TwistedChain(12, degrees);
            CBackboneScene scene;
            scene.AddChain(scene.NewMolecule(), 'A', chain);
            scene.Finish({chain});
            scene.SetChainStyle(style);
            CBackboneModels models;
            models.Build(scene.List(), settings);
            const CStripBatch& batch = style == RIBBON_SOLID ? models.m_Ribbon.m_Solid : models.m_Worm.m_Solid;
            ASSERT_GT(batch.CountStrips(), 0);
            EXPECT_LT(Slip(batch, S, 15, batch.CountStrips() - 15), style == RIBBON_SOLID ? 0.03f : 0.01f);
        }
    }
    // The schematic rod of a right-handed helix and of its mirror image turn opposite ways.
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror ? "mirrored helix" : "helix");
        const int n = 20, L = settings.GetCurveSamples();
        std::vector<SBackboneResidue> chain = IdealHelix(n, mirror);
        for (auto& r : chain)
            r.m_nFeature = 0;
        CBackboneScene scene;
        scene.AddChain(scene.NewMolecule(), 'A', chain);
        scene.Finish({chain});
        scene.SetChainStyle(SCHEMATIC_SOLID);
        CBackboneModels models;
        models.Build(scene.List(), settings);
        // The axis of a helix's last residues folds back on itself; the rod is measured inside.
        EXPECT_LT(Slip(models.m_Schematic.m_Solid, S, 4 * (L + 2), (n - 5) * (L + 2)), 0.01f);
    }
}

TEST(BackboneModels, DegenerateChainsDrawNothingOrStayFinite) {
    // A chain of one CA between two good chains: nothing of its own, the others' slices intact.
    CBackboneScene scene;
    CMolecule* m = scene.NewMolecule();
    scene.AddChain(m, 'A', IdealHelix(10));
    scene.AddChain(m, 'B', IdealHelix(1));
    scene.AddChain(m, 'C', IdealHelix(10));
    scene.Finish();
    CBackboneModels alone, together;
    for (int style : {RIBBON_SOLID, WORM_SOLID, TRACE_WIRE, SCHEMATIC_SOLID}) {
        SCOPED_TRACE(style);
        scene.SetChainStyle(style);
        together.Build(scene.List(), Settings());
        ASSERT_EQ(together.Chains().size(), 3u);
        EXPECT_EQ(together.Chains()[1]->m_nCount, 0);
        EXPECT_EQ(together.Chains()[2]->m_nStart, together.Chains()[0]->m_nCount);
        EXPECT_TRUE(AllFinite(together));
    }
    // Coincident CA atoms (a duplicated residue) and residues without an O or without a CA: no NaN,
    // and a residue without a CA is left out of the backbone.
    std::vector<SBackboneResidue> chain = IdealHelix(12);
    chain[5] = chain[4];
    chain[6].m_O = chain[6].m_CA;
    CBackboneScene odd;
    CChain* c = odd.AddChain(odd.NewMolecule(), 'A', chain);
    odd.Finish();
    c->GetCAAtom(8)->m_o = nullptr;
    CAtom* ca9 = c->GetCAAtom(9)->m_ca;
    c->GetCAAtom(9)->m_ca = nullptr;
    for (int style : {RIBBON_SOLID, RIBBON_FLAT, WORM_SOLID, TRACE_SOLID, SCHEMATIC_SOLID}) {
        SCOPED_TRACE(style);
        odd.SetChainStyle(style);
        CBackboneModels models;
        models.Build(odd.List(), Settings());
        ASSERT_EQ(models.Chains().size(), 1u);
        EXPECT_EQ(models.Chains()[0]->m_Points.Count(), 11);
        EXPECT_EQ(models.Chains()[0]->m_Points[9].m_pResidue, c->GetAmino(10));
        EXPECT_TRUE(AllFinite(models));
    }
    c->GetCAAtom(9)->m_ca = ca9;
}

TEST(BackboneModels, WormFramesStayWithinTheirChain) {
    // The last frame of a chain's worm follows its own last segment, whatever chain comes next.
    auto LastFrame = [](bool second) {
        std::vector<SBackboneResidue> a = IdealHelix(8), b = Strand(8, 30.0f);
        CBackboneScene scene;
        CMolecule* m = scene.NewMolecule();
        scene.AddChain(m, 'A', a);
        if (second)
            scene.AddChain(m, 'B', b);
        scene.Finish();
        scene.SetChainStyle(WORM_SOLID);
        CBackboneModels models;
        models.Build(scene.List(), Settings());
        const CChainSlice& first = *models.Chains()[0];
        return models.m_Worm.m_Frames[first.m_nFrameStart + first.m_nCount / 6];
    };
    const CMatrix3f alone = LastFrame(false), followed = LastFrame(true);
    for (int col = 0; col < 3; ++col)
        EXPECT_LT((alone.GetColumn(col) - followed.GetColumn(col)).Length(), 1e-6f) << col;
}

TEST(BackboneModels, OneResidueRulePerFamilyForSegments) {
    // The last group of a residue belongs to the residue whose samples it ends on; drawing,
    // selection and picking all ask this one rule.
    CBackboneScene scene;
    CChain* c = scene.AddChain(scene.NewMolecule(), 'A', IdealHelix(8));
    scene.Finish();
    const int L = 15;
    struct Case {
        int style, segment, amino;
    } cases[] = {
        {RIBBON_WIRE, 0, 0},           {RIBBON_WIRE, 3 * (L - 2), 0}, {RIBBON_WIRE, 3 * (L - 1), 1},
        {RIBBON_WIRE, 3 * (2 * L - 1) + 2, 2}, {WORM_WIRE, 0, 1},     {WORM_WIRE, L - 2, 1},
        {WORM_WIRE, L - 1, 2},         {TRACE_WIRE, 3, 3},            {SCHEMATIC_WIRE, 2 * L - 1, 1},
        {SCHEMATIC_WIRE, 2 * L, 2},    {TRACE_WIRE, 7, -1},  // past the slice
    };
    for (const Case& k : cases) {
        scene.SetChainStyle(k.style);
        CBackboneModels models;
        models.Build(scene.List(), Settings(L));
        EXPECT_EQ(CBackboneModels::ResidueOfSegment(*models.Chains()[0], k.segment, L),
                  k.amino < 0 ? nullptr : c->GetAmino(k.amino))
            << k.style << " " << k.segment;
    }
    // The flat ribbon's pieces follow the same rule: residue 0 owns groups 0 .. L - 2.
    scene.SetChainStyle(RIBBON_FLAT);
    CBackboneModels models;
    models.Build(scene.List(), Settings(L));
    const std::vector<CStripPiece>& pieces = models.m_Ribbon.m_Flat.Pieces();
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].m_pResidue, c->GetAmino(0));
    EXPECT_EQ(pieces[0].m_nStrips, L - 1);
    EXPECT_EQ(pieces[1].m_pResidue, c->GetAmino(1));
    EXPECT_EQ(pieces[1].m_nStrips, L);
}

TEST(BackboneModels, SolidModelsSelectWhatTheyDrawAndRefitResidueBounds) {
    // Two helices far apart: a frustum around the first selects its residues only.
    CBackboneScene scene;
    CMolecule* m = scene.NewMolecule();
    CChain* a = scene.AddChain(m, 'A', IdealHelix(10));
    std::vector<SBackboneResidue> far = IdealHelix(10);
    for (auto& r : far) {
        r.m_CA.x += 200;
        r.m_O.x += 200;
    }
    scene.AddChain(m, 'B', far);
    scene.Finish();
    CPyramidOfView frustum;
    frustum.m_fAngle = 40;
    frustum.m_fNear = 1;
    frustum.m_fFar = 100;
    frustum.SetWindow(-50, -50, 100, 100, 50 / std::tan(20 * CMath::PI / 180));
    frustum.SetTransform(CMatrix3f(), CVector3f(0, 0, -40));
    for (int style : {RIBBON_FLAT, RIBBON_SOLID, WORM_SOLID, SCHEMATIC_SOLID, TRACE_SOLID}) {
        SCOPED_TRACE(style);
        scene.SetChainStyle(style);
        const float sizeBefore = a->GetAmino(5)->m_size;
        CBackboneModels models;
        const CViewSettings settings = Settings();
        models.Build(scene.List(), settings);
        std::vector<CResidue*> hits;
        models.SelectInFrustum(frustum, settings, nullptr, [&hits](CResidue* r) { hits.push_back(r); });
        ASSERT_FALSE(hits.empty());
        for (CResidue* r : hits)
            EXPECT_EQ(r->m_chain, a);
        EXPECT_GE(a->GetAmino(5)->m_size, sizeBefore);
    }
}
