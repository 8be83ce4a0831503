// The main frame's split between the 3D view (row 0) and the property table (row 1): the first
// sizing gives the table row 102 pixels, or more where the table of a picked object needs more to
// show every row in the font in use; later resizes keep the table row at its last height (a drag
// of the splitter bar sets a new one; a window too low for it squeezes it only while it is that
// low), and a resize to a lower window takes two pixels more from the view row.
#pragma once

#include <algorithm>

class CFrameSplit {
public:
    static constexpr int INITIAL_BOTTOM_HEIGHT = 100;  // the table row's height before any sizing
    static constexpr int FIRST_BOTTOM_HEIGHT = 102;    // the least the first sizing leaves it
    static constexpr int SHRINK_STEP = 2;              // pixels more from row 0 when the window gets lower

    // The height the table needs to show whole; the first sizing gives it (never less than
    // FIRST_BOTTOM_HEIGHT).
    void SetFirstBottomHeight(int height) { m_nFirstBottomHeight = std::max(height, FIRST_BOTTOM_HEIGHT); }
    int GetFirstBottomHeight() const { return m_nFirstBottomHeight; }

    // The height of row 0 for a resize: total is the height of both rows, clientHeight the frame's
    // client height now. The first call is the first sizing.
    int RowZeroHeight(int total, int clientHeight) {
        int row0;
        if (m_nLastClientHeight < 0)
            row0 = total - m_nFirstBottomHeight;
        else
            row0 = total - m_nBottomRowHeight - (clientHeight < m_nLastClientHeight ? SHRINK_STEP : 0);
        m_nLastClientHeight = clientHeight;
        return row0;
    }
    bool IsSized() const { return m_nLastClientHeight >= 0; }
    // The table row's height as the splitter has it (read back after each drag).
    void SetBottomRowHeight(int height) { m_nBottomRowHeight = height; }
    // The table row's height the splitter gave (given) at a resize that asked it for a height
    // (asked: the total less RowZeroHeight). A window too low to give what was asked squeezes the
    // row: the height it had before is kept, and the next resize asks for it again, so that a window
    // made higher gives the table back its rows.
    void SetResizedBottomRowHeight(int asked, int given) {
        if (given >= asked)
            m_nBottomRowHeight = given;
    }
    int GetBottomRowHeight() const { return m_nBottomRowHeight; }

private:
    int m_nFirstBottomHeight = FIRST_BOTTOM_HEIGHT;
    int m_nBottomRowHeight = INITIAL_BOTTOM_HEIGHT;
    int m_nLastClientHeight = -1;  // not sized yet
};
