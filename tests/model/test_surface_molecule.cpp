// The surface field of real molecules through the marching-cubes extractor: a closed surface for
// ubiquitin (1ubq), none for a DNA duplex with waters (133d), a single atom's sphere, the
// listener's reports, stops before, during and between computations, and the slab-parallel
// extraction against one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "TreeFromPdb.h"
#include "basekit/ProcessListener.h"
#include "model/colour/MarchingCubesFunc.h"
#include "model/colour/SmoothSurfaceField.h"
#include "vectrix/MarchingCubes.h"

namespace {

struct Listener : CProcessListener {
    int starts = 0, finishes = 0;
    std::vector<int> percents;
    std::vector<std::string> texts;
    std::function<void(int)> onProgress;
    int OnStart() override { ++starts; return 0; }
    int OnFinish() override { ++finishes; return 0; }
    int OnProgress(const char* text, int percent) override {
        texts.push_back(text ? text : "");
        percents.push_back(percent);
        if (onProgress) onProgress(percent);
        return 0;
    }
};

// The grid box the surface task gives the extractor: the molecule box widened by the field's
// margin, W x H x D cells; `functional` is the field or a stand-in that passes it on.
void SetUpBox(CMarchingCubes& grid, CFunctional& functional, const CMarchingCubesFunc& field, const CNode& molecule,
              int W, int H, int D) {
    float m = CMarchingCubesFunc::GetMargin(field.GetSolvent(), field.GetSmooth());
    const CPoint3f corners[2] = {CPoint3f(molecule.m_minX - m, molecule.m_minY - m, molecule.m_minZ - m),
                                 CPoint3f(molecule.m_maxX + m, molecule.m_maxY + m, molecule.m_maxZ + m)};
    grid.SetFunctional(&functional);
    grid.SetWidth(W);
    grid.SetHeight(H);
    grid.SetDepth(D);
    grid.SetBounds(corners);
}

void SetUpGrid(CMarchingCubes& grid, CMarchingCubesFunc& field, const CNode& molecule, int cells) {
    SetUpBox(grid, field, field, molecule, cells, cells, cells);
}

// Every undirected triangle edge of a closed surface is shared by exactly two triangles.
// Vertices are identified by their coordinates (the extractor shares one vertex per lattice edge).
int OpenEdges(const std::vector<float>& v) {
    using P = std::tuple<float, float, float>;
    std::map<std::pair<P, P>, int> edges;
    for (size_t t = 0; t + 9 <= v.size(); t += 9) {
        P p[3];
        for (int k = 0; k < 3; ++k) p[k] = P(v[t + 3 * k], v[t + 3 * k + 1], v[t + 3 * k + 2]);
        for (int k = 0; k < 3; ++k) {
            P a = p[k], b = p[(k + 1) % 3];
            if (b < a) std::swap(a, b);
            ++edges[{a, b}];
        }
    }
    int open = 0;
    for (auto& e : edges) open += e.second != 2;
    return open;
}

struct Lattice {
    std::vector<float> data;
    std::vector<float*> rows;
    std::vector<float**> planes;
    explicit Lattice(int n) : data(size_t(n + 1) * (n + 1) * (n + 1)), rows(size_t(n + 1) * (n + 1)), planes(n + 1) {
        for (int i = 0; i <= n; ++i) {
            planes[i] = &rows[size_t(i) * (n + 1)];
            for (int j = 0; j <= n; ++j) rows[size_t(i) * (n + 1) + j] = &data[(size_t(i) * (n + 1) + j) * (n + 1)];
        }
    }
};

}  // namespace

TEST(SurfaceOfMolecule, UbiquitinGivesAClosedSurfaceAndReportsItsProgress) {
    auto ubq = testtree::Load(testtree::TestFile("1ubq.pdb"));
    ASSERT_TRUE(ubq);
    for (int cells : {40, 70}) {
        SCOPED_TRACE(cells);
        CMarchingCubesFunc field;
        Listener listener;
        field.SetProcessListener(&listener);
        field.SetData(ubq.get());
        CMarchingCubes grid;
        SetUpGrid(grid, field, *ubq, cells);
        int floats = grid.Compute();
        ASSERT_GT(floats, 9 * 1000);
        std::vector<float> vertices(floats), normals(floats);
        grid.Result(vertices.data(), normals.data());
        EXPECT_EQ(OpenEdges(vertices), 0);
        EXPECT_EQ(listener.starts, 1);
        EXPECT_EQ(listener.finishes, 1);
        ASSERT_FALSE(listener.percents.empty());
        EXPECT_EQ(listener.percents.back(), 100);
        for (const std::string& t : listener.texts) EXPECT_EQ(t, "Calculating the surfaces points...");
    }
}

