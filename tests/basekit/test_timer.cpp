// Millisecond stopwatch: elapsed time grows with real time and restarts from zero.
#include "basekit/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
// Whole milliseconds since start on the clock the timer uses.
uint64_t MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}
} // namespace

// The sleep is the time measured, not a wait for an event: it lasts at least 30 ms, however busy the
// machine, and each reading is bounded by the time that passed around it, however long that was.
TEST(Timer, MeasuresSinceTheLastStart) {
    CTimer timer;
    const auto beforeStart = std::chrono::steady_clock::now();
    timer.InitTimeOperation();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint64_t first = timer.TimeElapsed();
    EXPECT_GE(first, 30u);
    EXPECT_LE(first, MillisecondsSince(beforeStart));

    const auto beforeRestart = std::chrono::steady_clock::now();
    timer.StartTiming();
    const uint64_t again = timer.TimeElapsed();
    EXPECT_LE(again, MillisecondsSince(beforeRestart));
}
