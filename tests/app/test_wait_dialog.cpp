// The task runner: a worker thread under the modal wait dialog, progress, Cancel, and the rules
// that keep the two threads apart.
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>

#include "app/controls/MessageSink.h"
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/tasks/ProgressCtrlEx.h"
#include "app/tasks/TaskMessageBox.h"
#include "app/tasks/WaitDialog.h"
#include "basekit/ProcessControl.h"
#include "tests/app/when_ready.h"

namespace {

// A task whose body is given by the test; it records the thread it ran on.
class CTestTask : public CProcessControl {
public:
    std::function<void(CTestTask&)> m_body;
    std::atomic<bool> m_bRan{false};
    std::thread::id m_thread;

    int Process() override {
        m_thread = std::this_thread::get_id();
        m_bRan = true;
        SetProcessStatus(STATUS_OK);
        SetErrorMsg(nullptr);
        if (m_body) m_body(*this);
        return 0;
    }
    void Report(const char* text, int percent) { Progress(text, percent); }
    void Fail(const char* text) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg(text);
    }
};

// Runs fn on the user-interface thread once the modal loop runs.
void InModalLoop(std::function<void()> fn) { QTimer::singleShot(0, qApp, std::move(fn)); }

// Waits on the calling thread until done() holds, for at most the time given; whether it came to hold.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds most = std::chrono::seconds(60)) {
    const auto limit = std::chrono::steady_clock::now() + most;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(WaitDialog, TaskThatEndsAtOnceClosesTheDialogByItself) {
    CWaitDialog dialog(nullptr);
    CTestTask task;
    task.m_body = [](CTestTask& t) {
        t.Report("Load data", 150);
        t.Report("Load data", -3);
        t.Report("Load data", 42);
    };
    dialog.SetProcess(&task);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(task.m_bRan);
    EXPECT_NE(task.m_thread, std::this_thread::get_id());
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(dialog.GetLastPercent(), 42);
    EXPECT_EQ(dialog.GetText(), QString("Load data"));
    EXPECT_EQ(task.GetProcessStatus(), int(CProcessControl::STATUS_OK));

    // A run without a task ends at once too.
    CWaitDialog empty(nullptr);
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
}

