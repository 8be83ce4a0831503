// Archive download: find, download, unpack and load one entry, each step stoppable.
#include "app/load/LoadFromPDB.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "app/io/WorkFiles.h"
#include "app/load/LoadLocalPDBData.h"
#include "app/load/UnzipCommand.h"
#include "app/network/CurlTransfer.h"
#include "app/network/FileTransfer.h"
#include "app/network/NetworkAddress.h"

namespace {
// A compressed entry in PDB format is a few megabytes; the common cap is far beyond any of them.
const std::int64_t DOWNLOAD_LIMIT = CurlTransfer::SIZE_LIMIT;
// The unpacked entry shares the unzip command's default cap.
const std::int64_t UNPACKED_LIMIT = CUnzipCommand::DEFAULT_SIZE_LIMIT;

// The steady clock keeps a step's seconds from going negative when the wall clock is adjusted.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// UNPACK_FAILED, DONE and any other outcome not listed get the general download message.
const char* OutcomeText(CFileTransfer::Outcome outcome) {
    switch (outcome) {
    case CFileTransfer::CANNOT_CONNECT: return "Cannot connect to PDB server";
    case CFileTransfer::NO_ANSWER: return "The PDB server did not answer";
    case CFileTransfer::NOT_FOUND: return "Cannot found data on PDB server";
    case CFileTransfer::STOPPED: return "Loading cancelled";
    default: return "Cannot download data from PDB server";
    }
}
}  // namespace

// The load step stops through the local loader; the listing and the download stop through m_bStop,
// which each transfer holds as its stop flag.
void CLoadFromPDB::Stop() {
    CProcessControl::Stop();
    if (m_pLocalLoader) m_pLocalLoader->Stop();
}

void CLoadFromPDB::ResetStop() {
    CProcessControl::ResetStop();
    if (m_pLocalLoader) m_pLocalLoader->ResetStop();
}

// Fail always returns false so lookup steps can return it, and it removes the run directory,
// leaving GetRunDirectory and GetLoadedFile empty.
bool CLoadFromPDB::Fail(const char* text, const std::string& detail) {
    SetProcessStatus(STATUS_FAILED);
    SetErrorMsg(detail.empty() ? std::string(text) : std::string(text) + "\n" + detail);
    CWorkFiles::RemoveDirectory(m_strRunDir);
    m_strRunDir.clear();
    m_strLoadedFile.clear();
    return false;
}

// The remote file of the entry: its fixed name in an http tree, or the first listed name that
// matches the mask in an ftp directory.
bool CLoadFromPDB::FindRemoteFile(const std::string& base, std::string* url) {
    using namespace NetworkAddress;
    CArchiveLocation location;
    std::string reason;
    // A location that cannot be parsed is reported as a connection failure with the parser's
    // reason.
    if (!ParseArchiveLocation(base, &location, &reason)) return Fail("Cannot connect to PDB server", reason);
    const std::string directory = ArchiveDirectory(location, m_strId);
    // An http(s) tree has a fixed file name, so no listing is fetched.
    if (!location.m_bFtp) {
        *url = directory + ArchiveFileName(m_strId);
        return true;
    }
    const std::string mask = "*pdb" + m_strId + "*";
    // The mask with its directory is kept only for GetSearchMask; the listing is fetched from the
    // plain directory and filtered here.
    m_strMask = directory + mask;
    CFileTransfer transfer;
    transfer.SetStopFlag(&m_bStop);
    std::vector<std::string> names;
    CFileTransfer::Outcome outcome = transfer.ListNames(directory, &names);
    if (outcome != CFileTransfer::DONE)
        return Fail(OutcomeText(outcome), outcome == CFileTransfer::STOPPED ? std::string() : transfer.GetErrorText());
    // The first matching name in listing order wins.
    for (const std::string& name : names) {
        // A listed name goes into the next URL: only plain file names count.
        if (MatchesMask(name, mask) && IsSafeRemoteName(name) && name.find('/') == std::string::npos) {
            *url = directory + name;
            return true;
        }
    }
    // The listing worked but no name passed every test.
    return Fail("Cannot found data on PDB server");
}

