// The spin pacer: after each frame of a spinning scene the view asks for the next step, and the
// step comes when the rest of the spin delay since the previous step has passed, so at most one
// step is drawn per delay and a step is asked for only after the previous frame was presented. It
// waits with a single-shot timer on the thread of its owner (the user-interface thread) instead of
// a sleeping thread: nothing is shared, the screen keeps answering while it waits, and when the
// view goes away the timer goes with it, so no step can arrive after that.
#pragma once
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "basekit/Timer.h"

class CUpdate : public QObject {
    Q_OBJECT
public:
    // step: what one spin step does (the view turns the scene and redraws).
    explicit CUpdate(std::function<void()> step, QObject* parent = nullptr);

    // How long to wait before the next step: the rest of the delay since the last step, none when
    // the delay is already over (frames slower than the delay are never slowed further). A negative
    // delay counts as 0.
    static std::uint64_t GetWait(std::uint64_t elapsed, std::int64_t delay);

    // A frame was presented: the next step comes after GetWait of the delay (milliseconds). A
    // request while one is waiting replaces it, so there is never more than one.
    void OnFrameDone(std::int64_t delay);
    bool IsWaiting() const { return m_Timer.isActive(); }
    // Drops a waiting step.
    void Stop() { m_Timer.stop(); }

private:
    void Fire();

    std::function<void()> m_Step;
    QTimer m_Timer;
    CTimer m_Clock;  // since the last step
};
