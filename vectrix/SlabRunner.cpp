// The slab runner: slabs are taken from a shared counter by the calling thread and by helpers of a
// pool that lives as long as the process. Starting a thread costs a few hundred microseconds on a
// virtual machine, as much as a whole small extraction, so the helpers are started once and wait
// for work between runs.
#include "vectrix/SlabRunner.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace SlabRunner {

namespace {

// Helpers beside the calling thread: eight threads in all.
constexpr int MAX_HELPERS = 7;

// Helper threads that take part in one run at a time. A run hands out tickets; a waiting helper
// that takes one runs the run's job (which takes slabs until none is left) and gives notice when
// it is done. The run withdraws the tickets nobody took once its own share is done.
class CHelperPool {
public:
    // The pool for one run, or null while another run holds it (a run inside a slab, or a second
    // computation on another thread): that run then works on its calling thread alone.
    std::unique_lock<std::mutex> Claim() { return std::unique_lock<std::mutex>(m_Use, std::try_to_lock); }

    // Starts `helpers` helpers on job (threads started as needed; fewer when the system has none
    // to give) and returns how many tickets were handed out.
    int Start(int helpers, const std::function<void()>* job) {
        helpers = std::min(helpers, MAX_HELPERS);
        while (static_cast<int>(m_Threads.size()) < helpers) {
            try {
                m_Threads.emplace_back([this] { Work(); });
            } catch (...) {
                break;  // no thread: the others take its slabs
            }
        }
        helpers = std::min(helpers, static_cast<int>(m_Threads.size()));
        if (helpers <= 0) return 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_pJob = job;
            m_nTickets = helpers;
        }
        m_Wake.notify_all();
        return helpers;
    }

    // Withdraws the tickets not taken and waits for the helpers that took one; wait (may be empty)
    // is called about every millisecond meanwhile, without the lock.
    void Finish(const std::function<void()>& wait) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_nTickets = 0;
        while (m_nActive > 0) {
            if (wait) {
                lock.unlock();
                wait();
                lock.lock();
            }
            m_Done.wait_for(lock, std::chrono::milliseconds(1));
        }
        m_pJob = nullptr;
    }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_Wake.wait(lock, [this] { return m_nTickets > 0; });
            --m_nTickets;
            ++m_nActive;
            const std::function<void()>* job = m_pJob;
            lock.unlock();
            (*job)();
            lock.lock();
            if (--m_nActive == 0) m_Done.notify_all();
        }
    }

    std::mutex m_Use;  // held by the run that uses the helpers
    std::mutex m_lock;
    std::condition_variable m_Wake, m_Done;
    std::vector<std::thread> m_Threads;
    const std::function<void()>* m_pJob = nullptr;
    int m_nTickets = 0, m_nActive = 0;
};

// Never destroyed, its helpers never joined: exit may come while a run on another thread holds them
// (inside a slab, or about to take one), and the helpers end with the process.
CHelperPool& Pool() {
    static CHelperPool* pool = new CHelperPool();
    return *pool;
}

}  // namespace

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int ThreadCount(int requested) {
    int threads = requested > 0 ? requested : UsableCores();
    return std::max(1, std::min(threads, 8));
}

CSplit Split(size_t items, int threads) {
    if (items == 0) return {0, 1};
    size_t count = threads <= 1 ? 1 : std::min(items, static_cast<size_t>(threads) * 4);
    const size_t per = (items + count - 1) / count;
    count = (items + per - 1) / per;
    return {static_cast<int>(count), per};
}

void Run(int count, int workers, const std::function<void(int, bool)>& work, const std::function<void()>& wait) {
    std::atomic<int> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto loop = [&](bool caller) {
        try {
            for (int s; (s = next.fetch_add(1)) < count;) work(s, caller);
        } catch (...) {
            next.store(count);
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    const std::function<void()> helperLoop = [&loop] { loop(false); };
    const int helpers = std::min(workers, count) - 1;
    CHelperPool& pool = Pool();
    std::unique_lock<std::mutex> claim;
    if (helpers > 0) claim = pool.Claim();
    const bool helped = claim.owns_lock() && pool.Start(helpers, &helperLoop) > 0;
    loop(true);
    if (helped) {
        try {
            pool.Finish(wait);
        } catch (...) {
            // the caller's wait threw: no more slabs, and the helpers are waited for all the same
            next.store(count);
            pool.Finish(nullptr);
            throw;
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace SlabRunner
