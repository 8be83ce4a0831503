// Read protocol, symbol placement and the format registry shared by the alignment readers.
#include "model/formats/AlignmentAbstractReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/DataSource.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentFormatTable.h"
#include "model/formats/AlignmentReadNotes.h"
#include "model/formats/AlignmentTextScan.h"

// Registry of shared readers, one made from each entry of AlignmentReaderEntries. It is null until
// InitStatic and again after DestroyStatic.
std::vector<CAlignmentAbstractReader*>* CAlignmentAbstractReader::m_vReaders = nullptr;

CAlignmentAbstractReader::CAlignmentAbstractReader() : m_delimiters(" \n\t\r\f") {}

CAlignmentAbstractReader::~CAlignmentAbstractReader() = default;

// A size below 1 is raised to 1, so SetSize(0) or SetSize(-3) stores 1 and m_iSize is at least 1
// after any call.
void CAlignmentAbstractReader::SetSize(int n) { m_iSize = n < 1 ? 1 : n; }

void CAlignmentAbstractReader::SetSource(CDataSource* source) { m_pSource = source; }

void CAlignmentAbstractReader::SetData(CAlignmentStore* store) { m_pStore = store; }

void CAlignmentAbstractReader::Read() {
    // All per-read state is reset before parsing. Without this, an earlier read's stop, error,
    // line count, high-byte flag or notes would carry into this one.
    m_bStop.store(false);
    m_strError.clear();
    m_eError = EError::NONE;
    m_iLine = 0;
    m_bHighBytes = false;
    m_pNotes.reset();
    // Rows the store held before this read are skipped by NoteRowEnds; only the rows from firstRow
    // on are this read's.
    const int firstRow = m_pStore ? m_pStore->GetRowsNum() : 0;
    // A parse succeeds only when InternalRead returned nonzero and no Fail recorded a reason, so a
    // format that returns 1 after calling Fail still fails.
    const bool read = InternalRead() && m_strError.empty();
    // Row ends are noted only after an unstopped success, and before the notes are moved out
    // below, so they land in this read's notes.
    if (read && m_pStore && !IsStopped()) NoteRowEnds(firstRow);
    // A source whose reading failed ended its lines early: what the format made of them is not the
    // file's alignment, and a failure at the first line is no empty file.
    const std::string readError = m_pSource && m_pStore ? m_pSource->GetReadError() : std::string();
    // Input without a single line has none a message could name, and holds no alignment whatever
    // the format would make of it: every format says so in the same words.
    const bool empty = m_pSource && m_pStore && m_iLine == 0 && !IsStopped();
    // Moving the notes out leaves m_pNotes null for the next read. On failure they are dropped
    // along with this local.
    std::shared_ptr<CAlignmentReadNotes> notes = std::move(m_pNotes);
    // Success needs a parse without error, at least one line read (when both source and store are
    // set), and no read error from the source.
    if (read && !empty && readError.empty()) {
        if (m_pStore) m_pStore->SetReadNotes(std::move(notes));
        CreateAlignmentElements();
        return;
    }
    // On failure or stop the store is emptied completely, including rows it held before this read.
    if (m_pStore) {
        m_pStore->Clear();
        m_pStore->SetReadNotes(nullptr);
    }
    // A stop outranks every error: its text is cleared and m_eError stays NONE from the reset. A
    // read error is tested before empty input, so a source that failed at its first line gives
    // READ_FAILED, not EMPTY_INPUT.
    if (IsStopped()) {
        m_strError.clear();
    } else if (!readError.empty()) {
        m_eError = EError::READ_FAILED;
        m_strError = "read error: " + readError;
    } else if (empty) {
        m_eError = EError::EMPTY_INPUT;
        m_strError = "the file is empty";
    } else {
        m_eError = EError::NOT_IN_FORMAT;
        // The generic text stands only when the format recorded no reason of its own. It still
        // goes through Fail and carries the current line number.
        if (m_strError.empty()) Fail("not in " + GetNameString() + " format");
    }
}

CAlignmentReadNotes& CAlignmentAbstractReader::Notes() {
    // Made on first use only, so a read that noted nothing hands the store a null notes pointer.
    if (!m_pNotes) m_pNotes = std::make_shared<CAlignmentReadNotes>();
    return *m_pNotes;
}

