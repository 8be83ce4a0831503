// Blocks of one molecule's memory: heap blocks while small, huge-page mappings at 2 MB.
#include "model/BlockArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A mapping of size bytes (a multiple of kHugePage) aligned to kHugePage, or null: more is mapped
// and the unaligned ends are given back, so that the kernel can back it with whole huge pages.
void* MapAligned(std::size_t size) {
    void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::size_t tail = start + size + kHugePage - (aligned + size);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* data = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(data, size, MADV_HUGEPAGE);
#endif
    return data;
}

}  // namespace

std::atomic<std::size_t> CBlockArena::s_mapped{0};

CBlockArena::~CBlockArena() {
    for (const CBlock& block : m_blocks) {
        if (block.mapped) {
            munmap(block.data, block.size);
            s_mapped.fetch_sub(block.size, std::memory_order_relaxed);
        } else {
            std::free(block.data);
        }
    }
}

void* CBlockArena::Take(std::size_t bytes, std::size_t align) {
    // Blocks start aligned to at least 16; an object's alignment is kept by padding before it.
    std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(m_next) % align) % align;
    if (!m_next || bytes + pad > m_left) {
        NewBlock(bytes);
        pad = 0;
    }
    void* at = m_next + pad;
    m_next += pad + bytes;
    m_left -= pad + bytes;
    m_taken += pad + bytes;
    return at;
}

void CBlockArena::Expect(std::size_t bytes) {
    if (bytes <= m_left) return;
    // What comes beyond the estimate is little: the growth starts small again.
    m_blockSize = 4096;
    if (bytes < kHugePage) {
        // Small objects may still fill the current block first; the next one holds the rest.
        m_nextSize = (bytes + 4095) / 4096 * 4096;
        return;
    }
    // The current block's rest is left behind: objects on huge pages are worth more.
    m_nextSize = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    NewBlock(0);
}

void CBlockArena::Trim() {
    if (!m_next || m_blocks.empty() || !m_blocks.back().mapped) return;
    CBlock& block = m_blocks.back();
    const auto start = reinterpret_cast<std::uintptr_t>(block.data);
    const std::uintptr_t used = (reinterpret_cast<std::uintptr_t>(m_next) + kHugePage - 1) & ~(kHugePage - 1);
    const std::size_t kept = used - start;
    if (kept >= block.size) return;
    munmap(reinterpret_cast<void*>(used), block.size - kept);
    s_mapped.fetch_sub(block.size - kept, std::memory_order_relaxed);
    m_reserved -= block.size - kept;
    m_left -= block.size - kept;
    block.size = kept;
    if (kept == 0) {
        m_blocks.pop_back();
        m_next = nullptr;
    }
}

void CBlockArena::NewBlock(std::size_t bytes) {
    std::size_t size = m_nextSize;
    m_nextSize = 0;
    if (size < bytes) {
        while (m_blockSize < bytes) m_blockSize *= 2;
        size = m_blockSize;
        if (m_blockSize < kHugePage) m_blockSize *= 2;
    }
    CBlock block{nullptr, size, false};
    if (size >= kHugePage && size % kHugePage == 0) {
        block.data = MapAligned(size);
        block.mapped = block.data != nullptr;
    }
    if (!block.data) block.data = std::malloc(size);
    if (!block.data) throw std::bad_alloc();
    try {
        m_blocks.push_back(block);
    } catch (...) {
        if (block.mapped)
            munmap(block.data, block.size);
        else
            std::free(block.data);
        throw;
    }
    if (block.mapped) s_mapped.fetch_add(size, std::memory_order_relaxed);
    m_reserved += size;
    m_next = static_cast<unsigned char*>(block.data);
    m_left = size;
}
