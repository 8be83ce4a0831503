// Acts on the interface thread as soon as a condition holds, looked at from whatever event loop runs
// then (a wait dialog's modal loop, say), so that a test acts on the state a run has reached instead
// of guessing it with a timer. A condition that does not come to hold within the bound fails the
// test, and the action is done then anyway, so that a run waiting for it (a Cancel, say) still ends.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

class CWhenReady {
public:
    CWhenReady(std::function<bool()> ready, std::function<void()> action, int boundMs = 60000)
        : m_ready(std::move(ready)), m_action(std::move(action)), m_nBoundMs(boundMs) {
        m_clock.start();
        // Looked at often enough to act at once on a human scale, rarely enough to leave the loop free.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start();
    }
    CWhenReady(const CWhenReady&) = delete;
    CWhenReady& operator=(const CWhenReady&) = delete;

    // Whether the action was done once the condition held.
    bool Done() const { return m_bDone; }

private:
    void Look() {
        const bool ready = m_ready();
        if (!ready && m_clock.elapsed() < m_nBoundMs)
            return;
        m_timer.stop();
        if (!ready)
            ADD_FAILURE() << "the awaited state did not come within " << m_nBoundMs / 1000 << " s";
        m_bDone = ready;
        m_action();
    }

    std::function<bool()> m_ready;
    std::function<void()> m_action;
    int m_nBoundMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_bDone = false;
};
