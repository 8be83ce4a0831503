// Keeps memory that a frame frees inside the process for the next frame. Mesa's software renderer
// allocates its bins and vertex buffers afresh for every frame; with the allocator's default policy
// that memory went back to the system at the end of each frame and every page was faulted in again
// (zeroed by the kernel) in the next one, which cost more than drawing the lines of a large scene.
#pragma once

namespace FrameMemory {

// Sets the allocator so that blocks up to 32 MB come from the heap and up to 128 MB of freed heap
// stay with the process. Process-wide; once is enough, later calls do nothing.
void Keep();

}  // namespace FrameMemory
