// The contents of the table view without the widget: a vertical list of tables and lines laid out
// on a plain background between margins, drawn through a CTableDC, with the scroll offsets and the
// content size the last drawing measured.
#pragma once
#include <memory>
#include <vector>

#include "dialogs/TableModel.h"

class CTablePane {
public:
    // Takes the item (null is ignored).
    void AddItem(CItem* item);
    void DeleteAllItems() { m_Items.clear(); }
    int CountItems() const { return static_cast<int>(m_Items.size()); }
    CItem* GetItem(int i) const { return m_Items[static_cast<size_t>(i)].get(); }

    // Fills the client area with the background and draws the items from the top, each laid out
    // for the width between the margins and placed by its alignment; items wholly above or below
    // the client area are laid out but not drawn. Measures the content size.
    void DrawItems(CTableDC* dc, int clientWidth, int clientHeight);
    // The content height DrawItems measures for a single item of the height (the top margin, the
    // item, the spacing after it): the client height at which it shows whole without scrolling.
    int ContentHeightOf(int itemHeight) const { return m_nVerticalMargin + itemHeight + m_nItemSpacing; }

    // The background fill of DrawItems (0x00BBGGRR).
    COLORREF m_Background = 0xFFFFFF;
    int m_nHorizontalMargin = 5;
    int m_nVerticalMargin = 10;
    int m_nItemSpacing = 3;
    // The negated scroll positions (0 or negative).
    int m_nXOffset = 0, m_nYOffset = 0;
    // Measured by the last DrawItems.
    int m_nContentWidth = 0, m_nContentHeight = 0;

private:
    std::vector<std::unique_ptr<CItem>> m_Items;
};
