// Base of every background task: a status, an error text, a progress listener and a stop flag.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "basekit/ProcessListener.h"

class CProcessControl {
public:
    // Status values: a task that runs or has succeeded reports STATUS_OK (2), a failed one STATUS_FAILED (1).
    static constexpr int STATUS_FAILED = 1;
    static constexpr int STATUS_OK = 2;

    CProcessControl() = default;
    CProcessControl(const CProcessControl&) = delete;
    CProcessControl& operator=(const CProcessControl&) = delete;
    virtual ~CProcessControl() = default;

    // Does the task. Called on the worker thread.
    virtual int Process() = 0;
    virtual void SetProcessListener(CProcessListener* listener) { m_pListener = listener; }
    // Asks the running task to end; its loops poll IsStopped(). Safe from any thread.
    virtual void Stop() { m_bStop.store(true); }
    virtual int GetProcessStatus() { return m_nStatus.load(); }
    // The last error text, or an empty text when there is none. Valid until the next SetErrorMsg.
    virtual const char* GetErrorMessage();

    bool IsStopped() const { return m_bStop.load(); }
    // Clears the stop flag, and those of the parts Stop reaches, before a new run: when the task is
    // handed over to be run (the wait dialog does it), never in Process, so that a Cancel that came
    // before the worker started still ends the run.
    virtual void ResetStop() { m_bStop.store(false); }
    CProcessListener* GetProcessListener() const { return m_pListener; }

protected:
    void SetProcessStatus(int status) { m_nStatus.store(status); }
    // Keeps its own copy of the text; null clears it.
    void SetErrorMsg(const char* text);
    void SetErrorMsg(const std::string& text) { SetErrorMsg(text.c_str()); }
    // Reports progress to the listener, if any.
    void Progress(const char* text, int percent) {
        if (m_pListener) m_pListener->OnProgress(text, percent);
    }
    // Copies another task's status and error text (a task that ran an inner task).
    void CopyResultOf(CProcessControl& inner);

    CProcessListener* m_pListener = nullptr;
    std::atomic<bool> m_bStop{false};

private:
    std::atomic<int> m_nStatus{STATUS_OK};
    std::mutex m_errorMutex;
    std::string m_strError;
};
