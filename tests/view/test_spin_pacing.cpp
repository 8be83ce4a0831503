// The spin pacer: the wait before the next step as a pure rule (the rest of the delay, none for
// slow frames, 0 for a delay of 0), steps never closer than the delay, one step outstanding at a
// time, and no step after the pacer is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <vector>

#include "view/SpinUpdate.h"

TEST(SpinPacing, TheWaitIsWhatIsLeftOfTheDelay) {
    const struct {
        std::uint64_t elapsed;
        std::int64_t delay;
        std::uint64_t wait;
    } cases[] = {
        {30, 100, 70},   // frames of 30 ms at a 100 ms delay: ten steps a second
        {0, 100, 100},
        {99, 100, 1},
        {100, 100, 0},
        {150, 100, 0},   // frames slower than the delay: no wait at all
        {0, 0, 0},       // a delay of 0: the next step at once
        {5, 5000, 4995},
        {10, -5, 0},     // never a negative wait
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUpdate::GetWait(c.elapsed, c.delay), c.wait) << c.elapsed << " " << c.delay;
}

namespace {
struct SApp {
    int argc = 1;
    char name[8] = "spin";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};
} // namespace

TEST(SpinPacing, StepsComeOneAtATimeAndNeverSoonerThanTheDelay) {
    SApp app;
    std::vector<qint64> times;
    QElapsedTimer clock;
    clock.start();
    CUpdate* pacer = nullptr;
    const int delay = 40;
    CUpdate update([&] {
        times.push_back(clock.elapsed());
        if (times.size() < 5)
            pacer->OnFrameDone(delay);  // the next frame was presented
    });
    pacer = &update;
    update.OnFrameDone(delay);
    // Requests piling up while one waits are one request.
    update.OnFrameDone(delay);
    update.OnFrameDone(delay);
    EXPECT_TRUE(update.IsWaiting());
    while (times.size() < 5 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], delay - 1) << i;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2 * delay);
    EXPECT_EQ(times.size(), 5u) << "no step without a request";
    EXPECT_FALSE(update.IsWaiting());
}

TEST(SpinPacing, NoStepAfterThePacerIsGone) {
    SApp app;
    int steps = 0;
    auto update = std::make_unique<CUpdate>([&steps] { ++steps; });
    update->OnFrameDone(0);
    update.reset();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(steps, 0);
    // A stopped pacer drops its waiting step too.
    CUpdate stopped([&steps] { ++steps; });
    stopped.OnFrameDone(0);
    stopped.Stop();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(steps, 0);
}
