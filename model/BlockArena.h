// Memory cut from large blocks owned by one molecule and freed with it in one step: the atoms,
// residues, bonds, bond lists and kept file text of a structure take one block per many objects
// instead of one heap block each. Blocks grow from small to 2 MB, so that a small molecule wastes
// little, and lie on huge pages where they can, so that filling them costs one page fault per 2 MB
// instead of one per 4 KB: small blocks are cut from huge pages shared by all molecules, blocks of
// 2 MB and more are mapped on their own, aligned, and offered to the kernel for huge pages.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

// 1 when this build runs under AddressSanitizer, whichever compiler made it: GCC defines
// __SANITIZE_ADDRESS__, clang answers __has_feature(address_sanitizer) instead.
#if defined(__SANITIZE_ADDRESS__)
#define ZENTRIO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENTRIO_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZENTRIO_ADDRESS_SANITIZER
#define ZENTRIO_ADDRESS_SANITIZER 0
#endif

class CBlockArena {
public:
    CBlockArena() = default;
    ~CBlockArena();
    CBlockArena(const CBlockArena&) = delete;
    CBlockArena& operator=(const CBlockArena&) = delete;

    // bytes of memory aligned to align (a power of two up to 16), living as long as the arena; not
    // cleared. Throws std::bad_alloc.
    void* Take(std::size_t bytes, std::size_t align = alignof(std::max_align_t));
#if ZENTRIO_ADDRESS_SANITIZER
    // In the sanitizer build the blocks are poisoned where nothing was handed out and when they are
    // given back, and each take is followed by this many poisoned bytes (fewer at a block's end), so
    // that a read past an object or of a deleted molecule's objects is reported as a heap object's was.
    static constexpr std::size_t kRedZone = 8;
#else
    static constexpr std::size_t kRedZone = 0;
#endif
    // Tells the arena that about bytes more will be taken: the next block is sized for them instead
    // of growing by doubling. From 2 MB on, that block is mapped at once in whole huge pages, so
    // that a large molecule lands on huge pages from its first object instead of growing through
    // small blocks (Trim gives back the pages an estimate reserved beyond the need).
    void Expect(std::size_t bytes);
    // Gives back the end of the current block that nothing was taken from, to the page: a huge page
    // that was filled in part is split, so that a molecule keeps what it took, not whole 2 MB.
    void Trim();
    // Bytes taken so far (alignment padding included).
    std::size_t GetTakenBytes() const { return m_taken; }

    // A new T built in place; the arena never runs its destructor.
    template <class T, class... Args>
    T* Make(Args&&... args) {
        return new (Take(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }

    // Whether p points into one of the arena's blocks.
    bool Owns(const void* p) const;
    // Bytes the arena holds in its blocks.
    std::size_t GetReservedBytes() const { return m_reserved; }
    // Bytes mapped for the blocks of every arena of the process, shared pages included (outside the
    // heap, so that heap statistics miss them).
    static std::size_t GetMappedBytes() { return s_mapped.load(std::memory_order_relaxed); }

private:
    struct CBlock {
        void* data;
        std::size_t size;
        bool mapped;
    };

    // Starts a block of at least bytes: of the size Expect set, else the next size of the growth.
    void NewBlock(std::size_t bytes);

    std::vector<CBlock> m_blocks;
    unsigned char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_blockSize = 4096;
    std::size_t m_nextSize = 0;  // the next block's size set by Expect, 0 for the growth
    std::size_t m_reserved = 0;
    std::size_t m_taken = 0;
    static std::atomic<std::size_t> s_mapped;
};