TEST(WaitDialog, CancelKeysAndCloseBoxOnlyAskTheTaskToStop) {
    enum Action { CANCEL_BUTTON, ESCAPE, ENTER, CLOSE_BOX };
    for (Action action : {CANCEL_BUTTON, ESCAPE, ENTER, CLOSE_BOX}) {
        SCOPED_TRACE(action);
        CWaitDialog dialog(nullptr);
        CTestTask task;
        std::atomic<bool> started{false};
        std::atomic<bool> noticed{false};
        std::atomic<bool> mayReturn{false};
        task.m_body = [&](CTestTask& t) {
            started = true;
            noticed = WaitUntil([&] { return t.IsStopped(); });
            // Cleaning up after the stop takes a while; the dialog must wait for it.
            WaitUntil([&] { return mayReturn.load(); });
            t.Fail("Cancelled");
        };
        bool openAfterAction = false;
        // The action once the task runs.
        CWhenReady running([&] { return started.load(); }, [&] {
            switch (action) {
            case CANCEL_BUTTON:
                dialog.GetCancelButton()->click();
                break;
            case ESCAPE:
            case ENTER: {
                QKeyEvent press(QEvent::KeyPress, action == ESCAPE ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(&dialog, &press);
                break;
            }
            case CLOSE_BOX:
                dialog.close();
                break;
            }
            EXPECT_TRUE(WaitUntil([&] { return noticed.load(); }));
            QApplication::processEvents();
            openAfterAction = dialog.isVisible() && dialog.IsRunning();
            mayReturn = true;
        });
        dialog.SetProcess(&task);
        dialog.DoModal();
        EXPECT_TRUE(running.Done());
        EXPECT_TRUE(openAfterAction);
        EXPECT_EQ(task.GetProcessStatus(), int(CProcessControl::STATUS_FAILED));
        EXPECT_STREQ(task.GetErrorMessage(), "Cancelled");
    }
}

// Handing a task to the dialog clears its stop, that of an earlier run; a Cancel from then on, also
// one that comes before the worker has started, is the run's.
TEST(WaitDialog, HandingATaskOverClearsItsStop) {
    CWaitDialog dialog(nullptr);
    CTestTask task;
    std::atomic<bool> stoppedAtStart{false};
    task.m_body = [&](CTestTask& t) { stoppedAtStart = t.IsStopped(); };
    task.Stop();  // a Cancel of an earlier run
    dialog.SetProcess(&task);
    dialog.DoModal();
    EXPECT_FALSE(stoppedAtStart);
    dialog.SetProcess(&task);
    task.Stop();  // what a Cancel does when it comes before the worker has started
    dialog.DoModal();
    EXPECT_TRUE(stoppedAtStart);
}

TEST(WaitDialog, SecondRunStartsAtTheLastPercentWithTheLoadingText) {
    CWaitDialog dialog(nullptr);
    CTestTask first;
    first.m_body = [](CTestTask& t) { t.Report("Reading chains", 37); };
    dialog.SetProcess(&first);
    dialog.DoModal();
    ASSERT_EQ(dialog.GetLastPercent(), 37);

    CTestTask second;
    std::atomic<bool> release{false};
    second.m_body = [&](CTestTask&) { WaitUntil([&] { return release.load(); }); };
    int barAtStart = -1;
    QString textAtStart;
    InModalLoop([&] {
        barAtStart = dialog.GetProgressCtrl()->value();
        textAtStart = dialog.GetText();
        release = true;
    });
    dialog.SetProcess(&second);
    dialog.DoModal();
    EXPECT_EQ(barAtStart, 37);
    EXPECT_EQ(textAtStart, QString("Loading..."));
}

TEST(WaitDialog, NoSecondTaskStartsWhileOneRuns) {
    CWaitDialog dialog(nullptr);
    CWaitDialog other(nullptr);
    CTestTask task;
    CTestTask intruder;
    std::atomic<bool> release{false};
    task.m_body = [&](CTestTask&) { WaitUntil([&] { return release.load(); }); };
    int nested = 0;
    int reentered = 0;
    InModalLoop([&] {
        // A panel's handler reached during the run: neither dialog runs a second task.
        other.SetProcess(&intruder);
        nested = other.DoModal();
        dialog.SetProcess(&intruder);
        reentered = dialog.DoModal();
        release = true;
    });
    dialog.SetProcess(&task);
    dialog.DoModal();
    EXPECT_EQ(nested, CWaitDialog::RUN_REFUSED);
    EXPECT_EQ(reentered, CWaitDialog::RUN_REFUSED);
    EXPECT_FALSE(intruder.m_bRan);
    EXPECT_TRUE(task.m_bRan);
    EXPECT_EQ(task.GetProcessListener(), static_cast<CProcessListener*>(&dialog));
}

// The task floods the dialog in rounds, each far more reports than any interface could show, made as
// fast as the task can; after each round it waits until the interface thread has served its timer
// once. The dialog merges what it has not shown yet, so the interface thread never has more than one
// delivery to make: once a round's last report is made, at most that one delivery is left before the
// thread is free again. A dialog whose calls pile up leaves it a round's backlog, thousands of
// deliveries that keep it from everything else. Both are counted, not timed, so a busy machine only
// makes the test slower.
TEST(WaitDialog, ProgressFloodDoesNotStallTheInterface) {
    constexpr int ROUNDS = 20;
    constexpr long ROUND_REPORTS = 50000;
    CWaitDialog dialog(nullptr);
    CTestTask task;
    std::atomic<int> ticks{0};
    std::atomic<long> reports{0};  // reports made: each is counted once the task has made it
    // The calls the interface thread has taken from its queue for the dialog (progress deliveries;
    // the worker's end comes after the last round).
    std::atomic<long> deliveries{0};
    struct CDeliveryCount : QObject {
        QObject* dialog;
        std::atomic<long>* count;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched == dialog && event->type() == QEvent::MetaCall)
                ++*count;
            return false;
        }
    } counter;
    counter.dialog = &dialog;
    counter.count = &deliveries;
    qApp->installEventFilter(&counter);
    long reportedAtLastTick = 0;
    std::vector<std::string> lagging;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Counted from the task's first report: a worker thread that starts late on a busy machine
        // would otherwise find ticks that saw nothing.
        const long reported = reports.load();
        if (reported == 0)
            return;
        // What the dialog shows keeps up with what the task reports: every report made before the
        // last tick has been shown since, as its delivery was posted before that tick, and posted
        // calls are served before the next timer.
        const long shown = dialog.GetText().mid(5).toLong();
        if (ticks > 0 && shown < reportedAtLastTick)
            lagging.push_back("tick " + std::to_string(ticks.load()) + ": " + std::to_string(shown) + " shown, " +
                              std::to_string(reportedAtLastTick) + " reported before the tick before");
        reportedAtLastTick = reported;
        ++ticks;
    });
    ticker.start(1);
    int rounds = 0;
    std::vector<std::string> backlogs;
    task.m_body = [&](CTestTask& t) {
        char text[32];
        long n = 0;
        for (; rounds < ROUNDS; ++rounds) {
            for (long k = 0; k < ROUND_REPORTS; ++k) {
                std::snprintf(text, sizeof text, "Step %ld", ++n);
                t.Report(text, static_cast<int>(n % 101));
                reports.store(n);
            }
            const long deliveredAtRoundEnd = deliveries.load();
            const int ticked = ticks.load();
            if (!WaitUntil([&] { return ticks.load() > ticked; }, std::chrono::seconds(240)))
                return;
            const long backlog = deliveries.load() - deliveredAtRoundEnd;
            if (backlog > 1)
                backlogs.push_back("round " + std::to_string(rounds) + ": " + std::to_string(backlog));
        }
    };
    dialog.SetProcess(&task);
    dialog.DoModal();
    ticker.stop();
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(rounds, ROUNDS) << "the interface thread did not serve its timer within 4 minutes of a round's end";
    EXPECT_TRUE(backlogs.empty()) << backlogs.size() << " rounds left the interface thread more than one "
                                  << "delivery to make, the first " << backlogs.front();
    EXPECT_TRUE(lagging.empty()) << lagging.size() << " ticks behind, the first " << lagging.front();
    EXPECT_EQ(dialog.GetText(), QString("Step %1").arg(reports.load()));
}

