// Per-edge data of a lattice stored only for the edges that carry a surface vertex, read as
// table[x][y][z] for the edge leaving lattice point (x, y, z) along one axis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// Which lattice edges carry a vertex, and the number of the vertex of each such edge. Edges are
// numbered 3 * point + axis with point = (x * (H + 1) + y) * (D + 1) + z, so vertices are numbered
// x outermost, then y, then z, and at each point the x, y and z edge. A bit per edge and a running
// count per 64 edges: about 0.6 bytes per lattice point.
class CLatticeEdgeIndex {
public:
    void Reset(int W, int H, int D) {
        m_nW = W;
        m_nH = H;
        m_nD = D;
        size_t edges = PointCount() * 3;
        m_Bits.assign((edges + 63) / 64, 0);
        m_Counts.clear();
    }
    // No edge, memory kept.
    void Clear() {
        m_nW = m_nH = m_nD = 0;
        m_Bits.clear();
        m_Counts.clear();
    }
    void Release() {
        Clear();
        std::vector<uint64_t>().swap(m_Bits);
        std::vector<uint32_t>().swap(m_Counts);
    }
    size_t PointCount() const { return static_cast<size_t>(m_nW + 1) * (m_nH + 1) * (m_nD + 1); }
    size_t Point(int x, int y, int z) const {
        return (static_cast<size_t>(x) * (m_nH + 1) + y) * (m_nD + 1) + z;
    }
    int GetHeight() const { return m_nH; }
    int GetDepth() const { return m_nD; }

    // Marks an edge; then Finish builds the counts.
    void Mark(size_t edge) { m_Bits[edge >> 6] |= uint64_t(1) << (edge & 63); }
    // Marks an edge while other threads mark others: a word may hold edges of two threads' slabs.
    void MarkShared(size_t edge) {
        __atomic_fetch_or(&m_Bits[edge >> 6], uint64_t(1) << (edge & 63), __ATOMIC_RELAXED);
    }
    void Finish() {
        m_Counts.resize(m_Bits.size());
        uint32_t n = 0;
        for (size_t i = 0; i < m_Bits.size(); ++i) {
            m_Counts[i] = n;
            n += static_cast<uint32_t>(__builtin_popcountll(m_Bits[i]));
        }
    }

    // Number of marked edges (valid after Finish).
    size_t Count() const { return m_Bits.empty() ? 0 : m_Counts.back() + __builtin_popcountll(m_Bits.back()); }
    // Calls f(edge) for every marked edge in increasing order.
    template <class F>
    void ForEachMarked(F f) const { ForEachMarked(0, m_Bits.size(), f); }
    // The same for the edges of words [firstWord, endWord), 64 edges a word.
    template <class F>
    void ForEachMarked(size_t firstWord, size_t endWord, F f) const {
        for (size_t w = firstWord; w < endWord; ++w)
            for (uint64_t bits = m_Bits[w]; bits; bits &= bits - 1) f(w * 64 + __builtin_ctzll(bits));
    }
    size_t WordCount() const { return m_Bits.size(); }
    // Number of marked edges in the words before `word` (valid after Finish): the vertex number of
    // the first marked edge from there on.
    uint32_t CountBefore(size_t word) const { return m_Counts[word]; }

    bool Has(size_t edge) const { return edge >> 6 < m_Bits.size() && (m_Bits[edge >> 6] >> (edge & 63) & 1); }
    // Number of the vertex on a marked edge (valid after Finish).
    uint32_t Rank(size_t edge) const {
        uint64_t below = m_Bits[edge >> 6] & ((uint64_t(1) << (edge & 63)) - 1);
        return m_Counts[edge >> 6] + static_cast<uint32_t>(__builtin_popcountll(below));
    }


private:
    int m_nW = 0, m_nH = 0, m_nD = 0;
    std::vector<uint64_t> m_Bits;
    std::vector<uint32_t> m_Counts;
};

// table[x][y][z]: the value of the edge leaving (x, y, z) along the table's axis. An edge without
// a vertex reads as a zero value (zero length for vectors); writing to it is discarded. Read-only
// tables may be read from several threads at once; a writable one from one thread at a time.
template <class T>
class CLatticeEdgeTable {
public:
    using Value = std::remove_const_t<T>;

    CLatticeEdgeTable(const CLatticeEdgeIndex& index, std::vector<Value>& data, int axis)
        : m_Index(index), m_Data(data), m_nAxis(axis) {}
    CLatticeEdgeTable(const CLatticeEdgeTable&) = delete;
    CLatticeEdgeTable& operator=(const CLatticeEdgeTable&) = delete;

    class CColumn {
    public:
        T& operator[](int z) const { return m_Table.At(m_nBase + static_cast<size_t>(z)); }

    private:
        friend class CLatticeEdgeTable;
        CColumn(const CLatticeEdgeTable& t, size_t base) : m_Table(t), m_nBase(base) {}
        const CLatticeEdgeTable& m_Table;
        size_t m_nBase;
    };
    class CPlane {
    public:
        CColumn operator[](int y) const {
            return CColumn(m_Table, (m_nBase + static_cast<size_t>(y)) * (m_Table.m_Index.GetDepth() + 1));
        }

    private:
        friend class CLatticeEdgeTable;
        CPlane(const CLatticeEdgeTable& t, size_t base) : m_Table(t), m_nBase(base) {}
        const CLatticeEdgeTable& m_Table;
        size_t m_nBase;
    };

    CPlane operator[](int x) const { return CPlane(*this, static_cast<size_t>(x) * (m_Index.GetHeight() + 1)); }

    // The value at a lattice point number (see CLatticeEdgeIndex).
    T& At(size_t point) const {
        size_t edge = point * 3 + m_nAxis;
        if (m_Index.Has(edge)) return m_Data[m_Index.Rank(edge)];
        if constexpr (std::is_const_v<T>) {
            static const Value zero{};
            return zero;
        } else {
            m_Empty = Value();  // a writable stand-in, zeroed again at every read
            return m_Empty;
        }
    }

private:
    const CLatticeEdgeIndex& m_Index;
    std::vector<Value>& m_Data;
    int m_nAxis;
    mutable Value m_Empty;
};
