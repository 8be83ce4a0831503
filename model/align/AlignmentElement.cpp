// Text form of one run of a pairwise structure alignment.
#include "model/align/AlignmentElement.h"

// Writes the type, then the columns, both indices and the length inside brackets.
void CAlignmentElement::Print(std::ostream& out) const {
    out << "Alignment element[";
    switch (m_type) {
    case BLOCK_ELEMENT: out << "type = BLOCK_ELEMENT, "; break;
    case FLANK_ELEMENT: out << "type = FLANK_ELEMENT, "; break;
    case GAP_FIRST_ELEMENT: out << "type = GAP_FIRST_ELEMENT, "; break;
    case GAP_SECOND_ELEMENT: out << "type = GAP_SECOND_ELEMENT, "; break;
    // An unknown type writes only the label and returns, without positions or the closing bracket.
    default: out << "Unknoun element type"; return;
    }
    out << "alignment positions: " << m_alignmentStart << "/" << m_alignmentEnd << ", "
        << "1st seq: " << m_index1 << ", "
        << "2st seq: " << m_index2 << ", "
        << "length: " << m_length << "]";
}