TEST(WaitDialog, ExceptionLeavingATaskEndsTheRunWithItsText) {
    CWaitDialog dialog(nullptr);
    CTestTask task;
    task.m_body = [](CTestTask&) { throw std::runtime_error("disk full"); };
    dialog.SetProcess(&task);
    dialog.DoModal();
    EXPECT_EQ(dialog.GetWorkerError(), "disk full");
    // The next run starts clean.
    task.m_body = nullptr;
    dialog.DoModal();
    EXPECT_EQ(dialog.GetWorkerError(), "");
}

TEST(WaitDialog, MessageBoxAskedByATaskShowsOnTheInterfaceThread) {
    CWaitDialog dialog(nullptr);
    CTestTask task;
    std::atomic<bool> returned{false};
    task.m_body = [&](CTestTask&) {
        TaskMessageBox("Error potentials computing");
        returned = true;
    };
    QString seenText;
    bool seenOnGuiThread = false;
    bool taskWaited = false;
    CMessageSink previous = SetMessageSink([&](const CMessage& message) {
        seenText = message.text;
        seenOnGuiThread = QThread::currentThread() == qApp->thread();
        taskWaited = !returned;
        return QMessageBox::Ok;
    });
    dialog.SetProcess(&task);
    dialog.DoModal();
    SetMessageSink(previous);
    EXPECT_EQ(seenText, QString("Error potentials computing"));
    EXPECT_TRUE(seenOnGuiThread);
    EXPECT_TRUE(taskWaited);
    EXPECT_TRUE(returned);
}

TEST(ProgressCtrlEx, FillsThePositionsShareOfTheWidthInBlue) {
    CProgressCtrlEx bar;
    bar.resize(200, 25);
    bar.setValue(37);
    QImage image = bar.grab().toImage();
    ASSERT_EQ(image.width(), 200);
    EXPECT_EQ(CProgressCtrlEx::FilledWidth(200, 37), 74);
    EXPECT_EQ(QColor(image.pixel(73, 24)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(image.pixel(74, 24)), QColor(255, 255, 255));
    // The percentage is drawn in orange near the top centre.
    bool orange = false;
    for (int y = 0; y < 25 && !orange; ++y)
        for (int x = 80; x < 120 && !orange; ++x) orange = QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).blue() < 80;
    EXPECT_TRUE(orange);
}
