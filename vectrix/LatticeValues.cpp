// Lattice value blocks: huge-page aligned and advised when large, plain calloc otherwise.
#include "vectrix/LatticeValues.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
// Blocks from this size on are aligned and advised for 2 MB pages.
const size_t HUGE_PAGE = size_t(2) << 20;
}  // namespace

bool CLatticeValues::Allocate(size_t count) {
    Release();
    if (count == 0) return true;
    if (count > static_cast<size_t>(-1) / sizeof(float) - HUGE_PAGE) return false;
    const size_t bytes = count * sizeof(float);
    void* block = nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= 2 * HUGE_PAGE) {
        const size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        block = std::aligned_alloc(HUGE_PAGE, rounded);
        if (block) {
            madvise(block, rounded, MADV_HUGEPAGE);  // advice only: failure changes nothing
            std::memset(block, 0, bytes);
        }
    }
#endif
    if (!block) block = std::calloc(count, sizeof(float));
    if (!block) return false;
    m_pValues = static_cast<float*>(block);
    m_nCount = count;
    return true;
}

void CLatticeValues::Zero() {
    if (m_pValues) std::memset(m_pValues, 0, m_nCount * sizeof(float));
}

void CLatticeValues::Release() {
    std::free(m_pValues);
    m_pValues = nullptr;
    m_nCount = 0;
}
