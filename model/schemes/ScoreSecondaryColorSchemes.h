// Secondary schemes that colour a column by the substitution score of row 0 against row 1, from red
// (lowest score) to blue (highest): BLOSUM62 and PAM250.
#pragma once

#include "model/schemes/AbstractSecondaryColorScheme.h"

class CBlosum62ScoreSecondaryColorScheme : public CAbstractSecondaryColorScheme {
public:
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName("Blosum62Score", nullptr, buffer, size); }
    ColorWord GetColor(const CAlignmentStore* store, int column) override;
};

class CPAM250ScoreSecondaryColorScheme : public CAbstractSecondaryColorScheme {
public:
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName("CPAM250Score", nullptr, buffer, size); }
    ColorWord GetColor(const CAlignmentStore* store, int column) override;
};

// The colour of the score of rows 0 and 1 in column under matrix with the given bounds; white when
// either symbol is outside the alphabet.
ColorWord ScoreColumnColor(const CAlignmentStore* store, int column, const int (*matrix)[24], int minimum, int maximum,
                           ColorWord unjudged);
