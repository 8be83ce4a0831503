// The task that reads PDB text from any line source into molecules: the common end of every
// structure load, local or remote.
#pragma once

#include <string>

#include "basekit/ProcessControl.h"
#include "model/Vector.h"
#include "model/pdb/PDBParser.h"

class CDataSource;

class CLoadPDBData : public CProcessControl {
public:
    CLoadPDBData() = default;

    void SetSource(CDataSource* source) { m_pSource = source; }
    // Size of the text in bytes (a file's length), the base of the progress percentage and of the
    // memory reserved for the molecule.
    void SetSize(int bytes) {
        m_nSize = bytes;
        m_bSizeClaimed = false;
    }
    // A size a server claims for the text: the base of the progress only.
    void SetSizeHint(int bytes) {
        m_nSize = bytes;
        m_bSizeClaimed = true;
    }
    // allModels: every model becomes a molecule; otherwise only model number model (1 = the first).
    void SetNMRMode(bool allModels, int model);
    // What SetNMRMode asked for.
    bool IsAllModels() const { return m_bAllModels; }
    int GetNMRModel() const { return m_nModel; }

    // Parses the source; the molecules wait in GetMolecules. A parse that throws fails with
    // "Error loading data" and keeps the molecules collected before.
    int Process() override;
    void SetProcessListener(CProcessListener* listener) override;
    void Stop() override;

    // The molecules of the last run; whoever moves them out owns them.
    CVector_CNode* GetMolecules() { return &m_molecules; }
    // Empties the vector without deleting anything.
    void ClearMolecules() { m_molecules.SetSize(0); }
    // Deletes every molecule of a vector and empties it (what a failed or cancelled load made).
    static void DeleteMolecules(CVector_CNode& molecules);
    // Lines of the last run that could not be read and were left out, in words for the load's
    // message ("12 lines could not be read"); empty when every line was read.
    const std::string& GetSkippedLinesText() const { return m_strSkippedLines; }

private:
    CPDBParser m_parser;
    CVector_CNode m_molecules;
    int m_nSize = 0;
    bool m_bSizeClaimed = false;
    bool m_bAllModels = false;
    int m_nModel = 1;
    CDataSource* m_pSource = nullptr;
    std::string m_strSkippedLines;
};
