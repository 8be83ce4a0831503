// Millisecond stopwatch on the steady (monotonic) clock; wall-clock changes never affect it.
#pragma once

#include <chrono>
#include <cstdint>

class CTimer {
public:
    // Prepares the timer and starts a measurement; call once after construction.
    void InitTimeOperation() { StartTiming(); }
    // Restarts the measurement from now.
    void StartTiming() { m_start = std::chrono::steady_clock::now(); }
    // Whole milliseconds since the last start (or since construction, before any start).
    uint64_t TimeElapsed() const {
        auto d = std::chrono::steady_clock::now() - m_start;
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
