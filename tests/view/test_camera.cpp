// Camera of the 3D view: fitting known boxes and real entries (also turned ones), camera distance,
// rotation about the rotation centre, and degenerate window sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ViewTestScene.h"
#include "view/ViewCamera.h"

namespace {

constexpr float kTan15 = 0.26794919f;

CSceneBox Box(float x0, float x1, float y0, float y1, float z0, float z1) {
    CSceneBox b;
    b.m_min[0] = x0, b.m_max[0] = x1, b.m_min[1] = y0, b.m_max[1] = y1, b.m_min[2] = z0, b.m_max[2] = z1;
    return b;
}

// Whether an eye-space point lies inside the camera's field of view (square window: 30 degrees both ways).
bool InView(const CPoint3f& e, float slack = 1e-3f) {
    return e.z > 0 && std::fabs(e.x / e.z) <= kTan15 + slack && std::fabs(e.y / e.z) <= kTan15 + slack;
}

} // namespace

TEST(Camera, ResetPlacesTheBoxCentredWithItsNearFaceAtTheFitDistance) {
    struct Case { CSceneBox box; float distance; } cases[] = {
        {Box(-10, 10, -5, 5, -3, 3), 10 / kTan15},        // fits by the larger half extent
        {Box(0, 40, 0, 4, 10, 12), 20 / kTan15},          // wide and flat: by x, never by depth
        {Box(1, 1.5f, 1, 1.5f, -50, 50), 2.0f},           // small: the minimum distance 2
        {Box(0, 0, 0, 0, 0, 0), 2.0f},                    // empty scene
    };
    for (const Case& c : cases) {
        CViewCamera camera;
        camera.Resize(400, 400);
        camera.ResetModelPosition(c.box);
        CPoint3f nearCentre((c.box.m_min[0] + c.box.m_max[0]) / 2, (c.box.m_min[1] + c.box.m_max[1]) / 2,
                            c.box.m_min[2]);
        CPoint3f e = camera.ToEye(nearCentre);
        EXPECT_NEAR(e.x, 0, 1e-4);
        EXPECT_NEAR(e.y, 0, 1e-4);
        EXPECT_NEAR(e.z, c.distance, 1e-3 * c.distance);
        EXPECT_EQ(camera.GetCameraDistance(), 0.0f);
    }
}

TEST(Camera, FitToWindowKeepsEveryCornerOfATurnedBoxInView) {
    // A long thin box turned 45 degrees about z and 30 about x: the two corners (min, max) alone
    // would give a box far narrower than the turned one.
    CSceneBox box = Box(-40, 40, -2, 2, -2, 2);
    CViewCamera camera;
    camera.Resize(400, 400);
    camera.ResetRotationCenter(box);
    camera.ResetModelPosition(box);
    camera.RotateZ(45);
    camera.RotateX(30);
    camera.FitToWindow(box);
    float widest = 0;
    for (int i = 0; i < 8; ++i) {
        CPoint3f corner(i & 1 ? box.m_max[0] : box.m_min[0], i & 2 ? box.m_max[1] : box.m_min[1],
                        i & 4 ? box.m_max[2] : box.m_min[2]);
        CPoint3f e = camera.ToEye(corner);
        EXPECT_TRUE(InView(e)) << "corner " << i << " at " << e.x << " " << e.y << " " << e.z;
        widest = std::max(widest, std::max(std::fabs(e.x), std::fabs(e.y)) / e.z);
    }
    // Fitted, not merely pushed far away: the widest corner reaches the edge of the field.
    EXPECT_GT(widest, 0.8f * kTan15);
    // The orientation is kept.
    CViewCamera turned;
    turned.RotateZ(45);
    turned.RotateX(30);
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(camera.m_Modelview.GetRotation().m[k / 3][k % 3], turned.m_Modelview.GetRotation().m[k / 3][k % 3],
                    1e-5);
}

