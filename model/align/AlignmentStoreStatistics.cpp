// Column statistics (character frequencies and a consensus character per column) and the scores that
// compare rows 0 and 1 of the alignment store with the residue property tables.
#include "model/align/AlignmentStore.h"
#include "model/align/AlignmentCellPool.h"
#include "model/align/ResidueProperties.h"

#include <cctype>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>

namespace {

// Alignments of at most this many rows get their column statistics on request.
constexpr int kFewRows = 32;

// Consensus of one column from its character counts over `rows` rows. Group sums are taken over
// counts and divided once, so a sum that is exactly at a threshold is never lost to rounding.
// The column's characters come as `size` entries in ascending order, each with its count.
char ConsensusOf(const unsigned char* chars, const uint32_t* counts, int size, int rows) {
    const float n = static_cast<float>(rows);
    if (size == 0) return ' ';
    for (int k = 0; k < size; ++k)
        if (static_cast<float>(counts[k]) / n >= 0.85f) return static_cast<char>(chars[k]);
    uint32_t folded[26] = {};
    for (int k = 0; k < size; ++k) {
        const unsigned char ch = chars[k];
        if (ch >= 'a' && ch <= 'z') folded[ch - 'a'] += counts[k];
        if (ch >= 'A' && ch <= 'Z') folded[ch - 'A'] += counts[k];
    }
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
    m_statRuns.clear();
    m_hasStatistics = true;
    m_statColumns = cols;
    // A column of a few rows is counted faster than its entries are stored and looked up, so such
    // alignments (pairwise ones above all, however long) get their statistics on request.
    m_statOnRequest = rows <= kFewRows;
    if (rows == 0 || cols == 0 || m_statOnRequest) return;

    // Columns are taken in blocks of 256, each counted into one count array per column, filled row by
    // row so that cells and counts are read in order; only the characters seen in the block are read
    // back and reset. Blocks are independent, so big alignments split them into one run of blocks per
    // thread, each with its own entries.
    constexpr int kBlock = 256;
    static_assert(CAlignmentCellPool::SEGMENT_SIZE % kBlock == 0, "a block of packed cells lies in one segment");
    const int blocks = (cols + kBlock - 1) / kBlock;
    const float n = static_cast<float>(rows);
    // The block's cells of one row: bytes of a packed row, or words; null past the row's cells.
    struct SRowSpan {
        const unsigned char* bytes = nullptr;
        const int* words = nullptr;
        int stored = 0;
    };
    auto spanOf = [](const SRow& row, int c0, int width) {
        SRowSpan span;
        const int held = row.packed ? row.length : static_cast<int>(row.cells.size());
        span.stored = std::min(width, std::max(0, held - c0));
        if (span.stored > 0 && row.packed)
            span.bytes = row.segments[static_cast<size_t>(c0 >> CAlignmentCellPool::SEGMENT_SHIFT)] +
                         (c0 & CAlignmentCellPool::SEGMENT_MASK);
        else if (span.stored > 0)
            span.words = row.cells.data() + c0;
        return span;
    };
    auto emitColumn = [&](SStatRun& result, const unsigned char* chars, const uint32_t* counts, int size) {
        for (int k = 0; k < size; ++k) {
            result.chars.push_back(chars[k]);
            result.freqs.push_back(static_cast<float>(counts[k]) / n);
        }
        result.ends.push_back(static_cast<int>(result.chars.size()));
        result.consensus.push_back(ConsensusOf(chars, counts, size, rows));
    };
    // counts: kBlock x 256 entries, all zero between blocks.
    auto countBlock = [&](int block, std::vector<uint32_t>& counts, SStatRun& result) {
        const int c0 = block * kBlock;
        const int width = std::min(kBlock, cols - c0);
        unsigned char chars[256];
        uint32_t found[256];
        bool seen[256] = {};
        for (const SRow& row : m_rows) {
            const SRowSpan span = spanOf(row, c0, width);
            if (span.bytes) {
                for (int i = 0; i < span.stored; ++i) {
                    ++counts[static_cast<size_t>(i) * 256 + span.bytes[i]];
                    seen[span.bytes[i]] = true;
                }
            } else {
                for (int i = 0; i < span.stored; ++i) {
                    const unsigned char ch = static_cast<unsigned char>(span.words[i] & CHARACTER_MASK);
                    ++counts[static_cast<size_t>(i) * 256 + ch];
                    seen[ch] = true;
                }
            }
            for (int i = span.stored; i < width; ++i) {
                ++counts[static_cast<size_t>(i) * 256 + (GAP_SYMBOL & CHARACTER_MASK)];
                seen[GAP_SYMBOL & CHARACTER_MASK] = true;
            }
        }
        unsigned char alphabet[256];
        int letters = 0;
        for (int ch = 0; ch < 256; ++ch)
            if (seen[ch]) alphabet[letters++] = static_cast<unsigned char>(ch);
        for (int i = 0; i < width; ++i) {
            uint32_t* column = &counts[static_cast<size_t>(i) * 256];
            int size = 0;
            for (int k = 0; k < letters; ++k) {
                const unsigned char ch = alphabet[k];
                if (!column[ch]) continue;
                chars[size] = ch;
                found[size++] = column[ch];
                column[ch] = 0;
            }
            emitColumn(result, chars, found, size);
        }
    };
    // About a million cells per thread is worth a thread.
    const long long cells = static_cast<long long>(rows) * cols;
    const int threads = static_cast<int>(std::min<long long>(
        {static_cast<long long>(std::max(1u, std::thread::hardware_concurrency())), blocks, cells / (1 << 20) + 1}));
    m_statRuns.resize(static_cast<size_t>(threads));
    auto firstBlockOf = [&](int run) { return static_cast<int>(static_cast<long long>(blocks) * run / threads); };
    auto work = [&](int run) {
        SStatRun& result = m_statRuns[static_cast<size_t>(run)];
        const int first = firstBlockOf(run), last = firstBlockOf(run + 1);
        result.firstColumn = first * kBlock;
        const size_t columns = static_cast<size_t>(std::min(cols, last * kBlock) - result.firstColumn);
        result.ends.reserve(columns);
        result.consensus.reserve(columns);
        // Most columns hold a few distinct characters.
        const size_t expected = columns * 4;
        result.chars.reserve(expected);
        result.freqs.reserve(expected);
        std::vector<uint32_t> counts(static_cast<size_t>(kBlock) * 256, 0u);
        for (int block = first; block < last; ++block) countBlock(block, counts, result);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        // Without a thread to spare the run is counted here; the result is the same.
        try {
            helpers.emplace_back(work, t);
        } catch (const std::system_error&) {
            work(t);
        }
    }
    work(0);
    for (std::thread& helper : helpers) helper.join();
}

const CAlignmentStore::SStatRun* CAlignmentStore::StatRunOf(int column) const {
    if (!m_hasStatistics || column < 0 || column >= m_columnCount || m_statRuns.empty()) return nullptr;
    size_t run = m_statRuns.size() - 1;
    while (run > 0 && m_statRuns[run].firstColumn > column) --run;
    const SStatRun& found = m_statRuns[run];
    // Columns added after the last Update have none.
    return column - found.firstColumn < static_cast<int>(found.ends.size()) ? &found : nullptr;
}

bool CAlignmentStore::HasColumnStatistics(int column) const {
    return m_hasStatistics && column >= 0 && column < m_columnCount && column < m_statColumns;
}

int CAlignmentStore::CountColumn(int column, unsigned char* chars, uint32_t* counts) const {
    uint32_t all[256] = {};
    for (const SRow& row : m_rows) ++all[WordAt(row, column) & CHARACTER_MASK];
    int size = 0;
    for (int ch = 0; ch < 256; ++ch) {
        if (!all[ch]) continue;
        chars[size] = static_cast<unsigned char>(ch);
        counts[size++] = all[ch];
    }
    return size;
}

float CAlignmentStore::GetFreq(int column, char character) const {
    if (m_statOnRequest) {
        if (!HasColumnStatistics(column) || m_rows.empty()) return 0.0f;
        int count = 0;
        for (const SRow& row : m_rows)
            if ((WordAt(row, column) & CHARACTER_MASK) == static_cast<unsigned char>(character)) ++count;
        return count ? static_cast<float>(count) / static_cast<float>(GetRowsNum()) : 0.0f;
    }
    const SStatRun* run = StatRunOf(column);
    if (!run) return 0.0f;
    const size_t at = static_cast<size_t>(column - run->firstColumn);
    const int begin = at == 0 ? 0 : run->ends[at - 1];
    const unsigned char wanted = static_cast<unsigned char>(character);
    for (int i = begin; i < run->ends[at]; ++i)
        if (run->chars[static_cast<size_t>(i)] == wanted) return run->freqs[static_cast<size_t>(i)];
    return 0.0f;
}

char CAlignmentStore::GetClustal(int column) const {
    if (m_statOnRequest) {
        if (!HasColumnStatistics(column) || m_rows.empty()) return ' ';
        unsigned char chars[256];
        uint32_t counts[256];
        const int size = CountColumn(column, chars, counts);
        return ConsensusOf(chars, counts, size, GetRowsNum());
    }
    const SStatRun* run = StatRunOf(column);
    return run ? run->consensus[static_cast<size_t>(column - run->firstColumn)] : ' ';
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
