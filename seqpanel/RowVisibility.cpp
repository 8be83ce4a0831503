// Moves and commits of the rows' visibility and order.
#include "seqpanel/RowVisibility.h"

#include <algorithm>

#include "seqpanel/BaseListElement.h"

void CRowVisibility::MoveRows(const std::vector<CBaseListElement*>& rows, bool toVisible) {
    for (CBaseListElement* row : rows) {
        // The flag changes even for a row not in the list, but such a row is not added to it.
        row->m_bVisible = toVisible;
        auto it = std::find(m_rows.begin(), m_rows.end(), row);
        if (it == m_rows.end())
            continue;
        m_rows.erase(it);
        // Rows found are appended in the order given, so a batch keeps its relative order at the
        // end of the list.
        m_rows.push_back(row);
    }
}

void CRowVisibility::MoveVisibleRows(const std::vector<CBaseListElement*>& selected, bool up) {
    std::vector<CBaseListElement*> rows(selected);
    // Moving down processes the batch from its last row, so adjacent selected rows do not leapfrog
    // one another.
    if (!up)
        std::reverse(rows.begin(), rows.end());
    const int count = static_cast<int>(m_rows.size());
    for (CBaseListElement* row : rows) {
        int lastVisible = -1;
        for (int k = 0; k < count; ++k) {
            // The scan starts from the end the row moves toward. lastVisible holds the nearest
            // visible row passed so far, and hidden rows are stepped over. For example, [A
            // visible, H hidden, B] with B moved up swaps B and A, giving [B, H, A].
            const int i = up ? k : count - 1 - k;
            if (m_rows[static_cast<size_t>(i)] == row) {
                if (lastVisible < 0)
                    return;  // already first (or last): the whole move ends
                std::swap(m_rows[static_cast<size_t>(i)], m_rows[static_cast<size_t>(lastVisible)]);
                row->m_bReselect = true;
                break;
            }
            if (m_rows[static_cast<size_t>(i)]->m_bVisible)
                lastVisible = i;
        }
    }
}

void CRowVisibility::Commit(bool cancel) {
    // Cancel restores every row's visible flag from the saved one. Otherwise the saved flag takes
    // the working value.
    for (CBaseListElement* row : m_rows) {
        if (cancel)
            row->m_bVisible = row->m_bSavedVisible;
        else
            row->m_bSavedVisible = row->m_bVisible;
    }
}