void CAlignmentAbstractReader::NoteSkippedLine(const std::string& line, size_t from) {
    // Nothing is counted when the line holds only blanks and tabs from from on; a from at or past
    // the end counts nothing.
    if (line.find_first_not_of(" \t", from) != std::string::npos) ++Notes().m_skippedLines;
}

void CAlignmentAbstractReader::NoteDescription(const std::string& line, size_t from) {
    if (line.find_first_not_of(" \t", from) != std::string::npos) ++Notes().m_descriptions;
}

void CAlignmentAbstractReader::NoteRowEnds(int firstRow) {
    const int columns = m_pStore->GetColsNum();
    // One char per column is enough for any row, since each row's length is clipped to the column
    // count below.
    std::vector<char> cells(static_cast<size_t>(columns));
    int shortRows = 0, otherGaps = 0;
    // std::max keeps a negative firstRow from indexing before the first row.
    for (int r = std::max(firstRow, 0); r < m_pStore->GetRowsNum(); ++r) {
        const int length = std::min(m_pStore->GetRowLength(r), columns);
        // A row is short when it ends before the widest column. Only its held cells are then
        // scanned for the gaps written '.' or '~'.
        if (length < columns) ++shortRows;
        m_pStore->GetCellCharacters(0, r, cells.data(), length);
        otherGaps += static_cast<int>(std::count_if(cells.begin(), cells.begin() + length,
                                                    [](char c) { return c == '.' || c == '~'; }));
    }
    // Notes are touched only for counts above zero, so a read without short rows or such gaps
    // creates no notes object.
    if (shortRows > 0) Notes().m_shortRows = shortRows;
    if (otherGaps > 0) Notes().m_otherGaps = otherGaps;
}

void CAlignmentAbstractReader::NoteLineText(const char* what, const std::string& line, size_t from, size_t to) {
    // Clamping lets the default npos mean the line's end. The first character that is neither
    // blank nor tab adds one entry, and the scan stops there.
    to = std::min(to, line.size());
    for (size_t p = from; p < to; ++p)
        if (line[p] != ' ' && line[p] != '\t') {
            Notes().AddLineText(what);
            return;
        }
}

void CAlignmentAbstractReader::NoteTextAfterEnd(const char* endMark) {
    // The notes are created only when text follows the end mark.
    if (!HasTextAfterEnd()) return;
    Notes().m_textAfterEnd = true;
    Notes().m_endMark = endMark;
}

bool CAlignmentAbstractReader::HasTextAfterEnd() {
    // A line is looked at up to this length only; a DOS end-of-file mark is no text.
    constexpr size_t kLooked = 4096;
    std::string line;
    // Raw reads of at most kLooked characters, with neither the control screen nor line counting.
    // The loop stops at the first line with text, leaving the rest unread. Form feed and 0x1A
    // count as blank.
    while (m_pSource->ReadLine(line, kLooked) != 0)
        if (line.find_first_not_of(" \t\f\x1A") != std::string::npos) return true;
    return false;
}

int CAlignmentAbstractReader::Fail(const std::string& reason) {
    if (m_strError.empty()) m_strError = "line " + std::to_string(m_iLine) + ": " + reason;
    return 0;
}

bool CAlignmentAbstractReader::CheckHighBytes(const char* begin, const char* end) {
    // FindHighByte returns end when the range has no such byte. Otherwise the first one is named
    // in hex; a byte 0xC3 gives "byte 0xC3 is no residue symbol".
    const char* high = AlignmentText::FindHighByte(begin, end);
    if (high == end) return true;
    char reason[64];
    std::snprintf(reason, sizeof reason, "byte 0x%02X is no residue symbol", static_cast<unsigned char>(*high));
    Fail(reason);
    return false;
}

void CAlignmentAbstractReader::Stop() { m_bStop.store(true); }

std::string CAlignmentAbstractReader::GetNameString() {
    char buffer[64] = {};
    // One byte less than the buffer is passed, so the zero-initialised last byte always terminates
    // the string even when the name fills the limit.
    GetName(buffer, sizeof(buffer) - 1);
    return buffer;
}

int CAlignmentAbstractReader::InternalRead() { return 1; }

// The gap characters of the base reader. InitKinds builds its table from this answer once per
// reader object, so the table is not rebuilt on later Reads.
bool CAlignmentAbstractReader::IsGapSymbol(char c) { return c == '~' || c == '.' || c == '-'; }

