// Write protocol, ID preparation and the format registry shared by the alignment writers.
#include "model/formats/AlignmentAbstractWriter.h"

#include <algorithm>
#include <unordered_set>

#include "basekit/DataDestination.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentFormatTable.h"

std::vector<CAlignmentAbstractWriter*>* CAlignmentAbstractWriter::m_vWriters = nullptr;

CAlignmentAbstractWriter::CAlignmentAbstractWriter() = default;

CAlignmentAbstractWriter::~CAlignmentAbstractWriter() = default;

void CAlignmentAbstractWriter::SetSize(int n) { m_iSize = n < 1 ? 1 : n; }

void CAlignmentAbstractWriter::SetDestination(CDataDestination* destination) { m_pDestination = destination; }

void CAlignmentAbstractWriter::SetAlignmentStore(CAlignmentStore* store) { m_pStore = store; }

int CAlignmentAbstractWriter::Extract() {
    const int result = InternalWrite();
    if (m_pDestination) m_pDestination->Close();
    return result;
}

void CAlignmentAbstractWriter::Stop() { m_bStop.store(true); }

bool CAlignmentAbstractWriter::IsAlignmentExtracted() { return !m_bStop.load(); }

int CAlignmentAbstractWriter::CalculateMaxChainIDLen() {
    if (!m_pStore) return 0;
    size_t longest = 0;
    for (int r = 0; r < m_pStore->GetRowsNum(); ++r) {
        const char* id = m_pStore->GetSequenceIDPointer(r);
        if (id) longest = std::max(longest, std::char_traits<char>::length(id));
    }
    return static_cast<int>(longest);
}

void CAlignmentAbstractWriter::BeginWrite(EIdRule rule) {
    m_bStop.store(false);
    m_rows = m_pStore->GetRowsNum();
    m_columns = m_pStore->GetColsNum();
    m_iSize = m_rows;
    m_ids.assign(static_cast<size_t>(m_rows), std::string());
    std::unordered_set<std::string> used;
    for (int r = 0; r < m_rows; ++r) {
        const char* stored = m_pStore->GetSequenceIDPointer(r);
        std::string id = stored ? stored : "";
        if (rule == ID_WORD) {
            // A blank-delimited format ends the ID at its first delimiter; the reader would do the same.
            const size_t start = id.find_first_not_of(" \t\r\n\f");
            id = start == std::string::npos ? std::string() : id.substr(start);
            const size_t end = id.find_first_of(" \t\r\n\f");
            if (end != std::string::npos) id.erase(end);
        }
        if (id.empty()) id = "seq" + std::to_string(r + 1);
        if (rule == ID_WORD) {
            // Rows are matched by name when read back, so two rows never share one.
            const std::string base = id;
            for (int n = r + 1; used.count(id); ++n) id = base + "_" + std::to_string(n);
            used.insert(id);
        }
        m_ids[static_cast<size_t>(r)] = std::move(id);
    }
    m_maxIdLength = 0;
    for (const std::string& id : m_ids) m_maxIdLength = std::max(m_maxIdLength, static_cast<int>(id.size()));
}

void CAlignmentAbstractWriter::AppendCells(std::string& line, int row, int first, int last) const {
    for (int c = first; c < last; ++c) {
        const int word = m_pStore->GetSymbol(c, row);
        const char ch = static_cast<char>(word & CAlignmentStore::CHARACTER_MASK);
        line += ((word & CAlignmentStore::KIND_MASK) == CAlignmentStore::KIND_GAP || ch == '\0') ? '-' : ch;
    }
}

void CAlignmentAbstractWriter::AppendFill(std::string& line, int row, char fill) const {
    const int length = static_cast<int>(m_ids[static_cast<size_t>(row)].size());
    if (m_maxIdLength > length) line.append(static_cast<size_t>(m_maxIdLength - length), fill);
}

void CAlignmentAbstractWriter::WriteLine(const std::string& line) { m_pDestination->WriteLine(line.c_str()); }

// ---- registry

void CAlignmentAbstractWriter::InitStatic() {
    if (m_vWriters) return;
    m_vWriters = new std::vector<CAlignmentAbstractWriter*>();
    for (const SAlignmentWriterEntry& entry : AlignmentWriterEntries()) m_vWriters->push_back(entry.create().release());
}

void CAlignmentAbstractWriter::DestroyStatic() {
    if (!m_vWriters) return;
    for (CAlignmentAbstractWriter* writer : *m_vWriters) delete writer;
    delete m_vWriters;
    m_vWriters = nullptr;
}

CAlignmentAbstractWriter* CAlignmentAbstractWriter::GetAlignmentWriter(const char* name) {
    if (!name || !m_vWriters) return nullptr;
    const std::string wanted = AlignmentText::Lower(name);
    for (CAlignmentAbstractWriter* writer : *m_vWriters)
        if (writer->GetName() && wanted == writer->GetName()) return writer;
    return nullptr;
}

std::unique_ptr<CAlignmentAbstractWriter> CAlignmentAbstractWriter::CreateAlignmentWriter(const char* name) {
    if (!name) return nullptr;
    const std::string wanted = AlignmentText::Lower(name);
    for (const SAlignmentWriterEntry& entry : AlignmentWriterEntries())
        if (wanted == entry.name) return entry.create();
    return nullptr;
}

std::vector<std::string> CAlignmentAbstractWriter::GetFormatNames() {
    std::vector<std::string> names;
    for (const SAlignmentWriterEntry& entry : AlignmentWriterEntries()) names.push_back(entry.name);
    return names;
}
