// The base of every alignment file reader: the read protocol, cancellation, line-cutting helpers,
// the calls that put symbols into the store, and the registry that maps a format name to a reader.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "model/DataSource.h"

class CAlignmentReadNotes;
class CAlignmentStore;

class CAlignmentAbstractReader {
public:
    CAlignmentAbstractReader();
    virtual ~CAlignmentAbstractReader();
    CAlignmentAbstractReader(const CAlignmentAbstractReader&) = delete;
    CAlignmentAbstractReader& operator=(const CAlignmentAbstractReader&) = delete;

    // Copies the format's lower-case name into buffer as strncpy does with size as the limit.
    virtual void GetName(char* buffer, int size) = 0;
    virtual void SetSize(int n);
    virtual void SetSource(CDataSource* source);
    virtual void SetData(CAlignmentStore* store);
    // Clears the stop flag and parses the whole source. On success the store is updated and given
    // the notes of what the reader skipped (none when it skipped nothing); on failure or stop it is
    // emptied (rows it held before included), without notes, and, on failure, GetErrorText says why.
    virtual void Read();
    // What made the last Read fail: nothing (a success or a stop), a source that gave no line at all,
    // a source whose reading failed (the lines read before it are no whole alignment), or text that
    // is not in the format.
    enum class EError { NONE, EMPTY_INPUT, READ_FAILED, NOT_IN_FORMAT };
    EError GetErrorKind() const { return m_eError; }
    // Why the last Read failed: with the line where it did ("line 12: control character 0x00"),
    // "the file is empty" for EMPTY_INPUT, "read error: " and the system's reason for READ_FAILED;
    // empty after a success or a stop.
    const std::string& GetErrorText() const { return m_strError; }

    // Longest line read; a longer one is refused (only a part of it is ever held).
    static constexpr size_t MAX_LINE_LENGTH = size_t(1) << 28;
    // May be called from another thread while Read runs.
    virtual void Stop();

    // The format name as a string (a convenience over GetName).
    std::string GetNameString();

    // ---- registry: one shared reader per format
    static void InitStatic();
    static void DestroyStatic();
    // The registered reader whose name equals the lower-cased name; null when none (or no registry).
    static CAlignmentAbstractReader* GetAlignmentReader(const char* name);
    // A new reader of the named format (lower-cased), owned by the caller; null when unknown. Each
    // caller gets its own object, so reads on different threads never share one.
    static std::unique_ptr<CAlignmentAbstractReader> CreateAlignmentReader(const char* name);
    // The registered format names, in registration order.
    static std::vector<std::string> GetFormatNames();

    static std::vector<CAlignmentAbstractReader*>* m_vReaders;

protected:
    // The format's parse: 1 for success, 0 for failure. The base reads nothing and returns 1.
    virtual int InternalRead();
    virtual bool IsGapSymbol(char c);
    virtual void AddSymbolToSequenceLine(int c);
    virtual void SetSymbolToSequenceLine(int column, int row, int c);
    virtual void BeginNewSequenceLine();
    virtual int StartsWith(const char* text, const char* prefix);
    virtual char* StripWhiteSpace(char* text);
    virtual void OnProgress(const char* text, const char* line);

    void CreateAlignmentElements();
    static bool IsDelimiter(char c, const char* set);
    static char* GetNextPosition(char* text, const char* set, bool skip);
    static char* GetNextPosition(char* text, char c);

    // Common start of every format's parse: runs the base InternalRead, then returns -1 when a store
    // and a source are set (go on), noStoreResult without a store, 0 without a source.
    int BeginRead(int noStoreResult = 1);
    // The notes of this read, made on first use: what the format skipped that the rows do not hold.
    CAlignmentReadNotes& Notes();
    // Counts a line that was skipped, from position from on, although it holds text the rows do not:
    // when it is not blank there.
    void NoteSkippedLine(const std::string& line, size_t from = 0);
    // The same for a description line (from from on), which the notes count apart.
    void NoteDescription(const std::string& line, size_t from = 0);
    // Counts text beside the rows on a line read, of the kind what ("The text after '*'"), which no
    // writer gives back: when [from, to) of line is not blank.
    void NoteLineText(const char* what, const std::string& line, size_t from, size_t to = std::string::npos);
    // After the line that ends the alignment (marked by endMark): notes whether a line that is not
    // blank follows.
    void NoteTextAfterEnd(const char* endMark);
    // After the line that ends the alignment: whether a line that is not blank follows. Only the lines
    // up to it are read, without the checks of ReadLine: what follows the end is never parsed.
    bool HasTextAfterEnd();
    // Appends the characters [begin, end) to the current row; false when a stop came first.
    bool AppendSymbols(const char* begin, const char* end);
    bool AppendSymbolsOneByOne(const char* begin, const char* end);
    // Puts the characters [begin, end) into row from column on; false when a stop came first.
    bool SetSymbols(int column, int row, const char* begin, const char* end);
    // Appends the characters [begin, end) to the current row as AddSymbolToSequenceLine does one by
    // one, in a single store call; false when a stop came first.
    bool AddSymbolsToSequenceLine(const char* begin, const char* end);
    // Puts texts[k] into row firstRow + k from column on. Returns the common length of the texts, or
    // -1 when their lengths differ or a stop came first.
    int SetBlockSymbols(int column, int firstRow, const std::vector<std::string>& texts);
    // strncpy-like copy of a format name (the rest of a shorter buffer is zero-filled).
    static void CopyName(const char* name, char* buffer, int size);

