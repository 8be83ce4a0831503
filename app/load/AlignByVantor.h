// The task that runs the structure-alignment program; Cancel kills the program.
#pragma once

#include "basekit/ProcessControl.h"

class CCommonCommand;

class CAlignByVantor : public CProcessControl {
public:
    void SetCommand(CCommonCommand* command) { m_pCommand = command; }
    // Runs the command; a program that cannot be started, is stopped or fails makes the task fail
    // with "The structure alignment failed:" and the reason.
    int Process() override;
    // Ends the running program at once.
    void Stop() override;
    void ResetStop() override;

private:
    CCommonCommand* m_pCommand = nullptr;
};
