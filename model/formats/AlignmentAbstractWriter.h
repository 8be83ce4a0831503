// The base of every alignment file writer: the write protocol, cancellation, how row IDs are made safe
// for a format, and the registry that maps a format name to a writer.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CDataDestination;
class CAlignmentStore;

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

    // The format's name (null before SetName).
    const char* GetName() const { return m_name.empty() ? nullptr : m_name.c_str(); }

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

    void SetName(const char* name) { m_name = name ? name : ""; }
    bool IsStateValid() const { return m_pStore && m_pDestination; }
    void OnProgress(const char*, int) {}

    // How IDs are written by a format.
    enum EIdRule {
        ID_LINE,  // the ID fills the rest of a line: kept as it is
        ID_WORD,  // the ID is a blank-delimited word: cut at the first delimiter, made unique
    };
    // Clears the stop flag and prepares the IDs of every row (m_ids, m_maxIdLength). A row without an
    // ID, or whose ID would be empty, gets a generated name "seq<row number>".
    void BeginWrite(EIdRule rule);
    bool IsStopped() const { return m_bStop.load(std::memory_order_relaxed); }
    // Appends the cells [first, last) of a row; every gap cell is written as '-'.
    void AppendCells(std::string& line, int row, int first, int last) const;
    // Blanks that fill the ID of row up to the longest ID.
    void AppendFill(std::string& line, int row, char fill = ' ') const;
    void WriteLine(const std::string& line);

    std::atomic<bool> m_bStop{false};
    int m_iSize = 0;
    CDataDestination* m_pDestination = nullptr;
    CAlignmentStore* m_pStore = nullptr;
    std::string m_name;

    // Filled by BeginWrite.
    std::vector<std::string> m_ids;
    int m_maxIdLength = 0;
    int m_rows = 0;
    int m_columns = 0;
};
