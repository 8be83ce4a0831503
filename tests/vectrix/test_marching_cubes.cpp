// Marching cubes on sphere and random fields: vertex accuracy, normals and winding, growth with
// resolution, closed meshes, the per-edge tables, empty results and stopping from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

#include "vectrix/MarchingCubes.h"

namespace {

// Lattice geometry shared by the test fields: point (i, j, k) at min + (i, j, k) * step.
struct SBox {
    CPoint3f corners[2];
    CVector3f Step(int W, int H, int D) const {
        return CVector3f((corners[1].x - corners[0].x) / W, (corners[1].y - corners[0].y) / H,
                         (corners[1].z - corners[0].z) / D);
    }
};

class CTestField : public CFunctional {
public:
    float GetLevelValue() override { return 0.0f; }
    void SetProcessListener(CProcessListener*) override {}
    void Stop() override { m_bStopped = true; }
    std::atomic<bool> m_bStopped{false};
};

// Signed distance to a sphere: negative inside.
class CSphereField : public CTestField {
public:
    CSphereField(SBox box, CPoint3f centre, float radius) : m_Box(box), m_Centre(centre), m_fRadius(radius) {}
    void GetValues(int W, int H, int D, float*** v) override {
        CVector3f s = m_Box.Step(W, H, D);
        for (int i = 0; i <= W; ++i)
            for (int j = 0; j <= H; ++j)
                for (int k = 0; k <= D; ++k) {
                    CPoint3f p(m_Box.corners[0].x + i * s.x, m_Box.corners[0].y + j * s.y, m_Box.corners[0].z + k * s.z);
                    v[i][j][k] = p.Distance(m_Centre) - m_fRadius;
                }
    }
    SBox m_Box;
    CPoint3f m_Centre;
    float m_fRadius;
};

// Random values inside, +1 on the border, so that every surface is closed.
class CRandomField : public CTestField {
public:
    explicit CRandomField(unsigned seed) : m_Rng(seed) {}
    void GetValues(int W, int H, int D, float*** v) override {
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i <= W; ++i)
            for (int j = 0; j <= H; ++j)
                for (int k = 0; k <= D; ++k) {
                    bool border = i == 0 || j == 0 || k == 0 || i == W || j == H || k == D;
                    v[i][j][k] = border ? 1.0f : u(m_Rng);
                }
    }
    std::mt19937 m_Rng;
};

class CConstantField : public CTestField {
public:
    explicit CConstantField(float value) : m_fValue(value) {}
    void GetValues(int W, int H, int D, float*** v) override {
        for (int i = 0; i <= W; ++i)
            for (int j = 0; j <= H; ++j)
                for (int k = 0; k <= D; ++k) v[i][j][k] = m_fValue;
    }
    float m_fValue;
};

struct SMesh {
    std::vector<float> vertices, normals;
};

void Prepare(CMarchingCubes& mc, CFunctional& f, const SBox& box, int W, int H, int D) {
    mc.SetFunctional(&f);
    mc.SetWidth(W);
    mc.SetHeight(H);
    mc.SetDepth(D);
    mc.SetBounds(box.corners);
}

SMesh Extract(CMarchingCubes& mc, CFunctional& f, const SBox& box, int W, int H, int D) {
    Prepare(mc, f, box, W, H, D);
    SMesh m;
    int n = mc.Compute();
    m.vertices.resize(n);
    m.normals.resize(n);
    mc.Result(m.vertices.data(), m.normals.data());
    return m;
}

CVector3f At(const std::vector<float>& a, size_t vertex) { return CVector3f(&a[3 * vertex]); }

SBox Cube(float half) { return SBox{{CPoint3f(-half, -half, -half), CPoint3f(half, half, half)}}; }

}  // namespace

