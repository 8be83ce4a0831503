// Splits a server's result list into the structures and the alignments it names.
#include "model/pdb/DataFileParser.h"

#include <cstring>

#include "model/DataSource.h"

const char* const CDataFileParser::STRUCTURE_ID = "STRUCTURE__";
const char* const CDataFileParser::ALIGNMENT_ID = "ALIGNMENT__";
const char* const CDataFileParser::STRUCTURE_END = "__STRUCTURE";
const char* const CDataFileParser::ALIGNMENT_END = "__ALIGNMENT";

namespace {

// The list's lines are read into a buffer of this size (at most 199 characters a line).
const int LINE_BUFFER = 200;

bool BeginsWith(const char* line, const char* marker) {
    return std::strncmp(line, marker, std::strlen(marker)) == 0;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

const char* SkipBlanksAndTabs(const char* p) {
    while (IsBlankOrTab(*p)) ++p;
    return p;
}

// A structure name at p: the text between double quotes when p opens one, otherwise the text up
// to the next blank. False when the closing quote or the blank is missing.
bool ReadName(const char*& p, std::string& name) {
    if (*p == '"') {
        const char* close = std::strchr(p + 1, '"');
        if (!close) return false;
        name.assign(p + 1, close);
        p = close + 1;
        return true;
    }
    const char* blank = std::strchr(p, ' ');
    if (!blank) return false;
    name.assign(p, blank);
    p = blank;
    return true;
}

// One chain character: the next one that is neither a blank nor a tab.
bool ReadChain(const char*& p, std::string& chain) {
    p = SkipBlanksAndTabs(p);
    if (!*p) return false;
    chain.assign(1, *p);
    ++p;
    return true;
}

}  // namespace

void TrimString(char* text) {
    if (!text) return;
    const char* start = text;
    while (IsBlankOrTab(*start)) ++start;
    size_t n = std::strlen(start);
    while (n > 0 && start[n - 1] == ' ') --n;
    std::memmove(text, start, n);
    text[n] = '\0';
}

void TrimString(std::string& text) {
    size_t start = 0;
    while (start < text.size() && IsBlankOrTab(text[start])) ++start;
    size_t end = text.size();
    while (end > start && text[end - 1] == ' ') --end;
    text = text.substr(start, end - start);
}

CStructureDataEntity* CDataFileParser::GetStructure(int index) const {
    if (index < 0 || index >= CountStructures()) return nullptr;
    return m_structures[static_cast<size_t>(index)].get();
}

CAlignmentDataEntity* CDataFileParser::GetAlignment(int index) const {
    if (index < 0 || index >= CountAlignments()) return nullptr;
    return m_alignments[static_cast<size_t>(index)].get();
}

void CDataFileParser::Clear() {
    m_structures.clear();
    m_alignments.clear();
}

void CDataFileParser::Parse() {
    m_stop.store(false);
    if (!m_source) return;
    char line[LINE_BUFFER];
    while (m_source->ReadLine(line, LINE_BUFFER)) {
        if (m_stop.load()) {
            Clear();
            return;
        }
        if (BeginsWith(line, STRUCTURE_ID))
            ReadStructures();
        else if (BeginsWith(line, ALIGNMENT_ID))
            ReadAlignments();
    }
    // A stop during the last section is seen here.
    if (m_stop.load()) Clear();
}

void CDataFileParser::ReadStructures() {
    char line[LINE_BUFFER];
    while (m_source->ReadLine(line, LINE_BUFFER) && !BeginsWith(line, STRUCTURE_END)) {
        if (auto entity = ParseStructureLine(line)) m_structures.push_back(std::move(entity));
    }
}

void CDataFileParser::ReadAlignments() {
    char line[LINE_BUFFER];
    while (m_source->ReadLine(line, LINE_BUFFER) && !BeginsWith(line, ALIGNMENT_END)) {
        if (auto entity = ParseAlignmentLine(line)) m_alignments.push_back(std::move(entity));
    }
}

std::unique_ptr<CStructureDataEntity> CDataFileParser::ParseStructureLine(const char* text) {
    std::string line(text ? text : "");
    TrimString(line);
    size_t blank = line.find(' ');
    if (blank == std::string::npos) return nullptr;  // the list's writer never omits the ID
    std::string file = line.substr(0, blank);
    std::string id = line.substr(blank);
    TrimString(id);
    if (!id.empty() && id[0] == '"') id = id.size() >= 2 ? id.substr(1, id.size() - 2) : std::string();
    return std::make_unique<CStructureDataEntity>(file.c_str(), id.c_str());
}

std::unique_ptr<CAlignmentDataEntity> CDataFileParser::ParseAlignmentLine(const char* text) {
    std::string line(text ? text : "");
    TrimString(line);
    const char* p = line.c_str();
    std::string first, chain1, second, chain2;
    if (!ReadName(p, first) || !ReadChain(p, chain1)) return nullptr;
    p = SkipBlanksAndTabs(p);
    if (!ReadName(p, second) || !ReadChain(p, chain2)) return nullptr;
    p = SkipBlanksAndTabs(p);
    const char* end = p;
    while (*end && !IsBlankOrTab(*end)) ++end;
    if (end == p) return nullptr;
    std::string file(p, end);
    return std::make_unique<CAlignmentDataEntity>(file.c_str(), first.c_str(), second.c_str(), chain1.c_str(),
                                                  chain2.c_str());
}
