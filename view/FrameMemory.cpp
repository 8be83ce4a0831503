// Allocator policy for drawing frames.
#include "view/FrameMemory.h"

#include <malloc.h>

#include <atomic>

namespace FrameMemory {

void Keep() {
    static std::atomic<bool> done{false};
    if (done.exchange(true)) return;
#ifdef M_TRIM_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

}  // namespace FrameMemory
