// Opens the file, runs the PDB loader on it, gives unnamed molecules the file's path.
#include "app/load/LoadLocalPDBData.h"

#include <climits>
#include <cstdio>
#include <string>

#include "app/io/FileDataReader.h"
#include "app/load/LoadPDBData.h"
#include "app/io/StructureFileKind.h"
#include "model/Molecule.h"

namespace {
bool IsEmpty(const char* text) { return !text || !*text; }

// The MODEL records of a file, the models the reader counts.
int CountModels(const char* path) {
    CFileDataReader reader;
    if (!reader.Open(path)) return 0;
    int models = 0;
    std::string line;
    while (reader.ReadLine(line, 80))
        if (line.compare(0, 5, "MODEL") == 0) ++models;
    // A count cut short by a read error would name a wrong number of models.
    return reader.GetReadError().empty() ? models : 0;
}

// Why a file gave no molecule: a model number the file's models do not reach when one model was
// asked for and the file has models, else what the file is.
std::string NothingLoadedMessage(const std::string& path, const CLoadPDBData& loader) {
    const int model = loader.GetNMRModel();
    const int models = loader.IsAllModels() ? 0 : CountModels(path.c_str());
    if (models == 0 || (model >= 1 && model <= models)) return NoStructureMessage(path);
    return "No model " + std::to_string(model) + " in file: " + path + " (it has " + std::to_string(models) +
           (models == 1 ? " model)" : " models)");
}
}  // namespace

void CLoadLocalPDBData::SetFileName(const char* path) {
    m_bHasFileName = path != nullptr;
    m_strFileName = path ? path : "";
}

void CLoadLocalPDBData::Stop() {
    CProcessControl::Stop();
    if (m_pPDBLoader) m_pPDBLoader->Stop();
}

void CLoadLocalPDBData::ResetStop() {
    CProcessControl::ResetStop();
    if (m_pPDBLoader) m_pPDBLoader->ResetStop();
}

// A cancelled load is a failure of its own: ended as a success with nothing read, it would let a
// File > Open replace the scene with nothing.
void CLoadLocalPDBData::FailCancelled() {
    SetProcessStatus(STATUS_FAILED);
    SetErrorMsg("Loading cancelled");
}

int CLoadLocalPDBData::Process() {
    SetProcessStatus(STATUS_OK);
    SetErrorMsg(nullptr);
    if (!m_bHasFileName || m_strFileName.empty()) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg("Invalid file name");
        return 0;
    }
    if (!m_pPDBLoader) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg("Error loading data");
        return 0;
    }
    const char* path = m_strFileName.c_str();
    // Only a regular file opens (a directory, a FIFO or a device is refused), and the message says why.
    CFileDataReader reader;
    if (!reader.Open(path)) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg(CannotOpenFileMessage(m_strFileName, reader.GetErrorText()));
        return 0;
    }
    // A compressed entry or an mmCIF file is not read as PDB text at all: the message says what it is.
    if (GetStructureFileKind(m_strFileName) != EStructureFileKind::OTHER) {
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg(NoStructureMessage(m_strFileName));
        return 0;
    }
    try {
        const long long size = reader.GetFileSize();
        m_pPDBLoader->SetSize(size > INT_MAX ? INT_MAX : static_cast<int>(size));
        m_pPDBLoader->SetSource(&reader);
        m_pPDBLoader->ClearMolecules();
        m_pPDBLoader->SetProcessListener(m_pListener);
        if (IsStopped()) {
            m_pPDBLoader->SetSource(nullptr);
            FailCancelled();
            return 0;
        }
        m_pPDBLoader->Process();
        m_pPDBLoader->SetSource(nullptr);
        const std::string readError = reader.GetReadError();
        reader.Close();
        CVector_CNode* molecules = m_pPDBLoader->GetMolecules();
        if (IsStopped()) {
            CLoadPDBData::DeleteMolecules(*molecules);
            FailCancelled();
            return 0;
        }
        // A read that failed part way leaves a structure cut short, never one to show.
        if (!readError.empty()) {
            CLoadPDBData::DeleteMolecules(*molecules);
            SetProcessStatus(STATUS_FAILED);
            SetErrorMsg(CannotReadFileMessage(m_strFileName, readError));
            return 0;
        }
        for (int j = 0; j < molecules->Size(); ++j) {
            auto* molecule = static_cast<CMolecule*>(molecules->Get(j));
            if (!molecule) continue;
            if (IsEmpty(molecule->GetFileName())) molecule->SetFileName(path);
            if (IsEmpty(molecule->GetID()))
                molecule->SetID(j == 0 ? m_strFileName.c_str() : (m_strFileName + "_" + std::to_string(j)).c_str());
        }
        CopyResultOf(*m_pPDBLoader);
        // A file without atom records (an empty file, another format, a model number the file does
        // not have) would otherwise leave an empty scene without a word.
        if (GetProcessStatus() != STATUS_FAILED && molecules->Size() == 0) {
            SetProcessStatus(STATUS_FAILED);
            std::string skipped = m_pPDBLoader->GetSkippedLinesText();
            SetErrorMsg(NothingLoadedMessage(m_strFileName, *m_pPDBLoader) +
                        (skipped.empty() ? "" : " (" + skipped + ")"));
            return 0;
        }
    } catch (...) {
        m_pPDBLoader->SetSource(nullptr);
        CLoadPDBData::DeleteMolecules(*m_pPDBLoader->GetMolecules());
        SetProcessStatus(STATUS_FAILED);
        SetErrorMsg("Error loading data");
    }
    return 0;
}
