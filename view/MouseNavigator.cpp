// Drag-to-camera mapping of the 3D view.
#include "view/MouseNavigator.h"

#include <algorithm>

void CMouseNavigator::Press(int x, int y) {
    m_nLastX = x;
    m_nLastY = y;
    m_bDragging = true;
}

bool CMouseNavigator::Drag(CViewCamera& camera, int x, int y, bool ctrl, bool shift, float rotationSpeed,
                           float scalingSpeed, const CTuple3f& focusPoint, bool rotationCenterMode,
                           bool selectionMode) {
    // Rotation-centre mode returns before the last point is updated. Selection mode still updates
    // it, so a later drag measures from the current pointer.
    if (rotationCenterMode)
        return false;
    // Example: a jump of 400 pixels counts as 40.
    const float dx = static_cast<float>((x - m_nLastX) % 360);
    const float dy = static_cast<float>((y - m_nLastY) % 360);
    m_nLastX = x;
    m_nLastY = y;
    if (!m_bDragging || selectionMode)
        return false;
    if (ctrl && shift) {
        camera.RotateZ(-dx * rotationSpeed);
    } else if (ctrl) {
        // The scene follows the pointer at the depth of the focus point.
        float depth = std::max(camera.ToEye(focusPoint).z, camera.m_fNearPlane);
        float focal = camera.GetFocalLength();
        camera.TranslateX(-dx * depth / focal);
        camera.TranslateY(-dy * depth / focal);
    } else if (shift) {
        camera.TranslateZ(-dy * scalingSpeed);
    } else {
        camera.RotateX(-dy * rotationSpeed);
        camera.RotateY(dx * rotationSpeed);
    }
    return true;
}
