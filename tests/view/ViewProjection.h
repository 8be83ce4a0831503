// Test support: where a model point lands in the renderer's window, as its projection draws it
// (eye x points to the screen's left; rows counted from the top).
#pragma once

#include <cmath>

#include "view/SceneRenderer.h"

namespace viewtest {

// The window position (x, y from the top, real pixels) of a model point under the frame the
// renderer drew last (its camera's before the first frame); pr: the window radius of a sphere of
// model radius r there.
inline void ProjectToWindow(const CSceneRenderer& renderer, const CTuple3f& p, float& x, float& y, float r = 0.0f,
                            float* pr = nullptr) {
    const CViewCamera& camera = renderer.Camera();
    const CPoint3f e = renderer.GetLastFrameMatrix().Transform(p);
    const float h = static_cast<float>(camera.GetHeight()), w = static_cast<float>(camera.GetWidth());
    const float f = (h / 2) / std::tan(camera.GetVerticalAngle() * 3.14159265358979323846f / 360.0f);
    x = w / 2 - f * e.x / e.z;
    y = h / 2 - f * e.y / e.z;
    if (pr)
        *pr = f * r / e.z;
}

// The pixel (column, row from the top) a model point falls in.
inline std::pair<int, int> ProjectToPixel(const CSceneRenderer& renderer, const CTuple3f& p) {
    float x, y;
    ProjectToWindow(renderer, p, x, y);
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

} // namespace viewtest