namespace {

// How the atoms of a scene appear in the camera's window: the larger of their projected width and
// height (sphere edges included) as a fraction of the window's shorter side, whether every atom lies
// inside the window, and the depth of the frontmost sphere surface.
struct CPicture {
    float m_fSize = 0;
    bool m_bInside = true;
    float m_fFront = 0;
};

CPicture Picture(const CViewCamera& camera, viewtest::CTestScene& scene) {
    const float w = static_cast<float>(camera.GetWidth()), h = static_cast<float>(camera.GetHeight());
    const float f = (h / 2) / std::tan(camera.GetVerticalAngle() * 3.14159265358979323846f / 360.0f);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    CPicture picture;
    picture.m_fFront = 1e30f;
    scene.ForEachAtom([&](CAtom* atom) {
        const CPoint3f e = camera.ToEye(CPoint3f(atom->m_x, atom->m_y, atom->m_z));
        const float r = atom->GetRadius();
        picture.m_fFront = std::min(picture.m_fFront, e.z - r);
        const float x = w / 2 - f * e.x / e.z, y = h / 2 - f * e.y / e.z, pr = f * r / e.z;
        lo[0] = std::min(lo[0], x - pr), hi[0] = std::max(hi[0], x + pr);
        lo[1] = std::min(lo[1], y - pr), hi[1] = std::max(hi[1], y + pr);
    });
    picture.m_bInside = lo[0] >= 0 && lo[1] >= 0 && hi[0] <= w && hi[1] <= h;
    picture.m_fSize = std::max(hi[0] - lo[0], hi[1] - lo[1]) / std::min(w, h);
    return picture;
}

} // namespace

TEST(Camera, FitAfterTurnsFillsTheViewAsTheUnturnedFitDoes) {
    using Turn = std::function<void(CViewCamera&)>;
    const Turn turns[] = {
        [](CViewCamera& c) { c.RotateX(90); },
        [](CViewCamera& c) { c.RotateY(45), c.RotateX(30); },
        [](CViewCamera& c) { c.RotateZ(60), c.RotateY(125); },
        [](CViewCamera& c) { c.RotateX(-70), c.RotateZ(25), c.RotateY(200); },
        [](CViewCamera& c) { c.RotateY(37), c.RotateX(53), c.RotateY(-20); },
    };
    struct Case { const char* entry; int width, height; bool offCentre; } cases[] = {
        {"1ubq.pdb", 600, 600, false},
        {"4JSV.pdb.gz", 600, 600, false},
        {"4JSV.pdb.gz", 900, 500, false},  // wide: the height limits
        {"1ubq.pdb", 400, 700, true},      // tall, turned about an atom far from the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        viewtest::CTestScene scene;
        scene.Load(c.entry);
        ASSERT_GT(scene.List()->Size(), 0);
        const CSceneBox box = CSceneBox::FromMolecules(scene.List());
        CViewCamera camera;
        camera.Resize(c.width, c.height);
        camera.ResetRotationCenter(box);
        if (c.offCentre)
            camera.SetRotationCenter(box.m_min[0], box.m_min[1], box.m_max[2]);
        camera.ResetModelPosition(box);
        const CPicture reset = Picture(camera, scene);
        const CPoint3f resetTranslation = camera.m_ModelTranslation;
        // Unturned, the fit leaves the scene where the reset put it.
        camera.FitToWindow(box, scene.List());
        EXPECT_NEAR(camera.m_ModelTranslation.Distance(resetTranslation), 0, 1e-4f * resetTranslation.Length());
        EXPECT_NEAR(camera.GetCameraDistance(), 0, 1e-3f);
        EXPECT_GT(reset.m_fSize, 0.6f);
        for (size_t k = 0; k < std::size(turns); ++k) {
            SCOPED_TRACE("turn " + std::to_string(k));
            camera.ResetModelPosition(box);
            turns[k](camera);
            camera.FitToWindow(box, scene.List());
            const CPicture fitted = Picture(camera, scene);
            EXPECT_NEAR(fitted.m_fSize, reset.m_fSize, 0.03f * reset.m_fSize);
            EXPECT_TRUE(fitted.m_bInside);
            EXPECT_GT(fitted.m_fFront, camera.m_fNearPlane);
            // A second fit changes nothing.
            const CPoint3f once = camera.m_ModelTranslation;
            camera.FitToWindow(box, scene.List());
            EXPECT_NEAR(camera.m_ModelTranslation.Distance(once), 0, 1e-4f * once.Length());
        }
    }
}

