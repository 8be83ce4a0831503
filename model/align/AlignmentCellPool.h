// Memory for the packed cells of the alignment store: fixed-size segments cut from large blocks, so a
// row filled a few cells at a time never moves, and a big alignment sits on few, large pages.
#pragma once

#include <cstddef>
#include <vector>

class CAlignmentCellPool {
public:
    static constexpr int SEGMENT_SHIFT = 10;
    static constexpr int SEGMENT_SIZE = 1 << SEGMENT_SHIFT;
    static constexpr int SEGMENT_MASK = SEGMENT_SIZE - 1;

    CAlignmentCellPool() = default;
    ~CAlignmentCellPool() { Release(); }
    CAlignmentCellPool(const CAlignmentCellPool&) = delete;
    CAlignmentCellPool& operator=(const CAlignmentCellPool&) = delete;

    // A segment of SEGMENT_SIZE bytes (contents undefined); throws std::bad_alloc when memory is out.
    unsigned char* NewSegment();
    // Frees every segment handed out.
    void Release();
    // Bytes held in blocks.
    size_t GetReservedBytes() const { return m_reserved; }

private:
    struct SBlock {
        unsigned char* data;
        size_t size;
    };
    std::vector<SBlock> m_blocks;
    size_t m_used = 0; // bytes handed out from the last block
    size_t m_reserved = 0;
};
