// A 1024x768 offscreen renderer over a benchmark scene: camera fitted to the scene, bond lines and
// backbone models built, as the view has them before its first frame.
#pragma once

#include "bench/view/BenchScene.h"
#include "model/colour/ColorManager.h"
#include "tests/view/OffscreenGL.h"
#include "view/SceneRenderer.h"

struct CBenchRenderer {
    static constexpr int W = 1024, H = 768;
    COffscreenGL gl{W, H};
    CColorManager colours;
    CSceneRenderer renderer;
    // False without an offscreen OpenGL context.
    bool Start(CBenchScene& bench) {
        if (!gl.IsReady())
            return false;
        renderer.Settings().SetColorManager(&colours);
        renderer.InitializeGL();
        renderer.Resize(W, H);
        renderer.SetMolecules(bench.scene.List());
        renderer.ResetCamera(bench.scene.List()->Get(bench.scene.List()->Size() - 1));
        renderer.FitToWindow();
        renderer.RebuildLines();
        renderer.RebuildBackbone();
        return true;
    }
    ~CBenchRenderer() { renderer.ReleaseGL(); }
};
