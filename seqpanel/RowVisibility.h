// The working order and visibility of a grid's rows while the "Visible and hidden" window edits
// them: moving rows between the two lists, moving visible rows up and down past hidden ones, and
// committing (or cancelling) into the rows' flags. It holds row pointers only, never owns rows.
#pragma once

#include <vector>

class CBaseListElement;

class CRowVisibility {
public:
    // Takes the grid's rows in their order.
    void SetRows(const std::vector<CBaseListElement*>& rows) { m_rows = rows; }
    void Clear() { m_rows.clear(); }
    const std::vector<CBaseListElement*>& GetRows() const { return m_rows; }

    // The rows go to the other side (visible when toVisible) and to the end of the order.
    void MoveRows(const std::vector<CBaseListElement*>& rows, bool toVisible);
    // Each row swaps places with the nearest visible row above (up) or below it; when the first row
    // taken has none, nothing moves. Moved rows are marked for reselection.
    void MoveVisibleRows(const std::vector<CBaseListElement*>& rows, bool up);
    // Saves the visible flags into the painted flags, or (cancel) restores them from there.
    void Commit(bool cancel);

private:
    std::vector<CBaseListElement*> m_rows;
};
