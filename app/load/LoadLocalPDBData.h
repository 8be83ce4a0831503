// The task that loads one local PDB file (File > Open and Add, the recent files, the last step of an
// archive download) and names the molecules after the file where the file does not name them.
#pragma once

#include <string>

#include "basekit/ProcessControl.h"

class CLoadPDBData;

class CLoadLocalPDBData : public CProcessControl {
public:
    // Keeps a copy of path; null clears it.
    void SetFileName(const char* path);
    const char* GetFileName() const { return m_bHasFileName ? m_strFileName.c_str() : nullptr; }
    void SetPDBLoader(CLoadPDBData* loader) { m_pPDBLoader = loader; }

    // Fails with "Invalid file name" or "Cannot open file: <path> (<reason>)"; otherwise status and
    // error text are those of the PDB loader, whose vector then holds the molecules. A cancelled load
    // deletes them and fails with "Loading cancelled".
    int Process() override;
    void Stop() override;
    void ResetStop() override;

private:
    void FailCancelled();

    std::string m_strFileName;
    bool m_bHasFileName = false;
    CLoadPDBData* m_pPDBLoader = nullptr;
};
