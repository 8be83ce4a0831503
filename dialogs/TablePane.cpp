// Placing the table view's items one below the other.
#include "dialogs/TablePane.h"

#include <algorithm>

// The pane owns each item; DeleteAllItems or the pane's destruction deletes it.
void CTablePane::AddItem(CItem* item) {
    if (item)
        m_Items.emplace_back(item);
}

void CTablePane::DrawItems(CTableDC* dc, int clientWidth, int clientHeight) {
    dc->FillRect(0, 0, clientWidth, clientHeight, m_Background);
    m_nContentHeight = 0;
    m_nContentWidth = 0;
    // The offset is 0 or negative, so scrolling down moves every item up.
    int y = m_nVerticalMargin + m_nYOffset;
    for (auto& item : m_Items) {
        if (item->m_nSizing == CItem::PERCENT) {
            // A pane narrower than its margins leaves no width, never a negative one.
            const int available = std::max(clientWidth - 2 * m_nHorizontalMargin, 0);
            // Example: client width 410 with margins 5 leaves 400, so a 50 % item gets 200 pixels.
            item->SetPixelWidth(static_cast<int>(item->GetPercentWidth() / 100 * available));
        }
        if (item->GetFont())
            dc->SelectFont(item->GetFont());
        item->Layout(dc);
        const int h = item->GetHeight();
        // Only a table reports a requested width (a line gives CItem's 0). It is the width before
        // layout widened the table, so alignment and content width use it.
        const int w = item->GetRequestedWidth();
        int x = m_nHorizontalMargin + m_nXOffset;
        // Every item is laid out and measured; only those overlapping 0 to clientHeight are drawn.
        if (y < clientHeight && y + h > 0) {
            int candidate = x;
            if (item->GetAlignment() == CItem::RIGHT)
                candidate = clientWidth - m_nHorizontalMargin - w;
            else if (item->GetAlignment() == CItem::CENTER)
                candidate = clientWidth / 2 - w / 2;
            // A right or centred position left of the margin falls back to the left one. Example:
            // client 300, w 350, RIGHT gives 300-5-350 = -55, so x stays at the margin plus
            // offset.
            if (item->GetAlignment() != CItem::LEFT && candidate >= m_nHorizontalMargin)
                x = candidate;
            item->Draw(dc, x, y);
        }
        y += h + m_nItemSpacing;
        m_nContentHeight += h + m_nItemSpacing;
        m_nContentWidth = std::max(m_nContentWidth, w);
    }
    m_nContentWidth += 2 * m_nHorizontalMargin;
    // The top margin and each item's spacing are counted above; one more vertical margin closes
    // the bottom.
    m_nContentHeight += m_nVerticalMargin;
}