TEST(SurfaceOfMolecule, MoleculeWithoutAminoAcidsGivesNoSurface) {
    // A DNA duplex with its waters: nothing takes part, the lattice stays 0 and no finish comes.
    auto dna = testtree::Load(testtree::TestFile("133d.pdb"));
    ASSERT_TRUE(dna);
    ASSERT_EQ(dna->CountAminos(), 0);
    CMarchingCubesFunc field;
    Listener listener;
    field.SetProcessListener(&listener);
    field.SetData(dna.get());
    CMarchingCubes grid;
    SetUpGrid(grid, field, *dna, 30);
    EXPECT_EQ(grid.Compute(), 0);
    EXPECT_EQ(listener.starts, 1);
    EXPECT_EQ(listener.finishes, 0);
    EXPECT_TRUE(listener.percents.empty());
    Lattice g(30);
    field.GetValues(30, 30, 30, g.planes.data());
    for (float v : g.data) ASSERT_EQ(v, 0.0f);
}

namespace {
// One atom as a field, for the extractor.
struct OneAtom : CFunctional {
    CSmoothSurfaceField field;
    std::atomic<bool> stop{false};
    void GetValues(int W, int H, int D, float*** values) override { field.Fill(W, H, D, values, stop, nullptr); }
    float GetLevelValue() override { return 0.0f; }
    void SetProcessListener(CProcessListener*) override {}
    void Stop() override { stop = true; }
};
}  // namespace

TEST(SurfaceOfMolecule, SingleAtomSurfaceVerticesLieAtRadiusPlusSolvent) {
    const float r = 1.808f, solvent = 1.4f, smooth = 0.5f;
    OneAtom one;
    CFieldAtom atom{3, -2, 5, r};
    float mn[3] = {3 - r, -2 - r, 5 - r}, mx[3] = {3 + r, -2 + r, 5 + r};
    one.field.AddResidue(&atom, 1, mn, mx);
    one.field.SetBox(mn, mx);
    one.field.SetSolvent(solvent);
    one.field.SetSmooth(smooth);
    const float m = CSmoothSurfaceField::Margin(solvent, smooth);
    CPoint3f corners[2];
    corners[0] = CPoint3f(mn[0] - m, mn[1] - m, mn[2] - m);
    corners[1] = CPoint3f(mx[0] + m, mx[1] + m, mx[2] + m);
    CMarchingCubes grid;
    grid.SetFunctional(&one);
    grid.SetWidth(24);
    grid.SetHeight(24);
    grid.SetDepth(24);
    grid.SetBounds(corners);
    int floats = grid.Compute();
    ASSERT_GT(floats, 0);
    std::vector<float> v(floats);
    grid.Result(v.data(), nullptr);
    const float step = (corners[1].x - corners[0].x) / 24;
    for (size_t i = 0; i < v.size(); i += 3) {
        float d = std::sqrt((v[i] - 3) * (v[i] - 3) + (v[i + 1] + 2) * (v[i + 1] + 2) + (v[i + 2] - 5) * (v[i + 2] - 5));
        ASSERT_NEAR(d, r + solvent, step);
    }
    EXPECT_EQ(OpenEdges(v), 0);
}

TEST(SurfaceOfMolecule, ValuesDoNotDependOnTheThreadCount) {
    auto ubq = testtree::Load(testtree::TestFile("1ubq.pdb"));
    ASSERT_TRUE(ubq);
    CMarchingCubesFunc field;
    field.SetData(ubq.get());
    field.SetSolvent(1.4f);
    field.SetSmooth(0.5f);
    field.SetThreadCount(1);
    Lattice serial(50);
    field.GetValues(50, 50, 50, serial.planes.data());
    for (int threads : {3, 8}) {
        field.SetThreadCount(threads);
        Lattice parallel(50);
        field.GetValues(50, 50, 50, parallel.planes.data());
        EXPECT_EQ(parallel.data, serial.data) << threads << " threads";
    }
}

TEST(SurfaceOfMolecule, StopDuringTheFieldEndsItWithoutSurfaceOrFinish) {
    auto ubq = testtree::Load(testtree::TestFile("1ubq.pdb"));
    ASSERT_TRUE(ubq);
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        CMarchingCubesFunc field;
        field.SetThreadCount(threads);
        Listener listener;
        field.SetProcessListener(&listener);
        field.SetData(ubq.get());
        CMarchingCubes grid;
        SetUpGrid(grid, field, *ubq, 40);
        // The user's Cancel reaches the grid (and through it the field) at 30 %.
        listener.onProgress = [&](int percent) { if (percent >= 30) grid.Stop(); };
        EXPECT_EQ(grid.Compute(), 0);
        EXPECT_EQ(listener.finishes, 0);
        if (threads == 1) {
            EXPECT_LT(listener.percents.back(), 100);  // with helpers the others may have finished
        }
    }
}