    // The next line into line, without the blanks and tabs at its end; false at the end of input
    // and, with the error set, for a line that holds a control character (the line is given up at
    // it, never read further) or is longer than MAX_LINE_LENGTH. A DOS end-of-file mark (0x1A) with
    // nothing after it but at most one line end (LF, CR LF or CR) ends the input: it is no part of
    // the last line, or of any line when it stands alone on it; from every source alike.
    bool ReadLine(std::string& line);
    // Records reason as the read's error at the current line (the first error stays) and returns 0,
    // a parse's result for failure.
    int Fail(const std::string& reason);
    // True when [begin, end) are all symbols a cell can hold; otherwise fails the read. Symbols come
    // from the lines read: without a high byte in any of them there is none to look for.
    bool CheckSymbols(const char* begin, const char* end) { return !m_bHighBytes || CheckHighBytes(begin, end); }
    bool IsStopped() const { return m_bStop.load(std::memory_order_relaxed); }

    // The cell words of the characters [begin, end) in m_words, kinds as IsGapSymbol decides.
    const int* WordsOf(const char* begin, const char* end);

    // Blank, line feed, tab, carriage return, form feed.
    std::string m_delimiters;
    std::atomic<bool> m_bStop{false};
    int m_iSize = 0;
    long long m_iLine = 0;  // lines read so far: the number of the current line
    bool m_bHighBytes = false;  // a byte of 0x80 or above was read in this Read
    std::string m_strError;
    EError m_eError = EError::NONE;
    CDataSource* m_pSource = nullptr;
    CAlignmentStore* m_pStore = nullptr;

private:
    std::shared_ptr<CAlignmentReadNotes> m_pNotes;

    // Stops a line at a control character (a tab is layout) while the source reads it, and notes
    // high bytes for CheckSymbols.
    class CControlScreen : public CLineScreen {
    public:
        explicit CControlScreen(bool& highBytes) : m_highBytes(highBytes) {}
        const char* FindStop(const char* p, const char* end) override;
        // Whether the byte of the last stop was the last one shown to FindStop: a source that
        // screens whole lines drops what follows the stop, so only this says it ended the line.
        bool StopEndedPart() const { return m_stopEndedPart; }

    private:
        bool& m_highBytes;
        bool m_stopEndedPart = false;
    };

    bool CheckHighBytes(const char* begin, const char* end);
    // After a read that added rows [firstRow, the store's end): notes those shorter than the alignment
    // and the gap cells written '.' or '~', which writers do not all give back as they are.
    void NoteRowEnds(int firstRow);
    // For a line given up at a DOS end-of-file mark (0x1A): true when nothing but at most one line
    // end follows the mark, and the input then ends there; the line is left without the mark.
    bool IsFinalEndOfFileMark(std::string& line);
    bool FailLongLine();
    static void StripLineEnd(std::string& line);

    // Kind bits per character, filled from IsGapSymbol on first use, and whether they are the store's
    // default kinds; scratch words for bulk filling.
    void InitKinds();
    std::vector<int> m_kindOf;
    bool m_defaultKinds = false;
    std::vector<int> m_words;
    CControlScreen m_screen{m_bHighBytes};
};

// Helpers on std::string lines shared by the formats.
namespace AlignmentText {
// The five word delimiters of the readers.
inline bool IsDelimiter(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f'; }
// Removes blanks (code 32 only) at both ends.
void StripBlanks(std::string& text);
// Lower-cases A-Z only.
std::string Lower(const char* text);
}  // namespace AlignmentText
