// Loads the two structures, reads each alignment file and binds it to the chains of the structures.
#include "app/load/LoadLocalData.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <cstring>

#include "app/load/AlignmentBinding.h"
#include "app/io/FileDataReader.h"
#include "app/load/LoadPDBData.h"
#include "model/Molecule.h"
#include "model/align/Alignment.h"

namespace {
const int STRUCTURE_COUNT = 2;

bool IsEmpty(const char* text) { return !text || !*text; }

// Start of a deposition date "dd-MMM-yy" in line, or npos.
size_t FindDate(const std::string& line) {
    for (size_t i = 0; i + 9 <= line.size(); ++i) {
        const char* d = line.c_str() + i;
        if (std::isdigit(static_cast<unsigned char>(d[0])) && std::isdigit(static_cast<unsigned char>(d[1])) &&
            d[2] == '-' && std::isalpha(static_cast<unsigned char>(d[3])) &&
            std::isalpha(static_cast<unsigned char>(d[4])) && std::isalpha(static_cast<unsigned char>(d[5])) &&
            d[6] == '-' && std::isdigit(static_cast<unsigned char>(d[7])) &&
            std::isdigit(static_cast<unsigned char>(d[8])))
            return i;
    }
    return std::string::npos;
}

// The word after the first blank that follows position dash, or empty.
std::string WordAfterBlank(const std::string& line, size_t dash) {
    size_t blank = line.find(' ', dash);
    if (blank == std::string::npos) return std::string();
    size_t start = line.find_first_not_of(' ', blank);
    if (start == std::string::npos) return std::string();
    size_t end = line.find(' ', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

CLoadLocalData::CLoadLocalData() = default;

CLoadLocalData::~CLoadLocalData() = default;

void CLoadLocalData::AddStructure(const char* path, const char* chain) {
    if (!path || !chain) return;
    m_structures.push_back(std::make_unique<CStructureDataEntity>(path, chain));
}

void CLoadLocalData::AddOriginalFile(const char* path) {
    if (path) m_originalFiles.push_back(path);
}

void CLoadLocalData::AddAlignmentFile(const char* path) {
    if (path) m_alignmentFiles.push_back(path);
}

void CLoadLocalData::Stop() {
    CProcessControl::Stop();
    if (m_pPDBLoader) m_pPDBLoader->Stop();
}

void CLoadLocalData::ResetStop() {
    CProcessControl::ResetStop();
    if (m_pPDBLoader) m_pPDBLoader->ResetStop();
}

void CLoadLocalData::Clear() {
    if (m_pPDBLoader) m_pPDBLoader->ClearMolecules();
    m_molecules.SetSize(0);
    m_alignments.SetSize(0);
    m_structures.clear();
    m_alignmentFiles.clear();
    m_originalFiles.clear();
}

std::string CLoadLocalData::ReadStructureID(const char* path) {
    if (!path) return std::string();
    CFileDataReader reader;
    std::string line;
    if (reader.Open(path)) {
        while (reader.ReadLine(line) && line.empty()) {
        }
    }
    if (line.find("HEADER") != std::string::npos) {
        // The identifier follows the deposition date. The date is looked for first, since a
        // classification may hold a '-' of its own ("DNA-BINDING PROTEIN"); a line without a date
        // takes the word after the first '-'.
        size_t date = FindDate(line);
        size_t dash = date != std::string::npos ? date : line.find('-');
        if (dash != std::string::npos) {
            std::string word = WordAfterBlank(line, dash);
            if (!word.empty()) return word;
        }
    }
    return path;
}

void CLoadLocalData::ReadStructureID(char* out, int size, const char* path) {
    if (!path || !out || size <= 0) return;
    std::string id = ReadStructureID(path);
    size_t n = id.size() < static_cast<size_t>(size - 1) ? id.size() : static_cast<size_t>(size - 1);
    std::memcpy(out, id.data(), n);
    out[n] = '\0';
}

void CLoadLocalData::Fail(const std::string& text) {
    SetProcessStatus(STATUS_FAILED);
    SetErrorMsg(text);
}

void CLoadLocalData::DeleteResults() {
    for (int i = 0; i < m_alignments.Size(); ++i) delete m_alignments.Get(i);
    m_alignments.SetSize(0);
    CLoadPDBData::DeleteMolecules(m_molecules);
}

int CLoadLocalData::Process() {
    SetProcessStatus(STATUS_OK);
    SetErrorMsg(nullptr);
    if (m_alignmentFiles.empty()) {
        Fail("Alignment file name is not specified");
        return 0;
    }
    if (m_structures.empty()) {
        Fail("Structures file names is not specified");
        return 0;
    }
    m_alignments.SetSize(0);
    m_molecules.SetSize(0);
    if (!m_pPDBLoader) {
        Fail("Error loading data");
        return 0;
    }
    m_pPDBLoader->SetProcessListener(m_pListener);
    if (m_structures.size() != STRUCTURE_COUNT) {
        Fail("Unsupported number of structures. Number must be equal 2.");
        return 0;
    }
    try {
        LoadStructures();
        if (!IsStopped() && GetProcessStatus() != STATUS_FAILED) LoadAlignments();
    } catch (...) {
        if (m_pPDBLoader) m_pPDBLoader->SetSource(nullptr);
        Fail("Error loading data");
    }
    if (IsStopped() || GetProcessStatus() == STATUS_FAILED) DeleteResults();
    // A cancelled load is a failure of its own, never a load that ended well with nothing in it.
    if (IsStopped()) Fail("Loading cancelled");
    return 0;
}

void CLoadLocalData::LoadStructures() {
    for (int i = 0; i < STRUCTURE_COUNT && !IsStopped(); ++i) {
        auto* entry = dynamic_cast<CStructureDataEntity*>(m_structures[i].get());
        const char* path = entry ? entry->GetSourceFileName() : nullptr;
        if (IsEmpty(path)) {
            Fail("Error obtaining structure data");
            return;
        }
        // A result file that is missing (the alignment program failed) is named, not read as empty.
        CFileDataReader reader;
        if (!reader.Open(path)) {
            Fail(CannotOpenFileMessage(path, reader.GetErrorText()));
            return;
        }
        std::error_code error;
        auto bytes = std::filesystem::file_size(path, error);
        m_pPDBLoader->SetSize(error ? 0 : static_cast<int>(std::min<std::uintmax_t>(bytes, INT_MAX)));
        m_pPDBLoader->SetSource(&reader);
        if (!IsStopped()) m_pPDBLoader->Process();
        m_pPDBLoader->SetSource(nullptr);
        CVector_CNode* loaded = m_pPDBLoader->GetMolecules();
        if (IsStopped()) {
            // Molecules the reader finished before it noticed the stop are ours to delete.
            CLoadPDBData::DeleteMolecules(*loaded);
            return;
        }
        // A structure whose reading failed part way is cut short: it is named with the reason.
        if (!reader.GetReadError().empty()) {
            CLoadPDBData::DeleteMolecules(*loaded);
            Fail(CannotReadFileMessage(path, reader.GetReadError()));
            return;
        }
        // A structure the reader could not finish (memory ran out) is named, never left out silently.
        if (m_pPDBLoader->GetProcessStatus() == STATUS_FAILED) {
            CLoadPDBData::DeleteMolecules(*loaded);
            Fail(std::string("Error loading data: ") + path);
            return;
        }
        // A molecule without identifier takes the one its original file gives itself: the same
        // identifier the alignments are matched with below (the file's path when it names none).
        const char* original = i < static_cast<int>(m_originalFiles.size()) ? m_originalFiles[i].c_str() : path;
        const std::string id = ReadStructureID(original);
        for (int j = 0; j < loaded->Size(); ++j) {
            auto* molecule = static_cast<CMolecule*>(loaded->Get(j));
            if (!molecule) continue;
            m_molecules.Add(molecule);
            if (IsEmpty(molecule->GetID())) molecule->SetID(id.c_str());
        }
        m_pPDBLoader->ClearMolecules();
    }
}

void CLoadLocalData::LoadAlignments() {
    // The identifiers the two structures give themselves, from the files they were first read from.
    std::string id1 = ReadStructureID(m_originalFiles.size() > 0 ? m_originalFiles[0].c_str() : nullptr);
    std::string id2 = ReadStructureID(m_originalFiles.size() > 1 ? m_originalFiles[1].c_str() : nullptr);
    for (const std::string& name : m_alignmentFiles) {
        if (IsStopped()) return;
        CFileDataReader reader;
        if (!reader.Open(name.c_str())) {
            Fail(CannotOpenFileMessage(name, reader.GetErrorText()));
            return;
        }
        m_alignmentLoader.SetSource(&reader);
        if (IsStopped()) return;
        m_alignmentLoader.Parse();
        m_alignmentLoader.SetSource(nullptr);
        std::unique_ptr<CAlignment> alignment = m_alignmentLoader.GetAlignment();
        if (IsStopped()) return;
        if (!reader.GetReadError().empty()) {
            Fail(CannotReadFileMessage(name, reader.GetReadError()));
            return;
        }
        if (!alignment) return;
        BindAlignment(alignment, m_molecules, id1, id2, m_alignments);
    }
}
