// Runs the two-structure loader as a task of its own.
#pragma once

#include "basekit/ProcessControl.h"

class CLoadLocalData;

class CLoadLocalAlignment : public CProcessControl {
public:
    void SetLoader(CLoadLocalData* loader) { m_pLoader = loader; }
    int Process() override;
    void Stop() override;
    void ResetStop() override;
    void Clear();

private:
    CLoadLocalData* m_pLoader = nullptr;
};
