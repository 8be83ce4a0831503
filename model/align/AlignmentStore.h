// An editable multiple sequence alignment: a grid of 32-bit cell words, one row per sequence with an
// ID, plus the editing, conformity, column-statistics and score operations that work on it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/align/LargePageAllocator.h"

class CChain;
class CResidue;
class CAbstractPrimaryColorScheme;
class CAbstractSecondaryColorScheme;
class CAlignmentEditSettings;
class CAlignmentCellPool;
class CAlignmentReadNotes;

// What a file was when it was read or written: its size and its modification and status-change times
// to the nanosecond, and for a file no larger than SFileState::FINGERPRINT_LIMIT a fingerprint of its
// bytes. A file that differs in any of them since is no longer what was noted of it: another program
// wrote it, or it is another file that took the inode of one deleted. The times miss a write of the
// same size within one tick of the clock they come from, and a write through a shared memory mapping;
// the fingerprint sees both. operator== compares what the file's status tells (size and times); the
// fingerprint is compared apart, as the bytes must be read for it.
struct SAlignmentFileStamp {
    int64_t size = -1;  // -1: not known, which no file matches
    int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    int64_t changedSeconds = 0, changedNanoseconds = 0;
    bool fingerprinted = false;
    uint64_t fingerprint = 0;
    bool operator==(const SAlignmentFileStamp& other) const {
        return size >= 0 && size == other.size && modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds && changedSeconds == other.changedSeconds &&
               changedNanoseconds == other.changedNanoseconds;
    }
    bool operator!=(const SAlignmentFileStamp& other) const { return !(*this == other); }
};

// The file an alignment was read from: its path (absolute) and its device and inode at the reading,
// by which a save knows that file under any of its names, and its stamp then. An empty path: none
// (typed text, a computed alignment).
struct SAlignmentSourceFile {
    std::string path;
    uint64_t device = 0;
    uint64_t inode = 0;
    SAlignmentFileStamp stamp;
};

// A file the alignment stands for: the file it was read from, or one a save of it wrote. What it holds
// beyond the rows is what a save over it may not give back.
struct SAlignmentKnownFile {
    SAlignmentSourceFile file;
    std::string format;  // the format it holds ("pfam"), empty when not known
    std::shared_ptr<const CAlignmentReadNotes> notes;  // what it holds beyond the rows; null: nothing
    bool written = false;  // a save wrote it; else it is the file read
};

// Cell word layout: bits 0-7 the character, 16-19 the mark state, 20-23 the kind.
class CAlignmentStore {
public:
    static constexpr int m_AMINOACID_COUNT = 20;

    static constexpr int CHARACTER_MASK = 0xFF;
    static constexpr int MARK_MASK = 0xF0000;
    static constexpr int KIND_MASK = 0xF00000;
    static constexpr int MARK_KIND_MASK = 0xFF0000;

    // Mark states (as given to SelectUnitArea) and their place in the word.
    static constexpr int MARK_STATE_NONE = 0;
    static constexpr int MARK_STATE_NORMAL = 1;
    static constexpr int MARK_STATE_SELECTED = 3;
    static constexpr int MARK_STATE_GAP = 4;
    static constexpr int MARK_SHIFT = 16;

    // Kinds.
    static constexpr int KIND_GAP = 0x100000;
    static constexpr int KIND_FACING_GAP = 0x200000;
    static constexpr int KIND_ALIGNED = 0x400000;
    static constexpr int KIND_FLANK = 0x500000;
    static constexpr int KIND_OTHER = 0x600000;

    // The gap every operation of the store writes, and the word read outside the grid.
    static constexpr int GAP_SYMBOL = 0x10002D;
    static constexpr int BARE_GAP_SYMBOL = 0x100000;
    // A gap cell whose mark state is "member of a gap selection".
    static constexpr int MARKED_GAP = 0x140000;

    CAlignmentStore();
    ~CAlignmentStore();
    CAlignmentStore(const CAlignmentStore&) = delete;
    CAlignmentStore& operator=(const CAlignmentStore&) = delete;

