// Allocation of big arrays on huge pages where the kernel offers them.
#include "model/align/LargePageAllocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

} // namespace

namespace LargePages {

void* Allocate(size_t size) {
    if (size < kHugePage) {
        void* data = std::malloc(size ? size : 1);
        if (!data) throw std::bad_alloc();
        return data;
    }
    // aligned_alloc wants a multiple of the alignment.
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* data = std::aligned_alloc(kHugePage, rounded);
    if (!data) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(data, rounded, MADV_HUGEPAGE);
#endif
    return data;
}

void Free(void* data) noexcept { std::free(data); }

} // namespace LargePages
