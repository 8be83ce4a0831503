// Millisecond stopwatch: elapsed time grows with real time and restarts from zero.
#include "basekit/Timer.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Timer, MeasuresSinceTheLastStart) {
    CTimer timer;
    timer.InitTimeOperation();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint64_t first = timer.TimeElapsed();
    EXPECT_GE(first, 30u);
    timer.StartTiming();
    EXPECT_LT(timer.TimeElapsed(), first);
}