TEST(MarchingCubes, SphereVerticesLieOnTheSphereWithOutwardNormalsAndClockwiseWinding) {
    struct SCase {
        SBox box;
        int W, H, D;
        CPoint3f centre;
        float radius;
    };
    const SCase cases[] = {
        {Cube(6), 16, 16, 16, CPoint3f(0, 0, 0), 4.0f},
        {Cube(6), 48, 48, 48, CPoint3f(0, 0, 0), 4.0f},
        // Off-centre box, unequal cell counts and sizes.
        {SBox{{CPoint3f(10, -3, 2), CPoint3f(20, 9, 9)}}, 20, 31, 13, CPoint3f(15, 3, 5.5f), 3.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << "x" << c.D);
        CSphereField field(c.box, c.centre, c.radius);
        CMarchingCubes mc;
        SMesh m = Extract(mc, field, c.box, c.W, c.H, c.D);
        ASSERT_GT(m.vertices.size(), 0u);
        ASSERT_EQ(m.vertices.size() % 9, 0u);
        CVector3f step = c.box.Step(c.W, c.H, c.D);
        float halfCell = 0.5f * std::max({step.x, step.y, step.z});
        size_t nv = m.vertices.size() / 3;
        for (size_t v = 0; v < nv; ++v) {
            CVector3f radial = At(m.vertices, v) - CVector3f(c.centre);
            ASSERT_NEAR(radial.Length(), c.radius, halfCell) << "vertex " << v;
            CVector3f n = At(m.normals, v);
            ASSERT_NEAR(n.Length(), 1.0f, 1e-4f);
            radial.Normalize();
            ASSERT_GT(n * radial, 0.9f) << "vertex " << v;
        }
        for (size_t t = 0; t < nv / 3; ++t) {
            CVector3f a = At(m.vertices, 3 * t), b = At(m.vertices, 3 * t + 1), d = At(m.vertices, 3 * t + 2);
            CVector3f geometric = (b - a) & (d - a);
            if (geometric.Length() < 1e-7f) continue;  // a sliver with no direction
            ASSERT_LT(geometric * At(m.normals, 3 * t), 0.0f) << "triangle " << t;
        }
    }
}

TEST(MarchingCubes, TriangleCountGrowsAsTheSquareOfTheResolution) {
    SBox box = Cube(6);
    CSphereField field(box, CPoint3f(0.1f, -0.2f, 0.3f), 4.0f);
    CMarchingCubes mc;
    double previous = 0;
    for (int n : {25, 50, 100}) {  // 100 cells: a lattice large enough for the huge-page block
        double triangles = Extract(mc, field, box, n, n, n).vertices.size() / 9.0;
        if (previous > 0) {
            EXPECT_GT(triangles / previous, 3.5) << n;
            EXPECT_LT(triangles / previous, 4.5) << n;
        }
        previous = triangles;
    }
}

// Every mesh edge of a closed surface is shared by exactly two triangles that run along it in
// opposite directions. The random field meets all 256 cube cases, the ambiguous faces included.
TEST(MarchingCubes, SurfacesAreClosedAndConsistentlyOriented) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        CRandomField field(seed);
        CMarchingCubes mc;
        SMesh m = Extract(mc, field, Cube(1), 14, 15, 16);
        ASSERT_GT(m.vertices.size(), 0u);
        using Key = std::tuple<float, float, float>;
        auto key = [&](size_t v) { return Key(m.vertices[3 * v], m.vertices[3 * v + 1], m.vertices[3 * v + 2]); };
        std::map<std::pair<Key, Key>, int> directed;
        size_t nv = m.vertices.size() / 3;
        for (size_t t = 0; t < nv / 3; ++t)
            for (int k = 0; k < 3; ++k) ++directed[{key(3 * t + k), key(3 * t + (k + 1) % 3)}];
        for (const auto& [edge, count] : directed) {
            ASSERT_EQ(count, 1) << "edge used twice in one direction";
            auto back = directed.find({edge.second, edge.first});
            ASSERT_TRUE(back != directed.end()) << "open mesh edge";
        }
    }
}

