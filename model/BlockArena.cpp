// Blocks of one molecule's memory: small blocks cut from huge pages shared by every molecule,
// blocks of 2 MB and more mapped on their own, the ones between from the heap.
#include "model/BlockArena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#if ZENTRIO_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The sanitizer's view of the blocks: memory nobody may read is poisoned, what Take hands out is not.
#if ZENTRIO_ADDRESS_SANITIZER
void Poison(void* p, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(p, bytes); }
void Unpoison(void* p, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(p, bytes); }
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

// Gives mapped memory back to the system; the sanitizer forgets its poison first, since whatever is
// mapped at that address next is not the arena's.
void Unmap(void* p, std::size_t bytes) {
    Unpoison(p, bytes);
    munmap(p, bytes);
}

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

// Blocks up to this size come from the shared huge pages: what a molecule of a few thousand atoms
// takes, or one model of an ensemble. A page wastes at most this much at its end.
constexpr std::size_t kPooled = 512 * 1024;

// Huge pages cut into the small blocks of all arenas, so that a small molecule's first touches
// cost a page fault per 2 MB as a large one's do, instead of one per 4 KB. A page is given back
// when its last block is; the page being cut stays for the next blocks. Molecules are built on
// worker threads and deleted on the interface thread: the lock keeps the pages' counts whole.
class CHugePagePool {
public:
    // size bytes (at most kPooled) on a shared huge page, or null when no page can be mapped;
    // mapped tells how many bytes were mapped for it.
    void* Take(std::size_t size, std::size_t& mapped) {
        std::lock_guard<std::mutex> hold(m_lock);
        mapped = 0;
        size = (size + 63) & ~std::size_t{63};
        if (!m_current || m_used + size > kHugePage) {
            // The page being left has blocks (one without any is cut again from its start): it
            // stays while they live and goes with the last of them.
            void* page = MapAligned(kHugePage);
            if (!page) return nullptr;
            mapped = kHugePage;
            m_current = reinterpret_cast<std::uintptr_t>(page);
            m_blocks[m_current] = 0;
            m_used = 0;
        }
        void* block = reinterpret_cast<void*>(m_current + m_used);
        m_used += size;
        ++m_blocks[m_current];
        return block;
    }

    // Takes the block back; false when it is not from the pool. unmapped tells how many bytes
    // went back to the system with it.
    bool Give(void* block, std::size_t& unmapped) {
        std::lock_guard<std::mutex> hold(m_lock);
        unmapped = 0;
        const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(block) & ~(kHugePage - 1);
        auto found = m_blocks.find(page);
        if (found == m_blocks.end()) return false;
        if (--found->second > 0) return true;
        if (page == m_current) {
            m_used = 0;  // cut again from its start
        } else {
            Unmap(reinterpret_cast<void*>(page), kHugePage);
            m_blocks.erase(found);
            unmapped = kHugePage;
        }
        return true;
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::uintptr_t, int> m_blocks;  // live blocks of each page, by its address
    std::uintptr_t m_current = 0;                      // the page being cut, 0 for none
    std::size_t m_used = 0;                            // bytes of it cut so far
};

// Never destroyed: a molecule may outlive the static objects at exit.
CHugePagePool& Pool() {
    static CHugePagePool* pool = new CHugePagePool();
    return *pool;
}

}  // namespace

std::atomic<std::size_t> CBlockArena::s_mapped{0};

CBlockArena::~CBlockArena() {
    for (const CBlock& block : m_blocks) {
        std::size_t unmapped = 0;
        // A block that stays mapped (on a shared page still in use) is poisoned again; one freed
        // to the heap is watched as freed heap memory.
        Poison(block.data, block.size);
        if (block.mapped) {
            Unmap(block.data, block.size);
            s_mapped.fetch_sub(block.size, std::memory_order_relaxed);
        } else if (block.size <= kPooled && Pool().Give(block.data, unmapped)) {
            s_mapped.fetch_sub(unmapped, std::memory_order_relaxed);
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
    Unpoison(at, bytes);
    // The red zone stays poisoned; at the block's end, whatever follows the block stands for it.
    const std::size_t used = std::min(pad + bytes + kRedZone, m_left);
    m_next += used;
    m_left -= used;
    m_taken += used;
    return at;
}

bool CBlockArena::Owns(const void* p) const {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    for (const CBlock& block : m_blocks) {
        const auto start = reinterpret_cast<std::uintptr_t>(block.data);
        if (at >= start && at - start < block.size) return true;
    }
    return false;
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
    // Mappings are given back in whole pages of the system.
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t used = (reinterpret_cast<std::uintptr_t>(m_next) + page - 1) & ~(page - 1);
    const std::size_t kept = used - start;
    if (kept >= block.size) return;
    Unmap(reinterpret_cast<void*>(used), block.size - kept);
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
    std::size_t pooledMapped = 0;
    if (size >= kHugePage && size % kHugePage == 0) {
        block.data = MapAligned(size);
        block.mapped = block.data != nullptr;
    } else if (size <= kPooled) {
        block.data = Pool().Take(size, pooledMapped);
    }
    if (!block.data) block.data = std::malloc(size);
    if (!block.data) throw std::bad_alloc();
    try {
        m_blocks.push_back(block);
    } catch (...) {
        std::size_t unmapped = 0;
        if (block.mapped)
            Unmap(block.data, block.size);
        else if (!(size <= kPooled && Pool().Give(block.data, unmapped)))
            std::free(block.data);
        s_mapped.fetch_add(pooledMapped, std::memory_order_relaxed);
        s_mapped.fetch_sub(unmapped, std::memory_order_relaxed);
        throw;
    }
    s_mapped.fetch_add(block.mapped ? size : pooledMapped, std::memory_order_relaxed);
    Poison(block.data, size);
    m_reserved += size;
    m_next = static_cast<unsigned char*>(block.data);
    m_left = size;
}
