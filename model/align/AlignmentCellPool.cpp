// Segment allocation for the alignment store's packed cells.
#include "model/align/AlignmentCellPool.h"
#include "model/align/LargePageAllocator.h"

#include <algorithm>

namespace {

// Blocks grow from 64 KB to 8 MB, so a small alignment stays small and a big one needs few blocks.
constexpr size_t kFirstBlock = size_t{64} << 10;
constexpr size_t kLargestBlock = size_t{8} << 20;

} // namespace

unsigned char* CAlignmentCellPool::NewSegment() {
    if (m_blocks.empty() || m_used + SEGMENT_SIZE > m_blocks.back().size) {
        const size_t size = m_blocks.empty() ? kFirstBlock : std::min(m_blocks.back().size * 2, kLargestBlock);
        // Blocks of 2 MB and more lie on huge pages: a fresh 20 MB alignment then costs ten page faults
        // instead of five thousand.
        m_blocks.push_back({static_cast<unsigned char*>(LargePages::Allocate(size)), size});
        m_reserved += size;
        m_used = 0;
    }
    unsigned char* segment = m_blocks.back().data + m_used;
    m_used += SEGMENT_SIZE;
    return segment;
}

void CAlignmentCellPool::Release() {
    for (const SBlock& block : m_blocks) LargePages::Free(block.data);
    m_blocks.clear();
    m_used = 0;
    m_reserved = 0;
}
