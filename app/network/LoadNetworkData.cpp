// Fetching a result list and the files it names from the get-data script.
#include "app/network/LoadNetworkData.h"

#include <cstdlib>
#include <memory>

#include "app/load/AlignmentBinding.h"
#include "app/network/HttpDataReader.h"
#include "app/network/HttpFile.h"
#include "app/load/LoadPDBData.h"
#include "app/network/NetworkAddress.h"
#include "model/Molecule.h"
#include "model/align/Alignment.h"

namespace {
bool IsEmpty(const char* text) { return !text || !*text; }

// The size line that the get-data script puts before a file: a positive decimal, else unknown (0).
int ParseSizeLine(const std::string& line) {
    std::string text = NetworkAddress::Trim(line);
    if (text.empty() || text.size() > 9) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return std::atoi(text.c_str());
}
}  // namespace

CLoadNetworkData::CLoadNetworkData() = default;

CLoadNetworkData::~CLoadNetworkData() = default;

void CLoadNetworkData::Stop() {
    CProcessControl::Stop();
    m_parser.Stop();
    if (m_pPDBLoader) m_pPDBLoader->Stop();
}

// The list's parser clears its own stop when it starts.
void CLoadNetworkData::ResetStop() {
    CProcessControl::ResetStop();
    if (m_pPDBLoader) m_pPDBLoader->ResetStop();
}

void CLoadNetworkData::Clear() {
    m_parser.Clear();
    if (m_pPDBLoader) m_pPDBLoader->ClearMolecules();
    m_molecules.SetSize(0);
    m_alignments.SetSize(0);
}

bool CLoadNetworkData::Fail(const std::string& text) {
    SetProcessStatus(STATUS_FAILED);
    SetErrorMsg(text);
    return false;
}

void CLoadNetworkData::DeleteResults() {
    for (int i = 0; i < m_alignments.Size(); ++i) delete m_alignments.Get(i);
    m_alignments.SetSize(0);
    CLoadPDBData::DeleteMolecules(m_molecules);
}

bool CLoadNetworkData::BuildFileUrl(const std::string& name, std::string* url, std::string* error) const {
    const std::string file = NetworkAddress::Trim(name);
    if (!NetworkAddress::IsSafeRemoteName(file)) {
        if (error) *error = "Invalid file name in the server's reply: " + file;
        return false;
    }
    std::string script;
    if (!NetworkAddress::BuildServerUrl(m_strServer, m_nPort, m_strCGI, &script, error)) return false;
    *url = script + "?" + file + "&text/plain&print_size=1";
    return true;
}

// GETs a file of the server into response. A connection failure, a refused name or a status other
// than 200 fails the task with what (which file of which fetch failed) and the reason after it.
bool CLoadNetworkData::Fetch(const std::string& name, CHttpFile& response, const std::string& what) {
    std::string url, error;
    if (!BuildFileUrl(name, &url, &error)) return Fail(error);
    if (!response.Send(url, "GET", "", "", &m_bStop)) {
        if (IsStopped()) return false;
        return Fail(what + ": " + response.GetErrorText());
    }
    if (response.GetStatusCode() != 200) {
        response.Close();
        return Fail(what + ": HTTP status " + std::to_string(response.GetStatusCode()));
    }
    return true;
}

std::string CLoadNetworkData::DescribeListedFile(const char* failure, const std::string& name) const {
    return std::string(failure) + " " + NetworkAddress::Trim(name) + " of the result list " + m_strRemoteFile;
}

// Fetches a file the result list names and reads the size line that starts its reply; a failure
// names the file and the list.
bool CLoadNetworkData::OpenListedFile(const char* name, const char* failure, CHttpFile& response,
                                      std::string* sizeLine) {
    if (IsEmpty(name)) return Fail(failure);
    const std::string what = DescribeListedFile(failure, name);
    if (!Fetch(name, response, what)) return false;
    if (!response.ReadString(*sizeLine)) return Fail(what + ": the reply is empty");
    return true;
}

