// Score colours: s = (score - minimum) x (255 / range in whole numbers), red 255 - s, blue s.
#include "model/schemes/ScoreSecondaryColorSchemes.h"

#include "model/align/AlignmentStore.h"
#include "model/align/ResidueProperties.h"

// Only rows 0 and 1 are scored, and matrix is indexed by their residue indices. The step uses
// integer division. For BLOSUM62 it is 255 / 15 = 17, so a score of 5 gives s = 153, red 102 and
// blue 153. For PAM250 it is 255 / 25 = 10, so its top score reaches only s = 250.
ColorWord ScoreColumnColor(const CAlignmentStore* store, int column, const int (*matrix)[24], int minimum, int maximum,
                           ColorWord unjudged) {
    if (!store || store->GetRowsNum() < 2) return unjudged;
    const int i0 = CResidueProperties::GetAAIndex(store->GetCharacter(column, 0));
    const int i1 = CResidueProperties::GetAAIndex(store->GetCharacter(column, 1));
    if (i0 < 0 || i1 < 0) return unjudged;
    const int step = 255 / (maximum - minimum);
    const int s = (matrix[i0][i1] - minimum) * step;
    return (static_cast<ColorWord>(255 - s) & 0xFF) | ((static_cast<ColorWord>(s) & 0xFF) << 16);
}

ColorWord CBlosum62ScoreSecondaryColorScheme::GetColor(const CAlignmentStore* store, int column) {
    return ScoreColumnColor(store, column, CResidueProperties::BLOSUM62, -4, 11, m_defaultColor);
}

ColorWord CPAM250ScoreSecondaryColorScheme::GetColor(const CAlignmentStore* store, int column) {
    return ScoreColumnColor(store, column, CResidueProperties::PAM250, -8, 17, m_defaultColor);
}
