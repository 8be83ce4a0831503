// The worker thread of one wait-dialog run: runs the task's Process, then tells the dialog it is done.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class CProcessControl;
class CWaitDialog;

class CWaitThread {
public:
    CWaitThread(CProcessControl* task, CWaitDialog* dialog) : m_pTask(task), m_pDialog(dialog) {}
    CWaitThread(const CWaitThread&) = delete;
    CWaitThread& operator=(const CWaitThread&) = delete;
    // Waits for the thread: a worker object never outlives its thread.
    ~CWaitThread() { Join(); }

    void Start();
    void Join();
    // True once Process has returned (the dialog has then been told, or is about to be).
    bool IsFinished() const { return m_bFinished.load(); }
    // The text of an exception that left the task's Process, empty when none did.
    const std::string& GetExceptionText() const { return m_strException; }

private:
    void Run();

    CProcessControl* m_pTask;
    CWaitDialog* m_pDialog;
    std::thread m_thread;
    std::atomic<bool> m_bFinished{false};
    std::string m_strException;
};