TEST(Camera, CameraDistanceRoundTripsAndMovesAlongTheViewAxis) {
    CViewCamera camera;
    camera.Resize(300, 200);
    CSceneBox box = Box(-5, 5, -5, 5, -5, 5);
    camera.ResetModelPosition(box);
    camera.RotateY(70);
    float before = camera.ToEye(CPoint3f(0, 0, 0)).z;
    camera.SetCameraDistance(-12.5f);
    EXPECT_FLOAT_EQ(camera.GetCameraDistance(), -12.5f);
    CPoint3f e = camera.ToEye(CPoint3f(0, 0, 0));
    EXPECT_NEAR(e.z - before, 12.5f, 1e-3);  // farther from the eye by the distance set
}

TEST(Camera, RotationTurnsAboutTheRotationCentre) {
    CViewCamera camera;
    camera.Resize(100, 100);
    CSceneBox box = Box(0, 20, 0, 10, 0, 10);
    camera.ResetModelPosition(box);
    camera.SetRotationCenter(15, 2, 7);
    CPoint3f centre = camera.ToEye(CPoint3f(15, 2, 7));
    CPoint3f other = camera.ToEye(CPoint3f(0, 0, 0));
    camera.RotateX(33);
    camera.RotateY(-71);
    camera.RotateZ(12);
    CPoint3f centreAfter = camera.ToEye(CPoint3f(15, 2, 7));
    CPoint3f otherAfter = camera.ToEye(CPoint3f(0, 0, 0));
    EXPECT_NEAR(centreAfter.Distance(centre), 0, 1e-3);
    EXPECT_NEAR(otherAfter.Distance(centreAfter), other.Distance(centre), 1e-3);
}

TEST(Camera, ZeroSizedWindowsGiveFiniteProjectionAndFrustumPlanes) {
    for (auto size : {std::make_pair(0, 0), std::make_pair(640, 0), std::make_pair(0, 480)}) {
        CViewCamera camera;
        camera.Resize(size.first, size.second);
        EXPECT_TRUE(std::isfinite(camera.GetAspect()));
        EXPECT_TRUE(std::isfinite(camera.GetVerticalAngle()));
        EXPECT_GT(camera.GetVerticalAngle(), 0.0f);
        EXPECT_LT(camera.GetVerticalAngle(), 180.0f);
        EXPECT_TRUE(std::isfinite(camera.GetFocalLength()));
        // A point straight ahead is seen, one behind the eye is not.
        EXPECT_NE(camera.m_CullingFrustum.Intersect(CPoint3f(0, 0, 50), 0.5f), CMath::OUTSIDE);
        EXPECT_EQ(camera.m_CullingFrustum.Intersect(CPoint3f(0, 0, -50), 0.5f), CMath::OUTSIDE);
    }
}

TEST(Camera, TallWindowKeepsTheHorizontalFieldOfView) {
    CViewCamera camera;
    camera.Resize(200, 400);
    float horizontal = 2 * std::atan(std::tan(camera.GetVerticalAngle() * CMath::PI / 360) * camera.GetAspect());
    EXPECT_NEAR(horizontal * 180 / CMath::PI, 30.0f, 1e-3);
    camera.Resize(400, 200);
    EXPECT_FLOAT_EQ(camera.GetVerticalAngle(), 30.0f);
}