void CAlignmentAbstractReader::AddSymbolToSequenceLine(int c) {
    // Only the low byte is kept, so 0xC3 and a sign-extended -61 give the same character.
    const char ch = static_cast<char>(c & 0xFF);
    m_pStore->AddCharacter(ch, IsGapSymbol(ch) ? CAlignmentStore::KIND_GAP : CAlignmentStore::KIND_ALIGNED);
}

void CAlignmentAbstractReader::SetSymbolToSequenceLine(int column, int row, int c) {
    const char ch = static_cast<char>(c & 0xFF);
    m_pStore->SetCharacter(column, row, ch,
                           IsGapSymbol(ch) ? CAlignmentStore::KIND_GAP : CAlignmentStore::KIND_ALIGNED);
}

void CAlignmentAbstractReader::BeginNewSequenceLine() { m_pStore->BeginNewSymbolLine(); }

int CAlignmentAbstractReader::StartsWith(const char* text, const char* prefix) {
    if (!text || !prefix) return 0;
    const size_t n = std::strlen(prefix);
    // An empty prefix has length 0 and matches every text.
    return std::strncmp(text, prefix, n) == 0 ? 1 : 0;
}

char* CAlignmentAbstractReader::StripWhiteSpace(char* text) {
    if (!text) return nullptr;
    size_t length = std::strlen(text);
    size_t first = 0;
    while (first < length && text[first] == ' ') ++first;
    while (length > first && text[length - 1] == ' ') --length;
    // memmove because the trimmed text moves left within its own buffer. Only code 32 is trimmed,
    // tabs are not: "  ab " becomes "ab".
    std::memmove(text, text + first, length - first);
    text[length - first] = '\0';
    return text;
}

void CAlignmentAbstractReader::OnProgress(const char*, const char*) {}

void CAlignmentAbstractReader::CreateAlignmentElements() {
    if (m_pStore) m_pStore->Update();
}

bool CAlignmentAbstractReader::IsDelimiter(char c, const char* set) {
    // '\0' is excluded because strchr would find the set's own terminator.
    return set && c != '\0' && std::strchr(set, c) != nullptr;
}

// Walks past the current word to the next delimiter, and with skip also past the run of
// delimiters. It returns null on reaching the string's end: "ab  cd" with skip gives "cd", while
// "ab" gives null.
char* CAlignmentAbstractReader::GetNextPosition(char* text, const char* set, bool skip) {
    if (!text || !set) return nullptr;
    while (*text && !IsDelimiter(*text, set)) ++text;
    if (skip)
        while (*text && IsDelimiter(*text, set)) ++text;
    return *text ? text : nullptr;
}

char* CAlignmentAbstractReader::GetNextPosition(char* text, char c) {
    if (!text) return nullptr;
    // Returns the position after the run of c that starts at its first occurrence: "a,,b" with ','
    // gives "b". When the run ends the string, it returns the terminator, not null.
    char* at = std::strchr(text, c);
    if (!at || c == '\0') return nullptr;
    while (*at == c) ++at;
    return at;
}

int CAlignmentAbstractReader::BeginRead(int noStoreResult) {
    // Qualified call to the base version, so it never re-enters the format's own InternalRead.
    CAlignmentAbstractReader::InternalRead();
    if (!m_pStore) return noStoreResult;
    if (!m_pSource) return 0;
    return -1;
}

bool CAlignmentAbstractReader::AppendSymbols(const char* begin, const char* end) {
    // With no row yet, row is -1 and characters are added one by one. Otherwise they are placed at
    // the end of the last row.
    const int row = m_pStore->GetRowsNum() - 1;
    if (row < 0) return AppendSymbolsOneByOne(begin, end);
    return SetSymbols(m_pStore->GetRowLength(row), row, begin, end);
}

bool CAlignmentAbstractReader::AppendSymbolsOneByOne(const char* begin, const char* end) {
    if (!CheckSymbols(begin, end)) return false;
    for (const char* p = begin; p < end; ++p) {
        if (IsStopped()) return false;
        AddSymbolToSequenceLine(static_cast<unsigned char>(*p));
    }
    return true;
}