// The per-edge tables: the crossed edges met in lattice order are exactly the surface vertices,
// their points lie on their edges, and GetColors hands the edge colours back in triangle order.
TEST(MarchingCubes, EdgeTablesHoldEachVertexOnItsEdge) {
    SBox box = Cube(3);
    const int W = 9, H = 10, D = 11;
    CSphereField field(box, CPoint3f(0.2f, 0.1f, -0.3f), 2.0f);
    CMarchingCubes mc;
    SMesh m = Extract(mc, field, box, W, H, D);
    CVector3f step = box.Step(W, H, D);
    ASSERT_EQ(mc.GetWidth(), W);
    ASSERT_EQ(mc.GetHeight(), H);
    ASSERT_EQ(mc.GetDepth(), D);

    std::map<std::tuple<float, float, float>, int> order;  // edge point -> its place in lattice order
    int crossed = 0;
    for (int x = 0; x <= W; ++x)
        for (int y = 0; y <= H; ++y)
            for (int z = 0; z <= D; ++z) {
                const CVector3f* normals[3] = {&mc.m_NormalsX[x][y][z], &mc.m_NormalsY[x][y][z], &mc.m_NormalsZ[x][y][z]};
                const CPoint3f* points[3] = {&mc.m_PointsX[x][y][z], &mc.m_PointsY[x][y][z], &mc.m_PointsZ[x][y][z]};
                CTuple3f* colors[3] = {&mc.m_ColorsX[x][y][z], &mc.m_ColorsY[x][y][z], &mc.m_ColorsZ[x][y][z]};
                for (int a = 0; a < 3; ++a) {
                    if (!(normals[a]->Length() > 0)) {
                        colors[a]->Set(5, 5, 5);  // discarded: the edge has no vertex
                        continue;
                    }
                    EXPECT_FLOAT_EQ(colors[a]->x, 1.0f) << "colours start white";
                    CPoint3f lattice(box.corners[0].x + x * step.x, box.corners[0].y + y * step.y,
                                     box.corners[0].z + z * step.z);
                    const CPoint3f& p = *points[a];
                    for (int k = 0; k < 3; ++k) {
                        if (k == a) {
                            EXPECT_GE(p[k], lattice[k] - 1e-5f);
                            EXPECT_LE(p[k], lattice[k] + step[k] + 1e-5f);
                        } else {
                            EXPECT_FLOAT_EQ(p[k], lattice[k]);
                        }
                    }
                    order[{p.x, p.y, p.z}] = crossed;
                    colors[a]->Set(float(crossed), 0.5f, 0.25f);
                    ++crossed;
                }
            }
    EXPECT_EQ(crossed, mc.GetEdgeVertexCount());
    EXPECT_EQ(order.size(), size_t(crossed));
    EXPECT_FLOAT_EQ(mc.m_ColorsX[0][0][0].x, 0.0f) << "an edge without vertex reads zero";

    size_t nv = m.vertices.size() / 3;
    std::vector<float> colors(4 * nv, 0.75f);
    mc.GetColors(colors.data());
    std::vector<bool> used(crossed, false);
    for (size_t v = 0; v < nv; ++v) {
        auto it = order.find({m.vertices[3 * v], m.vertices[3 * v + 1], m.vertices[3 * v + 2]});
        ASSERT_TRUE(it != order.end()) << "triangle vertex not on an edge";
        EXPECT_EQ(colors[4 * v], float(it->second));
        EXPECT_EQ(colors[4 * v + 1], 0.5f);
        EXPECT_EQ(colors[4 * v + 3], 0.75f) << "alpha is left alone";
        used[it->second] = true;
    }
    for (int i = 0; i < crossed; ++i) EXPECT_TRUE(used[i]) << "edge vertex " << i << " in no triangle";
}

