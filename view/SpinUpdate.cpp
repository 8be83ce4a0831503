// Spin steps paced by the delay on a single-shot timer.
#include "view/SpinUpdate.h"

#include <algorithm>

// The step function may be empty; Fire then only restarts the clock, so pacing still works without
// a step.
CUpdate::CUpdate(std::function<void()> step, QObject* parent) : QObject(parent), m_Step(std::move(step)) {
    m_Timer.setSingleShot(true);
    m_Timer.setTimerType(Qt::PreciseTimer);
    connect(&m_Timer, &QTimer::timeout, this, &CUpdate::Fire);
    m_Clock.InitTimeOperation();
}

std::uint64_t CUpdate::GetWait(std::uint64_t elapsed, std::int64_t delay) {
    const std::uint64_t d = delay > 0 ? static_cast<std::uint64_t>(delay) : 0;
    // With a 40 ms delay, 15 ms since the last step gives a wait of 25 ms and 50 ms gives 0, so
    // the timer fires at once; a delay of -5 becomes 0.
    return elapsed < d ? d - elapsed : 0;
}

void CUpdate::OnFrameDone(std::int64_t delay) {
    const std::uint64_t wait = GetWait(m_Clock.TimeElapsed(), delay);
    // QTimer::start takes an int of milliseconds, so the wait is capped at one day to keep a huge
    // delay from wrapping negative in the cast.
    m_Timer.start(static_cast<int>(std::min<std::uint64_t>(wait, 24u * 3600u * 1000u)));
}

void CUpdate::Fire() {
    // The clock restarts before the step runs, so the step's own drawing time counts toward the
    // next delay.
    m_Clock.StartTiming();
    if (m_Step)
        m_Step();
}
