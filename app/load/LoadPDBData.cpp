// Runs the PDB reader on the given source and collects its molecules.
#include "app/load/LoadPDBData.h"

#include "model/Node.h"

void CLoadPDBData::SetNMRMode(bool allModels, int model) {
    m_bAllModels = allModels;
    m_nModel = model;
    m_parser.SetAllNMRMode(allModels);
    m_parser.SetNMRModel(model);
}

void CLoadPDBData::SetProcessListener(CProcessListener* listener) {
    CProcessControl::SetProcessListener(listener);
    m_parser.SetProcessListener(listener);
}

void CLoadPDBData::Stop() {
    CProcessControl::Stop();
    m_parser.Stop();
}

void CLoadPDBData::DeleteMolecules(CVector_CNode& molecules) {
    for (int i = 0; i < molecules.Size(); ++i) delete molecules.Get(i);
    molecules.SetSize(0);
}

int CLoadPDBData::Process() {
    // The reader clears its own stop flag when it starts; this task's is cleared with the task that
    // runs it (ResetStop).
    ClearMolecules();
    m_strSkippedLines.clear();
    if (!m_pSource) return 0;
    SetProcessStatus(STATUS_OK);
    SetErrorMsg(nullptr);
    try {
        m_parser.SetSource(m_pSource);
        if (m_bSizeClaimed)
            m_parser.SetSizeHint(m_nSize);
        else
            m_parser.SetSize(m_nSize);
        m_parser.Parse();
        m_strSkippedLines = m_parser.GetSkippedLinesText();
        CVector_CNode* parsed = m_parser.GetMolecules();
        for (int i = 0; parsed && i < parsed->Size(); ++i) {
            if (!m_molecules.Add(parsed->Get(i))) throw std::bad_alloc();
        }
    } catch (...) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg("Error loading data");
    }
    return 0;
}
