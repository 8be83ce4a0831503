// Runs the task on its own thread and posts the end of the run to the dialog.
#include "app/tasks/WaitThread.h"

#include <exception>

#include "app/tasks/WaitDialog.h"
#include "basekit/ProcessControl.h"

void CWaitThread::Start() {
    m_thread = std::thread([this] { Run(); });
}

void CWaitThread::Join() {
    if (m_thread.joinable()) m_thread.join();
}

void CWaitThread::Run() {
    // Tasks catch their own exceptions; this is the last guard so that none ends the program.
    try {
        if (m_pTask) m_pTask->Process();
    } catch (const std::exception& e) {
        m_strException = e.what();
        if (m_strException.empty()) m_strException = "Unknown error";
    } catch (...) {
        m_strException = "Unknown error";
    }
    m_bFinished.store(true);
    // After this post the worker touches neither the task nor the dialog.
    m_pDialog->PostWorkerFinished();
}
