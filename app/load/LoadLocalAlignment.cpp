// Hands the listener to the inner loader, runs it and takes over its result.
#include "app/load/LoadLocalAlignment.h"

#include "app/load/LoadLocalData.h"

int CLoadLocalAlignment::Process() {
    SetProcessStatus(STATUS_OK);
    SetErrorMsg(nullptr);
    if (!m_pLoader) return 0;
    m_pLoader->SetProcessListener(m_pListener);
    m_pLoader->Process();
    CopyResultOf(*m_pLoader);
    return 0;
}

void CLoadLocalAlignment::Stop() {
    CProcessControl::Stop();
    if (m_pLoader) m_pLoader->Stop();
}

void CLoadLocalAlignment::ResetStop() {
    CProcessControl::ResetStop();
    if (m_pLoader) m_pLoader->ResetStop();
}

void CLoadLocalAlignment::Clear() {
    if (m_pLoader) m_pLoader->Clear();
}