TEST(MarchingCubes, NothingToExtractGivesNoVertexFloats) {
    SBox box = Cube(2);
    CSphereField far(box, CPoint3f(100, 0, 0), 1.0f);
    CSphereField enclosing(box, CPoint3f(0, 0, 0), 50.0f);
    CConstantField atLevel(0.0f), notANumber(std::nanf(""));
    CFunctional* fields[] = {&far, &enclosing, &atLevel, &notANumber};
    for (CFunctional* f : fields) {
        CMarchingCubes mc;
        Prepare(mc, *f, box, 8, 8, 8);
        EXPECT_EQ(mc.Compute(), 0);
        EXPECT_EQ(mc.GetEdgeVertexCount(), 0);
        EXPECT_FLOAT_EQ(mc.m_NormalsZ[4][4][4].Length(), 0.0f);
    }
    CMarchingCubes unset;
    EXPECT_EQ(unset.Compute(), 0) << "no field";
    CSphereField sphere(box, CPoint3f(0, 0, 0), 1.0f);
    CMarchingCubes flat;
    flat.SetFunctional(&sphere);
    flat.SetWidth(8);
    flat.SetHeight(0);
    flat.SetDepth(8);
    EXPECT_EQ(flat.Compute(), 0) << "no cells";
}

// Waits until flag is set, polling it, for at most a minute (a busy machine may hold a thread back
// for long); returns the flag.
bool WaitFor(const std::atomic<bool>& flag) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

// A field that computes until it is told to stop (or gives up after a minute, which it notes).
class CEndlessField : public CTestField {
public:
    void GetValues(int, int, int, float***) override {
        m_bRunning = true;
        if (!WaitFor(m_bStopped)) m_bGaveUp = true;
    }
    std::atomic<bool> m_bRunning{false}, m_bGaveUp{false};
};

// A field that ignores Stop: it computes its values only once the stop was given, so that the stop
// always comes while it runs.
class CStubbornField : public CSphereField {
public:
    using CSphereField::CSphereField;
    void GetValues(int W, int H, int D, float*** v) override {
        m_bRunning = true;
        WaitFor(m_bStopGiven);
        CSphereField::GetValues(W, H, D, v);
    }
    void Stop() override {}
    std::atomic<bool> m_bRunning{false}, m_bStopGiven{false};
};

TEST(MarchingCubes, StopFromAnotherThreadEndsCompute) {
    SBox box = Cube(2);
    {
        CEndlessField field;
        CMarchingCubes mc;
        Prepare(mc, field, box, 4, 4, 4);
        std::thread stopper([&] {
            WaitFor(field.m_bRunning);
            mc.Stop();
        });
        EXPECT_EQ(mc.Compute(), 0);
        stopper.join();
        EXPECT_TRUE(field.m_bStopped) << "the stop reaches the field";
        EXPECT_FALSE(field.m_bGaveUp) << "the field ended by the stop, not by waiting in vain";
    }
    {
        // The field finishes anyway; the stopped grid still keeps no surface, and computes again later.
        CStubbornField field(box, CPoint3f(0, 0, 0), 1.0f);
        CMarchingCubes mc;
        Prepare(mc, field, box, 10, 10, 10);
        std::thread stopper([&] {
            WaitFor(field.m_bRunning);
            mc.Stop();
            field.m_bStopGiven = true;
        });
        EXPECT_EQ(mc.Compute(), 0);
        stopper.join();
        EXPECT_EQ(mc.GetEdgeVertexCount(), 0);
        EXPECT_GT(mc.Compute(), 0);
    }
}

// Grids are kept between runs: a reused grid, also after other cell counts, gives exactly what a
// new grid gives.
TEST(MarchingCubes, ReusedGridMatchesANewOne) {
    SBox box = Cube(3);
    CSphereField field(box, CPoint3f(0.3f, -0.1f, 0.2f), 2.2f);
    CMarchingCubes reused;
    const int sizes[][3] = {{9, 10, 11}, {11, 10, 9}, {11, 10, 9}, {6, 6, 6}, {9, 10, 11}};
    for (const auto& n : sizes) {
        SCOPED_TRACE(testing::Message() << n[0] << "x" << n[1] << "x" << n[2]);
        CMarchingCubes fresh;
        SMesh a = Extract(reused, field, box, n[0], n[1], n[2]);
        SMesh b = Extract(fresh, field, box, n[0], n[1], n[2]);
        ASSERT_GT(a.vertices.size(), 0u);
        EXPECT_EQ(a.vertices, b.vertices);
        EXPECT_EQ(a.normals, b.normals);
        EXPECT_EQ(reused.GetEdgeVertexCount(), fresh.GetEdgeVertexCount());
    }
}