TEST(SurfaceOfMolecule, StopBeforeStartOrBetweenMoleculesIsKeptUntilTheNextRun) {
    auto first = testtree::Load(testtree::TestFile("1ubq.pdb"));
    auto second = testtree::Load(testtree::TestFile("1ubq.pdb"));
    ASSERT_TRUE(first && second);
    CMarchingCubes gridA, gridB;

    // Cancel before the field starts: the computation ends at once, nothing is reported.
    CMarchingCubesFunc early;
    Listener none;
    early.SetProcessListener(&none);
    early.SetData(first.get());
    early.Stop();
    SetUpGrid(gridA, early, *first, 30);
    EXPECT_EQ(gridA.Compute(), 0);
    EXPECT_EQ(none.starts + none.finishes + int(none.percents.size()), 0);

    // Cancel between two molecules of one run: the first keeps its surface, the second gets none.
    CMarchingCubesFunc field;
    Listener listener;
    field.SetProcessListener(&listener);
    field.SetData(first.get());
    SetUpGrid(gridA, field, *first, 30);
    EXPECT_GT(gridA.Compute(), 0);
    field.Stop();
    field.SetData(second.get());
    SetUpGrid(gridB, field, *second, 30);
    EXPECT_EQ(gridB.Compute(), 0);
    EXPECT_EQ(listener.starts, 1);
    EXPECT_EQ(listener.finishes, 1);

    // The next run of the surface task (it hands over its listener again), or ResetStop, clears it.
    Listener next;
    field.SetProcessListener(&next);
    EXPECT_GT(gridB.Compute(), 0);
    EXPECT_EQ(next.finishes, 1);
    field.Stop();
    field.ResetStop();
    EXPECT_GT(gridB.Compute(), 0);
    EXPECT_EQ(next.finishes, 2);
}

TEST(SurfaceOfMolecule, RejectedParametersComputeNothing) {
    auto ubq = testtree::Load(testtree::TestFile("1ubq.pdb"));
    ASSERT_TRUE(ubq);
    struct Case { int cells; float solvent, smooth; bool molecule; } cases[] = {
        {0, 0.5f, 0.2f, true}, {10, NAN, 0.2f, true}, {10, 0.5f, -4.0f, true}, {10, 0.5f, 0.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells << " " << c.solvent << " " << c.smooth << " " << c.molecule);
        CMarchingCubesFunc field;
        Listener listener;
        field.SetProcessListener(&listener);
        field.SetData(c.molecule ? ubq.get() : nullptr);
        field.SetSolvent(c.solvent);
        field.SetSmooth(c.smooth);
        Lattice g(10);
        field.GetValues(c.cells, c.cells, c.cells, g.planes.data());
        EXPECT_EQ(listener.starts + listener.finishes + int(listener.percents.size()), 0);
        if (c.cells > 0) {
            for (float v : g.data) ASSERT_GT(v, 0.0f);  // plainly outside: no surface
        }
    }
    // Smoothing 0 is computed with the float-safe floor: a closed surface, every value finite.
    CMarchingCubesFunc field;
    field.SetData(ubq.get());
    field.SetSmooth(0.0f);
    CMarchingCubes grid;
    SetUpGrid(grid, field, *ubq, 40);
    int floats = grid.Compute();
    ASSERT_GT(floats, 0);
    std::vector<float> v(floats);
    grid.Result(v.data(), nullptr);
    EXPECT_EQ(OpenEdges(v), 0);
    for (float x : v) ASSERT_TRUE(std::isfinite(x));
}

