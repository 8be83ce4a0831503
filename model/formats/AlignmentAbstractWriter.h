// The base of every alignment file writer: the write protocol, cancellation, how row IDs are made safe
// for a format, and the registry that maps a format name to a writer.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CDataDestination;
class CAlignmentStore;
class CAlignmentReadNotes;

class CAlignmentAbstractWriter {
public:
    CAlignmentAbstractWriter();
    virtual ~CAlignmentAbstractWriter();
    CAlignmentAbstractWriter(const CAlignmentAbstractWriter&) = delete;
    CAlignmentAbstractWriter& operator=(const CAlignmentAbstractWriter&) = delete;

    virtual void SetSize(int n);
    virtual void SetDestination(CDataDestination* destination);
    virtual void SetAlignmentStore(CAlignmentStore* store);
    // Writes the store, then closes the destination when one is set. Returns the write's result:
    // 1 when the whole layout was written, 0 when there was nothing to write to or a stop cut it short.
    virtual int Extract();
    // May be called from another thread while Extract runs.
    virtual void Stop();
    // True when the last write was not cut short by Stop.
    virtual bool IsAlignmentExtracted();
    // Length of the longest row ID of the store (rows without ID count 0); 0 without a store.
    virtual int CalculateMaxChainIDLen();
    // Why the last write was refused before a line was written, naming the row and the character the
    // format cannot hold ("row 2 (seq2): '*' in column 7 would end the record in pir format"); empty
    // when it was not refused.
    const std::string& GetErrorText() const { return m_strError; }
    // What the last write put in the file beyond the rows, noted as a reader of the format notes it
    // (null: nothing), so that a later save over the file knows what it holds.
    const std::shared_ptr<const CAlignmentReadNotes>& GetWrittenNotes() const { return m_pWrittenNotes; }

    // The format's name (null before SetName).
    const char* GetName() const { return m_name.empty() ? nullptr : m_name.c_str(); }
    // The names this format gives the rows of store, one per row, as a write of it would (the IDs made
    // safe for the format: see BeginWrite).
    std::vector<std::string> WrittenIds(const CAlignmentStore& store) const;
    // Whether the format writes the rows' names at all (simple writes none: WrittenIds then only names
    // the rows in messages).
    bool WritesNames() const { return m_bWritesNames; }
    // Whether the format writes every gap as '-', whatever gap character the cell has (see RowCells).
    bool WritesDashGapsOnly() const { return m_bDashGapsOnly; }

    // ---- registry: one shared writer per format
    static void InitStatic();
    static void DestroyStatic();
    static CAlignmentAbstractWriter* GetAlignmentWriter(const char* name);
    // A new writer of the named format (lower-cased), owned by the caller; null when unknown.
    static std::unique_ptr<CAlignmentAbstractWriter> CreateAlignmentWriter(const char* name);
    static std::vector<std::string> GetFormatNames();

    static std::vector<CAlignmentAbstractWriter*>* m_vWriters;

protected:
    // The format's layout: 1 when complete, 0 without store or destination or after a stop.
    virtual int InternalWrite() = 0;

    bool IsStateValid() const { return m_pStore && m_pDestination; }
    void OnProgress(const char*, int) {}

