// The modal "Wait please..." dialog under which every long task runs: a worker thread does the task
// while the dialog shows its progress text and percentage and offers Cancel.
//
// A handler runs a task so:
//     waitDialog.SetProcess(&task);
//     waitDialog.DoModal();            // returns when the task has finished and its thread is joined
//     ... move the results out of the task, read GetProcessStatus() and GetErrorMessage() ...
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "app/controls/BaseDialog.h"
#include "basekit/ProcessListener.h"

class CProcessControl;
class CProgressCtrlEx;
class CWaitThread;
class QLabel;
class QPushButton;

class CWaitDialog : public CBaseDialog, public CProcessListener {
    Q_OBJECT
public:
    static constexpr int CANCEL_BUTTON_ID = 63167;
    // What DoModal returns when it refuses to start because a task is already running.
    static constexpr int RUN_REFUSED = -1;

    explicit CWaitDialog(QWidget* parent);
    ~CWaitDialog() override;

    // The task of the next run; the dialog becomes its listener and clears the task's stop (that of
    // an earlier run). Ignored while a run is in progress.
    void SetProcess(CProcessControl* task);
    CProcessControl* GetProcess() const { return m_pTask; }
    // Starts the worker on the task and runs the dialog application-modally until the worker has
    // finished; the worker thread is joined before this returns. Returns IDCANCEL after a run, or
    // RUN_REFUSED when a task of any wait dialog is still running (no run is nested in another).
    int DoModal() override;

    // True while a run of any wait dialog is in progress.
    static bool IsTaskRunning() { return s_nRunning > 0; }
    bool IsRunning() const { return m_bRunning; }

    // Listener side, called on the worker thread. Progress reaches the controls by a queued call on the
    // user-interface thread; calls faster than it can show them are merged (the latest one wins).
    int OnStart() override { return 0; }
    int OnFinish() override { return 0; }
    int OnProgress(const char* text, int percent) override;

    // User-interface thread: the bar's position (clamped to 0..100, kept for the next run) and the text
    // (written only when it differs from the one shown; null keeps it).
    void SetProgress(int percent);
    void SetText(const char* text);

    int GetLastPercent() const { return m_nLastPercent; }
    QString GetText() const;
    CProgressCtrlEx* GetProgressCtrl() const { return m_pBar; }
    QPushButton* GetCancelButton() const { return m_pCancel; }
    // The text of an exception that escaped the last task's Process (tasks catch their own; empty when
    // none escaped).
    const std::string& GetWorkerError() const { return m_strWorkerError; }

    // Called by the worker once, after the task's Process has returned: the dialog ends its run.
    void PostWorkerFinished();

protected:
    bool OnInitDialog() override;
    // Esc, the close box and Cancel ask the task to stop; Enter does the same. The run ends only when
    // the worker has finished.
    void OnCancel() override;
    void OnOK() override { OnCancel(); }
    bool OnCommand(int id) override;

private:
    void OnWorkerFinished();
    void DeliverProgress();
    void Layout();
    void CenterOnScreen();

    std::unique_ptr<CWaitThread> m_pThread;
    int m_nLastPercent = 0;
    QLabel* m_pText = nullptr;
    CProgressCtrlEx* m_pBar = nullptr;
    CProcessControl* m_pTask = nullptr;
    QPushButton* m_pCancel = nullptr;
    bool m_bRunning = false;
    bool m_bWorkerDone = false;
    std::string m_strWorkerError;

    // Progress handed from the worker to the user-interface thread.
    std::mutex m_progressMutex;
    bool m_bProgressPosted = false;
    bool m_bPendingText = false;
    std::string m_strPendingText;
    int m_nPendingPercent = 0;

    static int s_nRunning;
};
