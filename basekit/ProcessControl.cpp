/*
 * Guards the task's error text with a mutex, and copies an inner task's status and error text into
 * the outer task.
 */
#include "basekit/ProcessControl.h"

const char* CProcessControl::GetErrorMessage() {
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_strError.c_str();
}

void CProcessControl::SetErrorMsg(const char* text) {
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_strError = text ? text : "";
}

void CProcessControl::CopyResultOf(CProcessControl& inner) {
    SetProcessStatus(inner.GetProcessStatus());
    SetErrorMsg(inner.GetErrorMessage());
}
