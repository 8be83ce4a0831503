// Mouse drags of the 3D view mapped to camera turns, moves and zoom at the document's speeds, and
// the transformation mode that moves only the selected atoms.
#include <gtest/gtest.h>

#include <cmath>

#include "view/MouseNavigator.h"
#include "ViewTestScene.h"

namespace {

// The speeds scale the drag's pixel distance. For example, a 10-pixel plain drag turns by 10 ×
// 0.4.
constexpr float kRotationSpeed = 0.4f, kScalingSpeed = 0.25f;

// The camera is sized to 400 × 300 and fitted to a 20-unit cube about the origin. The dragged
// camera and the expected one both start from it, so their matrices are directly comparable.
CViewCamera FittedCamera() {
    CViewCamera camera;
    camera.Resize(400, 300);
    CSceneBox box;
    for (int k = 0; k < 3; ++k)
        box.m_min[k] = -10, box.m_max[k] = 10;
    camera.ResetRotationCenter(box);
    camera.ResetModelPosition(box);
    return camera;
}

// The matrices are compared element by element with a tolerance, since the drag and the direct
// call may round differently.
bool Near(const CGLMatrix& a, const CGLMatrix& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-4f)
            return false;
    return true;
}

} // namespace

TEST(Navigation, DragsTurnMoveAndZoomByTheKeysHeld) {
    struct Case {
        const char* what;
        bool ctrl, shift;
        int dx, dy;
        void (*expect)(CViewCamera&);
    } cases[] = {
        {"plain horizontal: about the screen's y", false, false, 10, 0,
         [](CViewCamera& c) { c.RotateY(10 * kRotationSpeed); }},
        {"plain vertical: about the screen's x, dragging down turns the top away", false, false, 0, 10,
         [](CViewCamera& c) { c.RotateX(-10 * kRotationSpeed); }},
        {"ctrl+shift horizontal: in the screen plane", true, true, 10, 0,
         [](CViewCamera& c) { c.RotateZ(-10 * kRotationSpeed); }},
        {"ctrl+shift vertical: nothing", true, true, 0, 10, [](CViewCamera&) {}},
        {"shift up: farther away", false, true, 0, -10,
         [](CViewCamera& c) { c.TranslateZ(10 * kScalingSpeed); }},
        {"a jump of 400 pixels counts as 40", false, false, 400, 0,
         [](CViewCamera& c) { c.RotateY(40 * kRotationSpeed); }},
    };
    // For each case, a drag from 100,100 by dx, dy is compared with the direct call on a second
    // camera. Shift with 10 pixels up gives TranslateZ(10 × 0.25 = 2.5). The 400-pixel jump counts
    // as only 40, so it gives RotateY(16). The ctrl+shift vertical drag still reports a change
    // while moving nothing.
    for (const Case& c : cases) {
        CViewCamera camera = FittedCamera(), expected = FittedCamera();
        CMouseNavigator navigator;
        navigator.Press(100, 100);
        EXPECT_TRUE(navigator.Drag(camera, 100 + c.dx, 100 + c.dy, c.ctrl, c.shift, kRotationSpeed, kScalingSpeed,
                                   CPoint3f(), false, false));
        c.expect(expected);
        EXPECT_TRUE(Near(camera.m_Modelview, expected.m_Modelview)) << c.what;
        // Translation and distance are checked too, so a move or zoom that leaves the rotation
        // matrix alone still shows up.
        EXPECT_NEAR(camera.m_ModelTranslation.Distance(expected.m_ModelTranslation), 0, 1e-4) << c.what;
        EXPECT_FLOAT_EQ(camera.GetCameraDistance(), expected.GetCameraDistance()) << c.what;
    }
}

TEST(Navigation, PlainDragRightTurnsTheNearSideRight) {
    // Eye-space +x points to the screen's left: the point nearest the viewer must move to -x.
    CViewCamera camera = FittedCamera();
    CMouseNavigator navigator;
    navigator.Press(0, 0);
    // This is the cube's face point nearest the viewer. After a 20-pixel drag to the right, its
    // eye x must be below -1.
    CPoint3f front(0, 0, -10);
    navigator.Drag(camera, 20, 0, false, false, kRotationSpeed, kScalingSpeed, CPoint3f(), false, false);
    EXPECT_LT(camera.ToEye(front).x, -1.0f);
}