int CLoadNetworkData::Process() {
    SetProcessStatus(STATUS_OK);
    SetErrorMsg(nullptr);
    if (m_strRemoteFile.empty()) return Fail("Remote file name not specified"), 0;
    if (m_strServer.empty()) return Fail("Server name not specified"), 0;
    if (m_strCGI.empty()) return Fail("CGI name not specified"), 0;
    if (!m_pPDBLoader) return Fail("Error loading data"), 0;
    m_alignments.SetSize(0);
    m_molecules.SetSize(0);
    try {
        // A list that cannot be had is a failure, not an empty result.
        CHttpFile list;
        if (!Fetch(m_strRemoteFile, list, "Error obtaining the result list " + m_strRemoteFile)) {
            if (IsStopped()) Fail("Request cancelled");
            return 0;
        }
        CHttpDataReader reader;
        reader.SetFile(&list);
        m_parser.SetSource(&reader);
        m_parser.Clear();
        m_parser.Parse();
        m_parser.SetSource(nullptr);
        list.Close();
        m_pPDBLoader->SetProcessListener(m_pListener);
        bool ok = !IsStopped() && LoadStructures() && !IsStopped() && LoadAlignments();
        if (!ok || IsStopped()) {
            DeleteResults();
            if (IsStopped()) Fail("Request cancelled");
        }
    } catch (...) {
        if (m_pPDBLoader) m_pPDBLoader->SetSource(nullptr);
        DeleteResults();
        Fail("Error loading data");
    }
    return 0;
}

bool CLoadNetworkData::LoadStructures() {
    for (int i = 0; i < m_parser.CountStructures(); ++i) {
        if (IsStopped()) return false;
        CStructureDataEntity* entry = m_parser.GetStructure(i);
        CHttpFile response;
        std::string sizeLine;
        if (!OpenListedFile(entry ? entry->GetSourceFileName() : nullptr, "Error obtaining structure data", response,
                            &sizeLine))
            return false;
        CHttpDataReader reader;
        reader.SetFile(&response);
        // The size line drives the progress only (an unknown size leaves it without a base): memory
        // is not reserved for bytes a server merely promises.
        m_pPDBLoader->SetSizeHint(ParseSizeLine(sizeLine));
        m_pPDBLoader->SetSource(&reader);
        m_pPDBLoader->ClearMolecules();
        if (IsStopped()) {
            m_pPDBLoader->SetSource(nullptr);
            return false;
        }
        m_pPDBLoader->Process();
        m_pPDBLoader->SetSource(nullptr);
        CVector_CNode* loaded = m_pPDBLoader->GetMolecules();
        // A structure the reader could not finish (memory ran out) is named, never left out silently.
        if (m_pPDBLoader->GetProcessStatus() == STATUS_FAILED) {
            CLoadPDBData::DeleteMolecules(*loaded);
            return Fail(std::string("Error loading data: ") + entry->GetSourceFileName());
        }
        for (int j = 0; j < loaded->Size(); ++j) {
            auto* molecule = static_cast<CMolecule*>(loaded->Get(j));
            if (!molecule) continue;
            m_molecules.Add(molecule);
            if (IsEmpty(molecule->GetID()) && entry->GetID()) molecule->SetID(entry->GetID());
        }
        m_pPDBLoader->ClearMolecules();
    }
    return true;
}

bool CLoadNetworkData::LoadAlignments() {
    for (int i = 0; i < m_parser.CountAlignments(); ++i) {
        if (IsStopped()) return false;
        CAlignmentDataEntity* entry = m_parser.GetAlignment(i);
        CHttpFile response;
        std::string sizeLine;
        if (!OpenListedFile(entry ? entry->GetSourceFileName() : nullptr, "Error obtaining alignment data", response,
                            &sizeLine))
            return false;
        CHttpDataReader reader;
        reader.SetFile(&response);
        m_alignmentLoader.SetSource(&reader);
        m_alignmentLoader.Parse();
        m_alignmentLoader.SetSource(nullptr);
        std::unique_ptr<CAlignment> alignment = m_alignmentLoader.GetAlignment();
        if (IsStopped()) return false;
        if (!alignment) continue;
        const char* first = entry->GetFirstStructure();
        const char* second = entry->GetSecondStructure();
        BindAlignment(alignment, m_molecules, first ? first : "", second ? second : "", m_alignments);
    }
    return true;
}
