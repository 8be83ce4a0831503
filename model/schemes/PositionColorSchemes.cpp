// Gap-pattern colours of the second row: orange-red under a gap of the first row, green beside a gap of
// its own row, blue for both.
#include "model/schemes/PositionColorSchemes.h"

#include "model/align/AlignmentStore.h"

const char* const CTestColorScheme::m_name = "Test scheme";

namespace {

// The alignment flags of a cell: 0x400 when the cell above is a gap or a residue facing a gap, 0x20
// when a horizontal neighbour in the same row is a gap. The same rule as the store's
// GetSymbolPropertyMask, taken from the cells here because the scheme needs nothing but the grid.
int GapMask(const CAlignmentStore& store, int column, int row) {
    int mask = 0;
    if (row > 0) {
        const int above = store.GetSymbolType(column, row - 1);
        if (above == CAlignmentStore::KIND_GAP || above == CAlignmentStore::KIND_FACING_GAP) mask |= 0x400;
    }
    if ((column > 0 && store.GetSymbolType(column - 1, row) == CAlignmentStore::KIND_GAP) ||
        (column + 1 < store.GetColsNum() && store.GetSymbolType(column + 1, row) == CAlignmentStore::KIND_GAP))
        mask |= 0x20;
    return mask;
}

}  // namespace

ColorWord CSimpleGapColorScheme::GetColor(const CAlignmentStore* store, int, int row, int column) {
    if (!store || row != 1) return m_defaultColor;
    if (store->GetSymbolType(column, 1) == CAlignmentStore::KIND_GAP) return m_defaultColor;
    switch (GapMask(*store, column, 1)) {
        case 0x400: return 0x004080FF;
        case 0x20: return 0x0000FF00;
        case 0x420: return 0x00FF0000;
        default: return m_defaultColor;
    }
}

ColorWord CTestColorScheme::GetColor(const CAlignmentStore*, int, int, int column) {
    return column % 2 ? 0x00FF0000 : 0x000000FF;
}