TEST(Navigation, CtrlDragMovesTheFocusPointWithThePointer) {
    CViewCamera camera = FittedCamera();
    CPoint3f focus(3, -2, 5);
    CPoint3f before = camera.ToEye(focus);
    CMouseNavigator navigator;
    navigator.Press(200, 150);
    // Ctrl drag from 200,150 to 230,130 is 30 pixels right and 20 pixels up. The focus point must
    // follow the pointer by exactly those pixels at its own depth, with its depth unchanged.
    navigator.Drag(camera, 230, 130, true, false, kRotationSpeed, kScalingSpeed, focus, false, false);
    CPoint3f after = camera.ToEye(focus);
    float pixel = before.z / camera.GetFocalLength();  // model units per pixel at the focus depth
    EXPECT_NEAR(after.x - before.x, -30 * pixel, 1e-3);  // right on screen is eye -x
    EXPECT_NEAR(after.y - before.y, 20 * pixel, 1e-3);   // up on screen is eye +y
    EXPECT_NEAR(after.z, before.z, 1e-4);
}

TEST(Navigation, NoDragInRotationCentreModeSelectionModeOrAfterAHover) {
    // Mode 0 sets rotation-centre mode and mode 1 sets selection mode. Mode 2 hovers between press
    // and drag. In every mode Drag must report no change and leave the camera as it was.
    for (int mode = 0; mode < 3; ++mode) {
        CViewCamera camera = FittedCamera();
        CGLMatrix before = camera.m_Modelview;
        CMouseNavigator navigator;
        navigator.Press(0, 0);
        if (mode == 2)
            navigator.Hover();
        bool changed = navigator.Drag(camera, 50, 50, false, false, kRotationSpeed, kScalingSpeed, CPoint3f(),
                                      mode == 0, mode == 1);
        EXPECT_FALSE(changed) << mode;
        EXPECT_TRUE(Near(camera.m_Modelview, before)) << mode;
    }
}

TEST(Navigation, TransformationModeMovesOnlySelectedAtomsAndWritesWhereTheyWereDrawn) {
    viewtest::CTestScene scene;
    CMolecule* m = scene.AddMolecule();
    CAtom* moved = scene.AddAtom(m, 4, 0, 0, CPropertyManager::ATOM_MODEL_WIRE);
    CAtom* fixed = scene.AddAtom(m, -4, 1, 2, CPropertyManager::ATOM_MODEL_WIRE);
    scene.Finish();
    moved->Select();

    CViewCamera camera = FittedCamera();
    camera.RotateY(25);
    // In transformation mode the two drags, a plain one and then a shifted one, move only the
    // selected part. The view matrix saved before them must stay.
    camera.m_bTransformationMode = true;
    CGLMatrix view = camera.m_Modelview;
    CMouseNavigator navigator;
    navigator.Press(0, 0);
    navigator.Drag(camera, 30, 10, false, false, kRotationSpeed, kScalingSpeed, CPoint3f(), false, false);
    navigator.Drag(camera, 40, 10, false, true, kRotationSpeed, kScalingSpeed, CPoint3f(), false, false);
    EXPECT_TRUE(Near(camera.m_Modelview, view));  // the camera stays

    // Where the selected atom was drawn during the drag.
    CGLMatrix movedFrame = camera.m_MovedPartMatrix;
    const CPoint3f& t2 = camera.m_MovedPartTranslation;
    movedFrame.Translate(t2.x, t2.y, t2.z);
    CPoint3f drawn = movedFrame.Transform(CPoint3f(4, 0, 0));

    // Only the selected atom is written back, so the count is 1. Its new model coordinates, seen
    // through the unchanged camera, land where it was drawn, and the fixed atom keeps its
    // coordinates.
    EXPECT_EQ(camera.WriteBackMovedAtoms(scene.List()), 1);
    EXPECT_NEAR(camera.ToEye(CPoint3f(moved->m_x, moved->m_y, moved->m_z)).Distance(drawn), 0, 1e-3);
    EXPECT_EQ(CPoint3f(fixed->m_x, fixed->m_y, fixed->m_z), CPoint3f(-4, 1, 2));

    // A click without a drag rewrites the selected atoms where they are.
    camera.SyncMovedPart();
    // This is the position after the first write-back, which the second write-back must keep
    // within 1e-4.
    CPoint3f here(moved->m_x, moved->m_y, moved->m_z);
    camera.WriteBackMovedAtoms(scene.List());
    EXPECT_NEAR(CPoint3f(moved->m_x, moved->m_y, moved->m_z).Distance(here), 0, 1e-4);
}
