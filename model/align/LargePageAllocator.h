// An allocator for big, freshly filled arrays: allocations of 2 MB and more are aligned to 2 MB and
// offered to the kernel for huge pages, so filling them costs one page fault per 2 MB instead of one
// per 4 KB. Smaller ones come from malloc as usual.
#pragma once

#include <cstddef>
#include <new>

namespace LargePages {
// At least size bytes; throws std::bad_alloc. Free with Free.
void* Allocate(size_t size);
void Free(void* data) noexcept;
} // namespace LargePages

template <class T> class CLargePageAllocator {
public:
    using value_type = T;
    CLargePageAllocator() noexcept = default;
    template <class U> CLargePageAllocator(const CLargePageAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(LargePages::Allocate(n * sizeof(T))); }
    void deallocate(T* data, size_t) noexcept { LargePages::Free(data); }
    template <class U> bool operator==(const CLargePageAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const CLargePageAllocator<U>&) const noexcept { return false; }
};
