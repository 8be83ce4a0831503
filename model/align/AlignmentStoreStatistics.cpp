// Column statistics (character frequencies and a consensus character per column) and the scores that
// compare rows 0 and 1 of the alignment store with the residue property tables.
#include "model/align/AlignmentStore.h"
#include "model/align/ResidueProperties.h"

#include <cctype>
#include <cmath>
#include <cstdint>

namespace {

// Consensus of one column from its character counts over `rows` rows. Group sums are taken over
// counts and divided once, so a sum that is exactly at a threshold is never lost to rounding.
char ConsensusOf(const uint32_t counts[256], int rows) {
    const float n = static_cast<float>(rows);
    bool any = false;
    for (int ch = 0; ch < 256; ++ch) {
        if (!counts[ch]) continue;
        any = true;
        if (static_cast<float>(counts[ch]) / n >= 0.85f) return static_cast<char>(ch);
    }
    if (!any) return ' ';
    uint32_t folded[26] = {};
    for (int ch = 'a'; ch <= 'z'; ++ch) folded[ch - 'a'] = counts[ch] + counts[ch - 'a' + 'A'];
    auto f = [&](char c) { return folded[c - 'a']; };
    auto freq = [&](uint32_t count) { return static_cast<float>(count) / n; };
    const float H = freq(f('w') + f('l') + f('v') + f('i') + f('m') + f('a') + f('f') + f('c') + f('y') + f('h') + f('p'));
    const float K = freq(f('k') + f('r'));
    const float D = freq(f('e') + f('d'));
    const float Q = freq(f('q') + f('e'));
    const float T = freq(f('t') + f('s'));
    char G = 0;
    int strongGNP = 0;
    for (char c : {'g', 'n', 'p'}) {
        if (freq(f(c)) >= 0.5f) {
            ++strongGNP;
            G = c;
        }
    }
    if (strongGNP >= 2) return ' ';
    if (G && (D >= 0.5f || Q >= 0.5f || T >= 0.5f)) return ' ';
    if (H >= 0.8f) return '#';
    if (H >= 0.6f) return '%';
    if (K >= 0.6f) return '+';
    if (D >= 0.5f && !G && Q < 0.5f && T < 0.5f) return '-';
    if (Q >= 0.5f && !G && D < 0.5f && T < 0.5f) return 'q';
    if (T >= 0.5f && !G && Q < 0.5f && D < 0.5f) return 't';
    if (G && D < 0.5f && Q < 0.5f && T < 0.5f) return G;
    return ' ';
}

} // namespace

void CAlignmentStore::ComputeStatistics() {
    const int rows = GetRowsNum();
    const int cols = m_columnCount;
    m_statOffsets.assign(static_cast<size_t>(cols) + 1, 0);
    m_statChars.clear();
    m_statFreqs.clear();
    m_consensus.assign(static_cast<size_t>(cols), ' ');
    m_hasStatistics = true;
    if (rows == 0 || cols == 0) return;

    // Columns are counted in blocks: one count array per column of the block, filled row by row, so
    // both the cells and the counts are read in order.
    const int kBlock = 256;
    std::vector<uint32_t> counts(static_cast<size_t>(kBlock) * 256);
    const float n = static_cast<float>(rows);
    for (int c0 = 0; c0 < cols; c0 += kBlock) {
        const int width = std::min(kBlock, cols - c0);
        std::fill(counts.begin(), counts.end(), 0u);
        for (const SRow& row : m_rows) {
            const int stored = std::min(width, std::max(0, static_cast<int>(row.cells.size()) - c0));
            const int* cells = row.cells.data() + (stored > 0 ? c0 : 0);
            for (int i = 0; i < stored; ++i) ++counts[static_cast<size_t>(i) * 256 + (cells[i] & CHARACTER_MASK)];
            // Cells the row never received are gaps.
            for (int i = stored; i < width; ++i) ++counts[static_cast<size_t>(i) * 256 + (GAP_SYMBOL & CHARACTER_MASK)];
        }
        for (int i = 0; i < width; ++i) {
            const uint32_t* column = &counts[static_cast<size_t>(i) * 256];
            for (int ch = 0; ch < 256; ++ch) {
                if (!column[ch]) continue;
                m_statChars.push_back(static_cast<unsigned char>(ch));
                m_statFreqs.push_back(static_cast<float>(column[ch]) / n);
            }
            m_statOffsets[static_cast<size_t>(c0 + i) + 1] = static_cast<int>(m_statChars.size());
            m_consensus[static_cast<size_t>(c0 + i)] = ConsensusOf(column, rows);
        }
    }
}

