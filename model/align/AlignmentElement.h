// One run of a pairwise structure alignment: a maximal stretch of consecutive columns of one type.
#pragma once

#include <ostream>

class CAlignmentElement {
public:
    static constexpr int UNKNOWN_ELEMENT = -1;
    static constexpr int BLOCK_ELEMENT = 1;      // both upper case: structurally aligned core
    static constexpr int FLANK_ELEMENT = 2;      // both letters, at least one lower case
    static constexpr int GAP_FIRST_ELEMENT = 3;  // the first sequence holds '-'
    static constexpr int GAP_SECOND_ELEMENT = 4; // the second sequence holds '-'
    static constexpr int GAP_ELEMENT = 5;        // both gapped; never read from a file

    CAlignmentElement() = default;
    virtual ~CAlignmentElement() = default;

    // Writes the run on one line's worth of text, without a line end.
    void Print(std::ostream& out) const;

    int m_alignmentStart = 0; // first column, counted over the whole alignment
    int m_alignmentEnd = 0;   // one past the last column
    int m_index1 = 0;         // 0-based residue index in the first chain
    int m_index2 = 0;
    int m_position1 = 0;      // 1-based position as the alignment text numbers it
    int m_position2 = 0;
    int m_length = 0;         // number of columns
    int m_type = UNKNOWN_ELEMENT;
};