    // ---- grid access
    int GetRowsNum() const { return static_cast<int>(m_rows.size()); }
    int GetColsNum() const { return m_columnCount; }
    // Cuts the store to its first n rows (0 <= n <= rows; other values are ignored).
    void SetRowCount(int n);
    bool IsColAndRowValid(int column, int row) const;
    int GetSymbol(int column, int row) const;
    char GetCharacter(int column, int row, int* kind = nullptr) const;
    // Bulk form of GetCharacter for the cells [column, column + count) of a row: each cell's character,
    // gapCharacter for a gap cell and for a cell outside the store.
    void GetCharacters(int column, int row, char* text, int count, char gapCharacter) const;
    // The same with each gap cell's own character where it is a gap character ('-', '.' or '~', as
    // the file read gave it), and 0 for a gap cell without one and for a cell outside the store.
    void GetCellCharacters(int column, int row, char* text, int count) const;
    int GetSymbolType(int column, int row) const;
    static int GetSymbolType(int symbol) { return symbol & KIND_MASK; }
    bool IsElementSatisfyCondition(int column, int row, int mask, int value) const;
    // Copies of the first n rows' words over the full width; empty when n exceeds the row count or
    // the store has no columns.
    void FillResiduesArray(std::vector<std::vector<int>>& array, int n) const;
    // Number of cells a row has received (0 out of range).
    int GetRowLength(int row) const;

    // ---- filling (the readers' protocol)
    void BeginNewSymbolLine();
    void SetCurrentSequenceID(const char* id);
    void SetSequenceID(const char* id, int row);
    void AddSymbol(int symbol);
    void AddCharacter(char character, int kind);
    void SetSymbol(int column, int row, int symbol);
    void SetCharacter(int column, int row, char character, int kind);
    // Bulk forms of the two above for whole runs of cells: the same result as SetSymbol(column + i, row,
    // words[i]) and AddSymbol(words[i]) for i in [0, count), with the row grown once per call.
    void SetSymbols(int column, int row, const int* words, int count);
    void AddSymbols(const int* words, int count);
    // The same for characters, each cell getting its character's default word (see GetDefaultSymbol).
    void SetCharacters(int column, int row, const char* text, int count);
    void AddCharacters(const char* text, int count);
    // The word a character read from a file stands for: kind gap for '-', '.' and '~', else aligned.
    static int GetDefaultSymbol(unsigned char character) { return DefaultWord(character); }
    const char* GetSequenceIDPointer(int row) const;
    int GetSequenceIndex(const char* id) const;
    int GetStartPositionIndex() const { return m_startPositionIndex; }
    void SetStartPositionIndex(int n) {
        if (n >= 0) m_startPositionIndex = n;
    }

    // ---- whole store
    void Clear();
    void AssignFrom(const CAlignmentStore* other);
    void SetChain(CChain* chain) { m_pChain = chain; }
    CChain* GetChain() const { return m_pChain; }
    void SetProperies(CAlignmentEditSettings* settings) { m_pSettings = settings; }
    CAlignmentEditSettings* GetProperies() const { return m_pSettings; }
    bool GetGapInsertionMode() const;
    void SetName(const char* name) { m_name = name ? name : ""; }
    const char* GetName() const { return m_name.c_str(); }
    // The format the alignment was read in ("clustal"), empty when unknown: a save over its file keeps it.
    void SetFormat(const char* format) { m_format = format ? format : ""; }
    const char* GetFormat() const { return m_format.c_str(); }
    // A new source file is a new reading: the file read becomes the only known file (GetKnownFiles).
    void SetSourceFile(const SAlignmentSourceFile& file) {
        m_sourceFile = file;
        m_knownFiles.reset();
    }
    const SAlignmentSourceFile& GetSourceFile() const { return m_sourceFile; }
    // The files the alignment stands for, newest first: those saves of it wrote since it was read, then
    // the file read (its source file, format and notes) until a save replaced it. A save through a
    // rename makes a new file, which only this list knows. Copies of a store share the list.
    std::vector<SAlignmentKnownFile> GetKnownFiles() const;
    void SetKnownFiles(std::vector<SAlignmentKnownFile> files);
    // What the reader noted of the file beyond the rows (null: nothing). The notes never change once
    // made, so the copies of a store share them.
    void SetReadNotes(std::shared_ptr<const CAlignmentReadNotes> notes) { m_readNotes = std::move(notes); }
    const std::shared_ptr<const CAlignmentReadNotes>& GetReadNotes() const { return m_readNotes; }
    // Recomputes the column statistics and the consensus, then updates the primary colour scheme.
    void Update();
    void UpdateColorSchemes();
    void RecalculateCAlignment() {}

