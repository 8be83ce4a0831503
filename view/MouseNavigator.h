// Maps left-button drags of the 3D view to camera turns and moves at the document's speeds:
// plain drag turns about x and y, CTRL moves with the pointer at the focus depth, SHIFT zooms,
// CTRL+SHIFT turns in the screen plane. Knows no widget: the host passes points and key states.
#pragma once
#include "view/ViewCamera.h"

class CMouseNavigator {
public:
    // Left-button press at (x, y): a drag starts there.
    void Press(int x, int y);
    // A move without the left button ends any drag.
    void Hover() { m_bDragging = false; }
    void Release() { m_bDragging = false; }
    bool IsDragging() const { return m_bDragging; }

    // A move with the left button held. Returns true when the camera changed. Rotation-centre mode
    // ignores the move; selection mode only tracks the point (the rubber band is the host's).
    // Pointer jumps count modulo 360 pixels.
    bool Drag(CViewCamera& camera, int x, int y, bool ctrl, bool shift, float rotationSpeed, float scalingSpeed,
              const CTuple3f& focusPoint, bool rotationCenterMode, bool selectionMode);

    int m_nLastX = 0, m_nLastY = 0;

private:
    bool m_bDragging = false;
};