void CAlignmentAbstractReader::InitKinds() {
    // The table is built once per reader object.
    if (!m_kindOf.empty()) return;
    m_kindOf.resize(256);
    m_defaultKinds = true;
    for (int c = 0; c < 256; ++c) {
        const int kind = IsGapSymbol(static_cast<char>(c)) ? CAlignmentStore::KIND_GAP : CAlignmentStore::KIND_ALIGNED;
        m_kindOf[static_cast<size_t>(c)] = kind;
        // m_defaultKinds stays true only if, for all 256 characters, the kind bits combined with
        // the character equal the store's default word. Only then can whole runs of characters be
        // handed over as they are.
        if ((kind | c) != CAlignmentStore::GetDefaultSymbol(static_cast<unsigned char>(c))) m_defaultKinds = false;
    }
}

const int* CAlignmentAbstractReader::WordsOf(const char* begin, const char* end) {
    InitKinds();
    // m_words is reused, so the returned pointer holds only until the next WordsOf call.
    m_words.resize(static_cast<size_t>(end - begin));
    int* word = m_words.data();
    for (const char* p = begin; p < end; ++p, ++word) {
        const unsigned char c = static_cast<unsigned char>(*p);
        *word = m_kindOf[c] | c;
    }
    return m_words.data();
}

bool CAlignmentAbstractReader::SetSymbols(int column, int row, const char* begin, const char* end) {
    // The stop is checked before the empty-range shortcut. An empty range succeeds without the
    // symbol check or any store call.
    if (IsStopped()) return false;
    if (begin >= end) return true;
    if (!CheckSymbols(begin, end)) return false;
    InitKinds();
    // A reader whose gap characters are the store's own hands over the characters as they are.
    if (m_defaultKinds)
        m_pStore->SetCharacters(column, row, begin, static_cast<int>(end - begin));
    else
        m_pStore->SetSymbols(column, row, WordsOf(begin, end), static_cast<int>(end - begin));
    return true;
}

bool CAlignmentAbstractReader::AddSymbolsToSequenceLine(const char* begin, const char* end) {
    if (IsStopped()) return false;
    if (begin >= end) return true;
    if (!CheckSymbols(begin, end)) return false;
    InitKinds();
    if (m_defaultKinds)
        m_pStore->AddCharacters(begin, static_cast<int>(end - begin));
    else
        m_pStore->AddSymbols(WordsOf(begin, end), static_cast<int>(end - begin));
    return true;
}

int CAlignmentAbstractReader::SetBlockSymbols(int column, int firstRow, const std::vector<std::string>& texts) {
    // An empty list places nothing and returns 0. All lengths are compared before any row is
    // written, so a mismatch leaves the store untouched. A later stop or refused symbol leaves the
    // earlier rows written.
    if (texts.empty()) return 0;
    const size_t length = texts.front().size();
    for (const std::string& text : texts)
        if (text.size() != length) return -1;
    for (size_t k = 0; k < texts.size(); ++k)
        if (!SetSymbols(column, firstRow + static_cast<int>(k), texts[k].data(), texts[k].data() + length)) return -1;
    return static_cast<int>(length);
}

void CAlignmentAbstractReader::CopyName(const char* name, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    std::strncpy(buffer, name, static_cast<size_t>(size));
}

bool CAlignmentAbstractReader::ReadLine(std::string& line) {
    // Once an error is recorded, no further line is read, so a format's read loop ends at the
    // first failure.
    if (!m_strError.empty()) return false;
    // As used here: 0 is the end of input, 2 a line over the limit, and 3 a line given up at a
    // byte the screen stopped at.
    const int got = m_pSource->ReadLine(line, MAX_LINE_LENGTH, m_screen);
    if (!got) return false;
    ++m_iLine;
    // A final 0x1A is no error. When it stood alone on its line, that line does not exist: the
    // count is undone and reading ends. Otherwise the line is returned without the mark.
    if (got == 3 && IsFinalEndOfFileMark(line)) {
        if (line.empty()) {
            --m_iLine;
            return false;
        }
    } else if (got == 3) {
        // A control character is no text (binary data, a damaged file): the file is refused.
        char reason[48];
        // The stopped-at byte is the line's last one; a NUL gives "control character 0x00".
        std::snprintf(reason, sizeof reason, "control character 0x%02X", static_cast<unsigned char>(line.back()));
        Fail(reason);
        return false;
    }
    if (got == 2) return FailLongLine();
    // Blanks and tabs at a line's end are layout, never cells; a line of blanks is an empty line.
    const char* end = line.data() + line.size();
    // StripLineEnd is called only when the line ends in a blank or tab.
    if (!line.empty() && (end[-1] == ' ' || end[-1] == '\t')) StripLineEnd(line);
    return true;
}

