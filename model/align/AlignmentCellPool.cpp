// Segment allocation for the alignment store's packed cells.
#include "model/align/AlignmentCellPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Blocks grow from 64 KB to 8 MB, so a small alignment stays small and a big one needs few blocks.
constexpr size_t kFirstBlock = size_t{64} << 10;
constexpr size_t kLargestBlock = size_t{8} << 20;
// Blocks of at least this size are aligned to it and offered to the kernel for huge pages: a fresh
// 20 MB alignment then costs ten page faults instead of five thousand.
constexpr size_t kHugePage = size_t{2} << 20;

} // namespace

unsigned char* CAlignmentCellPool::NewSegment() {
    if (m_blocks.empty() || m_used + SEGMENT_SIZE > m_blocks.back().size) {
        const size_t size = m_blocks.empty() ? kFirstBlock : std::min(m_blocks.back().size * 2, kLargestBlock);
        void* data = size >= kHugePage ? std::aligned_alloc(kHugePage, size) : std::malloc(size);
        if (!data) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        if (size >= kHugePage) madvise(data, size, MADV_HUGEPAGE);
#endif
        m_blocks.push_back({static_cast<unsigned char*>(data), size});
        m_reserved += size;
        m_used = 0;
    }
    unsigned char* segment = m_blocks.back().data + m_used;
    m_used += SEGMENT_SIZE;
    return segment;
}

void CAlignmentCellPool::Release() {
    for (const SBlock& block : m_blocks) std::free(block.data);
    m_blocks.clear();
    m_used = 0;
    m_reserved = 0;
}
