// Runs the alignment program as a task.
#include "app/load/AlignByVantor.h"

#include "basekit/CommonCommand.h"

int CAlignByVantor::Process() {
    SetProcessStatus(STATUS_OK);
    SetErrorMsg(nullptr);
    if (!m_pCommand) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg("The structure alignment failed: no program");
        return 0;
    }
    // A command made for this run: its stop flag is set only by a Cancel of this run.
    if (!m_pCommand->Execute()) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg(IsStopped() ? std::string("Alignment cancelled")
                                : "The structure alignment failed:\n" + m_pCommand->GetErrorMessage());
    }
    return 0;
}

void CAlignByVantor::Stop() {
    CProcessControl::Stop();
    if (m_pCommand) m_pCommand->Terminate();
}

void CAlignByVantor::ResetStop() {
    CProcessControl::ResetStop();
    if (m_pCommand) m_pCommand->ResetStop();
}