    // ---- colour-scheme slots (the schemes are not owned)
    void SetPrimaryColorScheme(CAbstractPrimaryColorScheme* scheme) { m_pPrimaryScheme = scheme; }
    CAbstractPrimaryColorScheme* GetPrimaryColorScheme() const { return m_pPrimaryScheme; }
    void AddSecondaryColorScheme(CAbstractSecondaryColorScheme* scheme);
    int RemoveSecondaryColorScheme(CAbstractSecondaryColorScheme* scheme);
    int RemoveAllSecondaryColorSchemes();
    int GetSecondaryColorSchemesCount() const { return static_cast<int>(m_secondarySchemes.size()); }
    CAbstractSecondaryColorScheme* GetSecondaryColorScheme(int index) const;

    // ---- selection and editing
    void SetGapOperationStart(int column, int row);
    void SetGapSelectionEnd(int column, int row);
    void SelectSubChainFromPointLastMousePoint();
    bool SelectUnitArea(int firstColumn, int firstRow, int lastColumn, int lastRow, int mode, int state,
                        bool gapsOnly);
    bool FindColumnBounds(int column, int row, int& first, int& last, int mask, int value, bool negate) const;
    void MoveSelectedSubChainToPosition(int column, int row);
    void StartDisplacement(int column, int row);
    void SetChainFragmentationPointEnd(int column, int row);
    void EndDisplacement(int column, int row);
    void RemoveSelectedGaps();
    void RemoveGappedColumns();
    int GetSelectedCount() const { return m_selectedCount; }
    int GetDisplacementDistance() const { return m_displacementDistance; }

    // ---- conformity with a chain
    int SetConformity(int row) {
        m_conformityRow = row;
        return 1;
    }
    int GetConformity(int& row) const {
        row = m_conformityRow;
        return 1;
    }
    int CheckConformity(int row, bool lenient);
    int CheckConformity(bool lenient) { return CheckConformity(m_conformityRow, lenient); }
    int GetCheckedRow() const { return m_checkedRow; }
    int GetConformityStart() const { return m_conformityStart; }
    int GetMatchedCount() const { return m_matchedCount; }
    int Alignment2ChainIndex(int column) const;
    int GetSymbolPropertyMask(int column, int row) const;
    void UpdateSymbolsProperties(int flag);

    // ---- column statistics
    float GetFreq(int column, char character) const;
    char GetClustal(int column) const;
    char GetMaxCharacter(int column) const { return GetClustal(column); }

    // ---- scores of row 0 against row 1
    float GetBlosum62Score() const;
    float GetPAM259Score() const;
    float GetHelixPropensityScore() const;
    float GetStrandPropensityScore() const;
    float GetTurnPropensityScore() const;
    float GetHydrophobicPropertyScore() const;
    float GetPolarPropertyScore() const;
    float GetSmallPropertyScore() const;
    float GetPositivePropertyScore() const;
    float GetNegativePropertyScore() const;
    float GetChargePropertyScore() const;
    float GetAromaticPropertyScore() const;
    float GetAliphaticPropertyScore() const;
    float GetTinyPropertyScore() const;
    float GetProlinePropertyScore() const;

protected:
    static char GetResidueCharacter(const CResidue* residue);
    float GetPropertyScore(const std::map<char, int>& property) const;

private:
    // A row is packed (one byte per cell, in pool segments) while every cell it received holds the
    // default word of its character and its residue indices follow the filling rule; rows read from
    // files stay packed. The first operation that needs anything else unpacks the row into words.
    struct SRow {
        std::vector<int> cells;          // unpacked: may be shorter than the column count (missing cells are gaps)
        std::vector<int> residueIndices; // unpacked: index of the chain residue held by each cell
        int length = 0;                  // cells the row has received
        std::optional<std::string> id;
        bool packed = true;
        std::vector<unsigned char*> segments; // packed: the characters of cells [0, length)
        // Packed: cells [0, sequentialEnd) are numbered indexBase + column, the others 0.
        int sequentialEnd = 0;
        int indexBase = 0;
    };