int CLoadFromPDB::Process() {
    SetProcessStatus(STATUS_OK);
    SetErrorMsg(nullptr);
    // Results are cleared first, so a run that fails before it makes a directory reports none, and
    // an http run leaves the mask empty.
    m_strRunDir.clear();
    m_strLoadedFile.clear();
    m_strMask.clear();
    m_fDownloadSeconds = m_fLoadSeconds = 0;
    std::string id;
    // A null id leaves m_bHasId false, and a rejected id fails before any network access.
    if (!m_bHasId || !NetworkAddress::NormalizePDBId(m_strId.c_str(), &id)) {
        Fail("Invalid PDB identifier");
        return 0;
    }
    // From here the normalised id names the URL, the mask and the local files.
    m_strId = id;
    if (!m_pLocalLoader) {
        Fail("Error loading data");
        return 0;
    }
    Progress("Connecting to server...", 0);
    auto start = std::chrono::steady_clock::now();
    std::string base = m_strServer;
    if (!base.empty() && base.back() != '/' && !m_strDirectory.empty()) base += '/';
    base += m_strDirectory;
    std::string url;
    // Every false return of FindRemoteFile has already called Fail.
    if (!FindRemoteFile(base, &url)) return 0;

    // The directory is made only after the remote file is found, so a failed lookup leaves nothing
    // on disk.
    m_strRunDir = CWorkFiles::CreateRunDirectory(m_strWorkDir, ("pdb" + id).c_str());
    if (m_strRunDir.empty()) {
        Fail("Cannot download data from PDB server", "Cannot create a directory in " + m_strWorkDir);
        return 0;
    }
    // The entry is unpacked while it arrives: the file appears only when the whole stream was good.
    const std::string unpacked = m_strRunDir + "pdb" + id + ".ent";
    CFileTransfer transfer;
    transfer.SetStopFlag(&m_bStop);
    transfer.SetSizeLimit(DOWNLOAD_LIMIT);
    int lastPercent = -1;
    CFileTransfer::Outcome outcome = transfer.DownloadUnpacked(
        url, unpacked, UNPACKED_LIMIT, [this, &lastPercent](std::int64_t received, std::int64_t total) {
            // For 512 of 2048 bytes the percent is 25, computed in 64 bits before narrowing; an
            // unknown total reports 0.
            int percent = total > 0 ? static_cast<int>(received * 100 / total) : 0;
            // Progress is sent only when the whole percent changes, however many chunks arrive.
            if (percent == lastPercent) return;
            lastPercent = percent;
            Progress("Download data from PDB", percent);
        });
    m_fDownloadSeconds = SecondsSince(start);
    // A stop that comes after the transfer returned DONE still cancels the run.
    if (IsStopped() || outcome == CFileTransfer::STOPPED) {
        Fail("Loading cancelled");
        return 0;
    }
    if (outcome == CFileTransfer::UNPACK_FAILED) {
        Fail("Cannot unpack data from PDB server", transfer.GetErrorText());
        return 0;
    }
    if (outcome != CFileTransfer::DONE) {
        Fail(OutcomeText(outcome), transfer.GetErrorText());
        return 0;
    }

    start = std::chrono::steady_clock::now();
    m_strLoadedFile = unpacked;
    m_pLocalLoader->SetFileName(m_strLoadedFile.c_str());
    // The local loader reports to this task's listener.
    m_pLocalLoader->SetProcessListener(m_pListener);
    m_pLocalLoader->Process();
    m_fLoadSeconds = SecondsSince(start);
    // The inner loader's status and message become this task's own.
    CopyResultOf(*m_pLocalLoader);
    if (GetProcessStatus() == STATUS_FAILED || IsStopped()) {
        // The unpacked file goes with the failed run's directory: the message names the entry and
        // where it came from instead.
        std::string error = GetErrorMessage();
        const std::string entry = url + " (PDB entry " + id + ")";
        // The search resumes after the inserted text, so a path inside the entry text is not
        // replaced again.
        for (size_t at = error.find(unpacked); at != std::string::npos; at = error.find(unpacked, at + entry.size()))
            error.replace(at, unpacked.size(), entry);
        // Through Fail the run directory and the unpacked file are removed.
        Fail(IsStopped() ? "Loading cancelled" : error.c_str());
    }
    // On success the run directory and the loaded file remain for the caller to keep and later
    // remove.
    return 0;
}