bool CAlignmentAbstractReader::IsFinalEndOfFileMark(std::string& line) {
    // Only a 0x1A that was the last byte shown to the screen can end the input.
    if (static_cast<unsigned char>(line.back()) != 0x1A || !m_screen.StopEndedPart()) return false;
    // The mark ends the input when at most one line end follows it. A file source left the rest of
    // the mark's line unread: it must be empty, the line end alone (or nothing). The other sources
    // have read the line to its end, and the mark was its last byte. Then no line may follow.
    std::string rest;
    if (m_pSource->LeavesRestOfStoppedLine()) {
        // What is left of the mark's line must be nothing, or an empty line (the line end alone).
        // Either way, a further line below means the mark is not final.
        const int got = m_pSource->ReadLine(rest, 1, m_screen);
        if (got != 0 && (got != 1 || !rest.empty())) return false;
    }
    if (m_pSource->ReadLine(rest, 1, m_screen)) return false;
    // The mark is removed only once it is known to end the input.
    line.pop_back();
    return true;
}

bool CAlignmentAbstractReader::FailLongLine() {
    Fail("line longer than " + std::to_string(MAX_LINE_LENGTH) + " characters");
    return false;
}

void CAlignmentAbstractReader::StripLineEnd(std::string& line) {
    size_t length = line.size();
    while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t')) --length;
    line.resize(length);
}

const char* CAlignmentAbstractReader::CControlScreen::FindStop(const char* p, const char* end) {
    // Tabs are layout; high bytes may stand in names (UTF-8), and once one was read, symbols are checked.
    for (p = AlignmentText::FindUnusual(p, end); p != end; p = AlignmentText::FindUnusual(p + 1, end)) {
        // Tabs pass, and bytes of 0x80 or above set the reader's m_bHighBytes through the
        // reference, which turns on CheckSymbols. Any other unusual byte stops the line.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\t') continue;
        if (c >= 0x80) {
            m_highBytes = true;
            continue;
        }
        m_stopEndedPart = p + 1 == end;
        return p;
    }
    return end;
}

// ---- registry

void CAlignmentAbstractReader::InitStatic() {
    // A repeated InitStatic keeps the existing registry and its readers.
    if (m_vReaders) return;
    m_vReaders = new std::vector<CAlignmentAbstractReader*>();
    // release hands each reader to the registry, and DestroyStatic deletes them.
    for (const SAlignmentReaderEntry& entry : AlignmentReaderEntries()) m_vReaders->push_back(entry.create().release());
}

void CAlignmentAbstractReader::DestroyStatic() {
    if (!m_vReaders) return;
    for (CAlignmentAbstractReader* reader : *m_vReaders) delete reader;
    delete m_vReaders;
    m_vReaders = nullptr;
}

CAlignmentAbstractReader* CAlignmentAbstractReader::GetAlignmentReader(const char* name) {
    if (!name || !m_vReaders) return nullptr;
    // Only the asked-for name is lower-cased; it is compared exactly with each reader's GetName.
    const std::string wanted = AlignmentText::Lower(name);
    for (CAlignmentAbstractReader* reader : *m_vReaders)
        if (reader->GetNameString() == wanted) return reader;
    return nullptr;
}

std::unique_ptr<CAlignmentAbstractReader> CAlignmentAbstractReader::CreateAlignmentReader(const char* name) {
    if (!name) return nullptr;
    const std::string wanted = AlignmentText::Lower(name);
    for (const SAlignmentReaderEntry& entry : AlignmentReaderEntries())
        if (wanted == entry.name) return entry.create();
    return nullptr;
}

std::vector<std::string> CAlignmentAbstractReader::GetFormatNames() {
    std::vector<std::string> names;
    for (const SAlignmentReaderEntry& entry : AlignmentReaderEntries()) names.push_back(entry.name);
    return names;
}

namespace AlignmentText {

void StripBlanks(std::string& text) {
    // Only code 32 is removed, and an all-blank text becomes empty: "  ab  " becomes "ab".
    size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(' '));
}

std::string Lower(const char* text) {
    std::string lower(text ? text : "");
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace AlignmentText