namespace {

// Ubiquitin's field as the extractor sees it; onLevel runs when the extractor asks for the level,
// which it does after the field and before it triangulates.
struct CHookedField : CFunctional {
    CMarchingCubesFunc& field;
    std::function<void()> onLevel;
    explicit CHookedField(CMarchingCubesFunc& f) : field(f) {}
    void GetValues(int W, int H, int D, float*** values) override { field.GetValues(W, H, D, values); }
    float GetLevelValue() override {
        if (onLevel) onLevel();
        return field.GetLevelValue();
    }
    void SetProcessListener(CProcessListener* listener) override { field.SetProcessListener(listener); }
    void Stop() override { field.Stop(); }
};

// Everything the extractor hands on: the triangle list in order and the per-edge tables.
struct SExtraction {
    int floats = 0;
    std::vector<float> vertices, normals, edgePoints, edgeNormals;
};

SExtraction Extract(CMarchingCubes& grid) {
    SExtraction e;
    e.floats = grid.Compute();
    e.vertices.resize(e.floats);
    e.normals.resize(e.floats);
    grid.Result(e.vertices.data(), e.normals.data());
    for (int x = 0; x <= grid.GetWidth(); ++x)
        for (int y = 0; y <= grid.GetHeight(); ++y)
            for (int z = 0; z <= grid.GetDepth(); ++z)
                for (const CPoint3f* p : {&grid.m_PointsX[x][y][z], &grid.m_PointsY[x][y][z], &grid.m_PointsZ[x][y][z]})
                    e.edgePoints.insert(e.edgePoints.end(), {p->x, p->y, p->z});
    for (int x = 0; x <= grid.GetWidth(); ++x)
        for (int y = 0; y <= grid.GetHeight(); ++y)
            for (int z = 0; z <= grid.GetDepth(); ++z)
                for (const CVector3f* n : {&grid.m_NormalsX[x][y][z], &grid.m_NormalsY[x][y][z], &grid.m_NormalsZ[x][y][z]})
                    e.edgeNormals.insert(e.edgeNormals.end(), {n->x, n->y, n->z});
    return e;
}

}  // namespace

// The extraction runs in slabs along x on several threads; its triangles (in order), vertices,
// normals and per-edge tables are those of one thread, also with odd cell counts, three cube
// layers, and more threads than there are slabs.
TEST(SurfaceOfMolecule, SlabParallelExtractionGivesTheOneThreadResult) {
    auto ubq = testtree::Load(testtree::TestFile("1ubq.pdb"));
    ASSERT_TRUE(ubq);
    CMarchingCubesFunc field;
    field.SetData(ubq.get());
    field.SetThreadCount(2);
    CHookedField hooked(field);
    const int sizes[][3] = {{37, 41, 29}, {5, 9, 7}, {3, 13, 11}};
    for (const auto& n : sizes) {
        SCOPED_TRACE(testing::Message() << n[0] << "x" << n[1] << "x" << n[2]);
        CMarchingCubes serialGrid;
        serialGrid.SetThreadCount(1);
        SetUpBox(serialGrid, hooked, field, *ubq, n[0], n[1], n[2]);
        const SExtraction serial = Extract(serialGrid);
        ASSERT_GT(serial.floats, 0);
        for (int threads : {2, 3, 8, 16}) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            CMarchingCubes grid;
            grid.SetThreadCount(threads);
            SetUpBox(grid, hooked, field, *ubq, n[0], n[1], n[2]);
            const SExtraction parallel = Extract(grid);
            EXPECT_EQ(parallel.floats, serial.floats);
            EXPECT_EQ(grid.GetEdgeVertexCount(), serialGrid.GetEdgeVertexCount());
            EXPECT_TRUE(parallel.vertices == serial.vertices) << "triangle vertices or their order differ";
            EXPECT_TRUE(parallel.normals == serial.normals);
            EXPECT_TRUE(parallel.edgePoints == serial.edgePoints) << "per-edge points differ";
            EXPECT_TRUE(parallel.edgeNormals == serial.edgeNormals);
        }
    }
}

// A Cancel that comes once the field is done, as the extraction starts, ends the computation on
// every thread without a surface; the same grid then computes the whole surface again.
TEST(SurfaceOfMolecule, StopDuringTheSlabParallelExtractionLeavesNoSurface) {
    auto ubq = testtree::Load(testtree::TestFile("1ubq.pdb"));
    ASSERT_TRUE(ubq);
    CMarchingCubesFunc field;
    field.SetData(ubq.get());
    CHookedField hooked(field);
    CMarchingCubes reference;
    reference.SetThreadCount(1);
    SetUpBox(reference, hooked, field, *ubq, 45, 39, 43);
    const SExtraction whole = Extract(reference);
    ASSERT_GT(whole.floats, 0);
    for (int threads : {1, 4, 16}) {
        SCOPED_TRACE(threads);
        CMarchingCubes grid;
        grid.SetThreadCount(threads);
        SetUpBox(grid, hooked, field, *ubq, 45, 39, 43);
        hooked.onLevel = [&grid] { std::thread([&grid] { grid.Stop(); }).join(); };
        EXPECT_EQ(grid.Compute(), 0);
        EXPECT_EQ(grid.GetEdgeVertexCount(), 0);
        hooked.onLevel = nullptr;
        field.ResetStop();
        const SExtraction again = Extract(grid);
        EXPECT_EQ(again.floats, whole.floats);
        EXPECT_TRUE(again.vertices == whole.vertices);
        EXPECT_TRUE(again.edgePoints == whole.edgePoints);
    }
}
