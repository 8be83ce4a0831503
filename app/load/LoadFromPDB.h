// The task that fetches one entry of the public PDB archive by its identifier: the compressed entry
// is downloaded into a fresh directory below the work directory, unpacked in the program while it
// arrives, and loaded with the local PDB loader. The archive is an http(s) tree (entry pdb<id>.ent.gz under the id's
// middle two characters) or an ftp directory searched with the mask *pdb<id>*.
#pragma once

#include <string>

#include "basekit/ProcessControl.h"

class CLoadLocalPDBData;

class CLoadFromPDB : public CProcessControl {
public:
    // Where the archive's divided tree lies (http, https or ftp URL).
    void SetServer(const char* location) { m_strServer = location ? location : ""; }
    // A directory below the server's address, ending with '/' (may be empty).
    void SetDirectory(const char* directory) { m_strDirectory = directory ? directory : ""; }
    void SetPDBId(const char* id) { m_bHasId = id != nullptr, m_strId = id ? id : ""; }
    // The work directory; each run makes its own directory below it.
    void SetWorkingDir(const char* dir) { m_strWorkDir = dir ? dir : ""; }
    void SetLocalLoader(CLoadLocalPDBData* loader) { m_pLocalLoader = loader; }

    // Fails with "Invalid PDB identifier" (no network access), "Cannot connect to PDB server", "The
    // PDB server did not answer" (it took the connection and sent nothing), "Cannot found data on
    // PDB server", "Cannot download data from PDB server", "Cannot unpack data
    // from PDB server" or what the local load reports, with the entry's URL and identifier in place
    // of the unpacked file (removed with the failed run); a stop ends any step at once.
    int Process() override;
    void Stop() override;
    void ResetStop() override;

    // The directory of the last run (empty when it made none). The loaded file lies in it; the
    // caller keeps it while the molecules are in the scene and removes it afterwards.
    const std::string& GetRunDirectory() const { return m_strRunDir; }
    // The unpacked file the last run loaded.
    const std::string& GetLoadedFile() const { return m_strLoadedFile; }
    // The search mask of the last ftp run ("dir/ab/*pdb1abc*").
    const std::string& GetSearchMask() const { return m_strMask; }

    // Wall-clock seconds of the last run's steps (for the benchmark's breakdown): the download with
    // its unpacking, and the load.
    double m_fDownloadSeconds = 0, m_fLoadSeconds = 0;

private:
    bool Fail(const char* text, const std::string& detail = std::string());
    bool FindRemoteFile(const std::string& base, std::string* url);

    CLoadLocalPDBData* m_pLocalLoader = nullptr;
    std::string m_strServer;
    std::string m_strDirectory;
    std::string m_strId;
    bool m_bHasId = false;
    std::string m_strWorkDir;
    std::string m_strRunDir;
    std::string m_strLoadedFile;
    std::string m_strMask;
};
