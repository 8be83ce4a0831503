// Runs the slabs of a lattice computation on several threads, the calling thread among them, and
// tells how many cores this process may use.
#pragma once

#include <cstddef>
#include <functional>

namespace SlabRunner {

// Cores the process may run on (its affinity mask, which taskset narrows), at least 1.
int UsableCores();

// Threads for a computation: `requested` when above 0, otherwise the usable cores; at most 8.
int ThreadCount(int requested);

// How `items` planes (or other units) fall into slabs: one slab for one thread, otherwise about
// four per thread so that uneven work still spreads; slab s holds items [s * per, (s + 1) * per).
struct CSplit {
    int count;
    size_t per;
};
CSplit Split(size_t items, int threads);

// Runs work(slab, onCaller) for slabs 0..count-1 on up to `workers` threads, the calling thread
// included (onCaller tells which); the others are helpers kept for the life of the process. While
// the helpers finish, the calling thread calls wait() (may be empty) about every millisecond (for
// progress). Every helper is done with the run when this returns. The first exception a slab
// throws stops the handing out of slabs and is thrown again here, on the calling thread. A run
// that starts while another holds the helpers (from a slab, or on another thread) works alone.
void Run(int count, int workers, const std::function<void(int, bool)>& work, const std::function<void()>& wait);

}  // namespace SlabRunner