    // How IDs are written by a format.
    enum EIdRule {
        ID_LINE,  // the reader takes the ID whole, blanks inside it too: kept as it is (but for blanks at its ends)
        ID_WORD,  // the ID is a blank-delimited word: cut at the first delimiter
        ID_KEY,   // such a word by which the reader finds a row again in later lines: also made unique
    };
    void SetName(const char* name, EIdRule rule) {
        m_name = name ? name : "";
        m_idRule = rule;
    }
    // Clears the stop flag and the error and prepares the IDs of every row (m_ids, m_maxIdLength) and
    // the characters of its cells (m_cells). A row without an ID, or whose ID would be empty, gets a
    // generated name "seq<row number>"; blanks and tabs at the ends of an ID are dropped, as every
    // reader drops them. Then checks that the format can hold the store, so that what is written
    // reads back the same: false, with the error set, when a name holds a control character, a
    // residue is a control or a byte no reader takes as a residue, a blank or a tab in a format
    // whose reader takes them for layout (one without m_bWritesBlankCells), or CheckLayout refuses;
    // false without an error after a stop.
    bool BeginWrite();
    // The format's own limits, checked by BeginWrite before a line is written; the base has none.
    virtual bool CheckLayout() { return true; }
    // Records why row cannot be written (the text after "row n (name): ") and returns false.
    bool Refuse(int row, const std::string& why);
    // For the formats that read a row back only with at least one cell on its line (or that name no
    // rows): refuses rows without any column; true otherwise.
    bool RequireColumns();
    // The characters written for the cells of a row, m_columns of them: a gap cell's own gap character
    // ('-', '.' or '~', as the file read had it, or '-' for a gap without one), else the cell's
    // character. They mark Stockholm's insert columns and the ends of MSF rows, and peers read them
    // apart from '-' (Biopython in FASTA and PIR, HMMER takes '~' for missing data), so a save keeps
    // them; a format whose programs write '-' alone (m_bDashGapsOnly) writes '-' for each. A
    // row shorter than the alignment is filled up to its width with gaps: its last cell's gap character
    // where it ends in '.' or '~' (which readers take for the row's end gaps), else '-'.
    const char* RowCells(int row) const { return m_cells.get() + static_cast<size_t>(row) * static_cast<size_t>(m_columns); }
    char CellCharacter(int row, int column) const { return RowCells(row)[column]; }
    // For the formats that write blank and tab cells: refuses the first of rows [firstRow, lastRow)
    // with a blank or a tab in columns [firstColumn, lastColumn), where the format's reader would take
    // it for layout; why follows "the blank in column C ". True when there is none.
    bool RefuseBlankCells(int firstRow, int lastRow, int firstColumn, int lastColumn, const std::string& why);
    // The same for a row's last cell, and with atStart for its first cell too, in a format whose
    // reader takes the blanks and tabs at a line's end (and, with atStart, those before the row's
    // residues) for layout.
    bool RefuseBlankRowEnds(bool atStart);
    // For the block formats, whose lines hold a name and a block of width columns: refuses the first
    // row whose name and whose residues of some block are all characters of set, a line the reader
    // takes for something else (what: "digits, a column ruler"); true when there is none.
    bool RefuseBlockLinesOf(const char* set, int width, const char* what);
    bool IsStopped() const { return m_bStop.load(std::memory_order_relaxed); }
    // Appends the cells [first, last) of a row, as RowCells has them.
    void AppendCells(std::string& line, int row, int first, int last) const;
    // Blanks that fill the ID of row up to the longest ID.
    void AppendFill(std::string& line, int row, char fill = ' ') const;
    void WriteLine(const std::string& line);

    std::atomic<bool> m_bStop{false};
    // Set by a format whose reader keeps the blanks and tabs among a row's residues as cells:
    // BeginWrite then lets blank and tab cells through and says in m_bHasBlankCells whether any came;
    // the format's CheckLayout refuses those its reader would take for layout.
    bool m_bWritesBlankCells = false;
    // Cleared by a format that writes no names.
    bool m_bWritesNames = true;
    // Set by a format whose programs write and read '-' as the one gap character (see RowCells).
    bool m_bDashGapsOnly = false;
    bool m_bHasBlankCells = false;
    int m_iSize = 0;
    CDataDestination* m_pDestination = nullptr;
    CAlignmentStore* m_pStore = nullptr;
    std::string m_name;
    EIdRule m_idRule = ID_LINE;
    std::string m_strError;
    // What the write puts in the file beyond the rows, made on first use (by a format that writes
    // more than the rows, and for the gaps written '.' or '~'); GetWrittenNotes once the write ended.
    CAlignmentReadNotes& WrittenNotes();

    // Filled by BeginWrite.
    std::vector<std::string> m_ids;
    int m_maxIdLength = 0;
    int m_rows = 0;
    int m_columns = 0;
    // Every row's written characters, row after row; the checks and the layouts read them from here
    // rather than cell by cell from the store. Left uninitialised until BeginWrite fills it (a save
    // would otherwise clear every byte once more); freed when the write ends.
    std::unique_ptr<char[]> m_cells;

private:
    std::shared_ptr<CAlignmentReadNotes> m_pWriting;
    std::shared_ptr<const CAlignmentReadNotes> m_pWrittenNotes;
};
