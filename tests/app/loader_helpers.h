// What the loader tests share: the real PDB entries, molecule access, and a listener that stops a task.
#pragma once

#include <functional>
#include <string>

#include "basekit/ProcessControl.h"
#include "model/Molecule.h"
#include "model/Vector.h"
#include "tests/TestData.h"

inline CMolecule* MoleculeAt(CVector_CNode* molecules, int i) { return static_cast<CMolecule*>(molecules->Get(i)); }

// Stops the task at the first progress report for which when() holds.
class CStopper : public CProcessListener {
public:
    CStopper(CProcessControl* task, std::function<bool()> when) : m_pTask(task), m_when(std::move(when)) {}
    int OnProgress(const char*, int) override {
        if (m_when()) m_pTask->Stop();
        return 0;
    }

private:
    CProcessControl* m_pTask;
    std::function<bool()> m_when;
};
