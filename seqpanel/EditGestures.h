// The pointer gestures of the sequence editor as a state machine without a window: a press, a move, a
// release or a double-click, with what lies under the pointer and the keys held, gives the steps to run
// on the editable rows. Over a gap a press starts a gap drag (Shift extends a gap selection, a plain
// drag slides a marked gap run); elsewhere Ctrl starts a fragmentation drag and a plain press a
// rubber band.
#pragma once

#include <vector>

class CEditGestures {
public:
    enum EDragMode { DRAG_NONE = 0, DRAG_GAPS = 1, DRAG_FRAGMENT = 2 };

    // The steps, in the order they run. The row steps act on every editable row at the event's point.
    enum EStep {
        RESET_RESIDUE_MARKS,       // residue cells back to the normal mark
        RESET_GAP_MARKS,           // gap cells back to the normal mark
        BEGIN_GAP_OPERATION,       // the start cell of a gap selection, run move or fragmentation step
        EXTEND_GAP_SELECTION,      // marks the gaps from the start cell to the point (start row only)
        MOVE_GAP_RUN,              // slides the marked gap run holding the start cell to the point
        SELECT_GAP_RUN,            // marks the whole gap run around the start cell
        BEGIN_DISPLACEMENT,        // the split point of a fragmentation drag
        MOVE_FRAGMENTATION_POINT,  // inserts or removes gaps at the split point, on the drag's row
        END_DISPLACEMENT,
        RECALCULATE,               // after a drag that edited the alignment
        BEGIN_BAND,                // rubber band of a residue selection
        MOVE_BAND,
        END_BAND,                  // selects the residues under the band
        SHOW_HOVER,                // the hover text of the cell under the pointer
        REDRAW,
        NOTIFY_OWNER,              // the window brings its buttons up to date
    };

    // What lies under the pointer at a press.
    struct SPointer {
        bool onGap = false;        // a gap cell of an editable row
        bool onMarkedGap = false;  // a gap cell in a marked gap run
    };
    struct SKeys {
        bool shift = false;
        bool ctrl = false;
    };

    // normalMode: the symbol selection mode is Normal, so a press drops the residue marks first.
    std::vector<EStep> Press(const SPointer& pointer, const SKeys& keys, bool normalMode);
    std::vector<EStep> Move(const SKeys& keys);
    std::vector<EStep> Release();
    std::vector<EStep> DoubleClick();

    EDragMode GetDragMode() const { return m_eDragMode; }
    bool IsBanding() const { return m_bBanding; }
    // The current drag changed the alignment (a run moved or the split point moved).
    bool IsDragEdited() const { return m_bDragEdited; }

private:
    EDragMode m_eDragMode = DRAG_NONE;
    bool m_bBanding = false;
    bool m_bDragEdited = false;
};
