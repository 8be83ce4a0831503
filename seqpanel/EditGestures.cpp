// The editor's gesture rules: which row steps each pointer event runs.
#include "seqpanel/EditGestures.h"

std::vector<CEditGestures::EStep> CEditGestures::Press(const SPointer& pointer, const SKeys& keys, bool normalMode) {
    std::vector<EStep> steps;
    if (normalMode)
        steps.push_back(RESET_RESIDUE_MARKS);
    if (!pointer.onGap)
        steps.push_back(RESET_GAP_MARKS);
    if (pointer.onGap) {
        m_eDragMode = DRAG_GAPS;
        steps.push_back(BEGIN_GAP_OPERATION);
        if (keys.shift) {
            steps.push_back(RESET_GAP_MARKS);
            steps.push_back(EXTEND_GAP_SELECTION);
        } else if (!pointer.onMarkedGap) {
            // A press inside a marked run keeps the run marked, so that it can be dragged.
            steps.push_back(RESET_GAP_MARKS);
        }
    } else if (keys.ctrl) {
        m_eDragMode = DRAG_FRAGMENT;
        steps.push_back(BEGIN_GAP_OPERATION);
        steps.push_back(BEGIN_DISPLACEMENT);
    } else {
        m_bBanding = true;
        steps.push_back(BEGIN_BAND);
    }
    steps.push_back(REDRAW);
    return steps;
}

std::vector<CEditGestures::EStep> CEditGestures::Move(const SKeys& keys) {
    switch (m_eDragMode) {
    case DRAG_FRAGMENT:
        m_bDragEdited = true;
        return {MOVE_FRAGMENTATION_POINT, BEGIN_GAP_OPERATION, REDRAW};
    case DRAG_GAPS:
        if (keys.shift)
            return {EXTEND_GAP_SELECTION, REDRAW};
        m_bDragEdited = true;
        return {MOVE_GAP_RUN, REDRAW};
    case DRAG_NONE:
        break;
    }
    if (m_bBanding)
        return {MOVE_BAND};
    return {SHOW_HOVER};
}

std::vector<CEditGestures::EStep> CEditGestures::Release() {
    std::vector<EStep> steps;
    if (m_eDragMode != DRAG_NONE) {
        if (m_eDragMode == DRAG_FRAGMENT)
            steps.push_back(END_DISPLACEMENT);
        if (m_bDragEdited)
            steps.push_back(RECALCULATE);
        m_bDragEdited = false;
        m_eDragMode = DRAG_NONE;
        steps.push_back(REDRAW);
    }
    if (m_bBanding) {
        m_bBanding = false;
        steps.push_back(END_BAND);
    }
    steps.push_back(NOTIFY_OWNER);
    return steps;
}

std::vector<CEditGestures::EStep> CEditGestures::DoubleClick() {
    // A double-click on a gap marks its whole run; elsewhere the start cell is no gap and nothing is marked.
    return {BEGIN_GAP_OPERATION, SELECT_GAP_RUN, REDRAW};
}