    // The word a packed cell stands for: its character, kind gap for '-', '.' and '~', else aligned.
    static int DefaultWord(unsigned char character);
    static unsigned char PackedByte(const SRow& row, int column);
    void Unpack(SRow& row);
    // Writes words over packed cells when the row can stay packed; false (nothing written) when not.
    // Cells come as words (int) or as characters (char) that get their default words.
    template <class Cell>
    bool PutPackedCells(SRow& row, int column, const Cell* cells, int count, int firstIndex, int indexStep);
    int ResidueIndexAt(const SRow& row, int column) const;

    static bool IsGapWord(int word) { return (word & KIND_MASK) == KIND_GAP; }
    SRow* EnsureRow(int row);
    void EnsureCells(SRow& row, int size);
    template <class Cell>
    void PutCells(SRow& row, int column, const Cell* cells, int count, int firstIndex, int indexStep);
    template <class Cell> void SetCells(int column, int row, const Cell* cells, int count);
    template <class Cell> void AddCells(const Cell* cells, int count);
    // Gives every row cells over the full width, so the editing operations can address any cell.
    void MaterializeRows();
    int WordAt(const SRow& row, int column) const;
    // GetCharacters, or with keepGaps GetCellCharacters.
    void CopyCharacters(int column, int row, char* text, int count, char gapCharacter, bool keepGaps) const;
    bool IsGapColumn(int column) const;
    int LastNonGapColumn() const;
    void SetMark(int column, int row, int state);
    template <class Term> float SumOverRowPair(Term term) const;
    void ComputeStatistics();

    CChain* m_pChain = nullptr;
    CAlignmentEditSettings* m_pSettings = nullptr;
    int m_conformityRow = -1;
    int m_checkedRow = -1;
    std::vector<SRow> m_rows;
    std::unique_ptr<CAlignmentCellPool> m_pool;
    int m_columnCount = 0;
    int m_conformityStart = -1;
    int m_matchedCount = 0;
    int m_splitPoint = -1;
    bool m_leftMoveLock = false;
    int m_gapStartColumn = -1, m_gapStartRow = -1;
    int m_gapEndColumn = -1, m_gapEndRow = -1;
    int m_displacementColumn = 0, m_displacementRow = 0, m_displacementDistance = 0;
    int m_selectedCount = 0;
    int m_startPositionIndex = 0;
    CAbstractPrimaryColorScheme* m_pPrimaryScheme = nullptr;
    std::vector<CAbstractSecondaryColorScheme*> m_secondarySchemes;
    std::string m_name;
    std::string m_format;
    SAlignmentSourceFile m_sourceFile;
    std::shared_ptr<const CAlignmentReadNotes> m_readNotes;
    // Null until the first save: then the file read alone.
    std::shared_ptr<const std::vector<SAlignmentKnownFile>> m_knownFiles;

    // Column statistics, one entry per distinct character of a column, and the consensus, kept in runs
    // of whole columns (one per counting thread, which also first touches its memory). Column c of a
    // run is its ends[c - firstColumn]-th column; its entries end at that index of chars/freqs and
    // start where the previous column's end (0 for the run's first). Empty until the first Update.
    struct SStatRun {
        int firstColumn = 0;
        std::vector<int, CLargePageAllocator<int>> ends;
        std::vector<char, CLargePageAllocator<char>> consensus;
        std::vector<unsigned char, CLargePageAllocator<unsigned char>> chars;
        std::vector<float, CLargePageAllocator<float>> freqs;
    };
    // The run holding a column; null without statistics for it.
    const SStatRun* StatRunOf(int column) const;
    // Whether the last Update covered the column.
    bool HasColumnStatistics(int column) const;
    // The distinct characters of a column in ascending order with their counts; returns their number.
    int CountColumn(int column, unsigned char* chars, uint32_t* counts) const;
    bool m_hasStatistics = false;
    // Columns the last Update covered, and whether it left few-row statistics to be counted on request.
    int m_statColumns = 0;
    bool m_statOnRequest = false;
    std::vector<SStatRun> m_statRuns;
};