float CAlignmentStore::GetFreq(int column, char character) const {
    if (!m_hasStatistics || column < 0 || column >= m_columnCount ||
        column + 1 >= static_cast<int>(m_statOffsets.size()))
        return 0.0f;
    const unsigned char wanted = static_cast<unsigned char>(character);
    for (int i = m_statOffsets[static_cast<size_t>(column)]; i < m_statOffsets[static_cast<size_t>(column) + 1]; ++i)
        if (m_statChars[static_cast<size_t>(i)] == wanted) return m_statFreqs[static_cast<size_t>(i)];
    return 0.0f;
}

char CAlignmentStore::GetClustal(int column) const {
    if (!m_hasStatistics || column < 0 || column >= m_columnCount ||
        column >= static_cast<int>(m_consensus.size()))
        return ' ';
    return m_consensus[static_cast<size_t>(column)];
}

// Sums term(i0, i1) over the columns, with i0 and i1 the alphabet indices of the row-0 and row-1
// characters; term returns false for a column that does not count.
template <class Term> float CAlignmentStore::SumOverRowPair(Term term) const {
    if (GetRowsNum() < 2) return 0.0f;
    float sum = 0.0f;
    for (int c = 0; c < m_columnCount; ++c) {
        const char a = GetCharacter(c, 0), b = GetCharacter(c, 1);
        float value = 0.0f;
        if (term(a, b, value)) sum += value;
    }
    return sum;
}

namespace {
template <class Table> auto MatrixTerm(const Table& table) {
    return [&table](char a, char b, float& value) {
        const int i0 = CResidueProperties::GetAAIndex(a), i1 = CResidueProperties::GetAAIndex(b);
        if (i0 < 0 || i1 < 0) return false;
        value = static_cast<float>(table[i0][i1]);
        return true;
    };
}

auto PropensityTerm(const float* scale) {
    return [scale](char a, char b, float& value) {
        const int i0 = CResidueProperties::GetAAIndex(a), i1 = CResidueProperties::GetAAIndex(b);
        if (i0 < 0 || i1 < 0 || i0 >= 20 || i1 >= 20) return false;
        value = std::fabs(scale[i0] - scale[i1]);
        return true;
    };
}
} // namespace

float CAlignmentStore::GetBlosum62Score() const { return SumOverRowPair(MatrixTerm(CResidueProperties::BLOSUM62)); }
float CAlignmentStore::GetPAM259Score() const { return SumOverRowPair(MatrixTerm(CResidueProperties::PAM250)); }
float CAlignmentStore::GetHelixPropensityScore() const {
    return SumOverRowPair(PropensityTerm(CResidueProperties::HELIX_PROPENCITY));
}
float CAlignmentStore::GetStrandPropensityScore() const {
    return SumOverRowPair(PropensityTerm(CResidueProperties::STRAND_PROPENCITY));
}
float CAlignmentStore::GetTurnPropensityScore() const {
    return SumOverRowPair(PropensityTerm(CResidueProperties::TURN_PROPENCITY));
}

float CAlignmentStore::GetPropertyScore(const std::map<char, int>& property) const {
    return SumOverRowPair([&property](char a, char b, float& value) {
        auto ia = property.find(a), ib = property.find(b);
        if (ia == property.end() || ib == property.end()) return false;
        value = ia->second == ib->second ? 1.0f : -1.0f;
        return true;
    });
}

float CAlignmentStore::GetHydrophobicPropertyScore() const { return GetPropertyScore(CResidueProperties::HIDROPHOBIC_HASH); }
float CAlignmentStore::GetPolarPropertyScore() const { return GetPropertyScore(CResidueProperties::POLAR_HASH); }
float CAlignmentStore::GetSmallPropertyScore() const { return GetPropertyScore(CResidueProperties::SMALL_HASH); }
float CAlignmentStore::GetPositivePropertyScore() const { return GetPropertyScore(CResidueProperties::POSITIVE_HASH); }
float CAlignmentStore::GetNegativePropertyScore() const { return GetPropertyScore(CResidueProperties::NEGATIVE_HASH); }
float CAlignmentStore::GetChargePropertyScore() const { return GetPropertyScore(CResidueProperties::CHARGE_HASH); }
float CAlignmentStore::GetAromaticPropertyScore() const { return GetPropertyScore(CResidueProperties::AROMATIC_HASH); }
float CAlignmentStore::GetAliphaticPropertyScore() const { return GetPropertyScore(CResidueProperties::ALIPHATIC_HASH); }
float CAlignmentStore::GetTinyPropertyScore() const { return GetPropertyScore(CResidueProperties::TINY_HASH); }
float CAlignmentStore::GetProlinePropertyScore() const { return GetPropertyScore(CResidueProperties::PROLINE_HASH); }
