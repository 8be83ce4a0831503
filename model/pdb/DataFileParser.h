// Splits a server's result list into the structures and the alignments it names.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "model/pdb/DataEntity.h"

class CDataSource;

// Removes the leading blanks and tabs and the trailing blanks of text, in place (the rest moves
// to the start of the buffer). Tabs at the end stay. A text of blanks becomes empty.
void TrimString(char* text);
void TrimString(std::string& text);

class CDataFileParser {
public:
    static const char* const STRUCTURE_ID;   // "STRUCTURE__"
    static const char* const ALIGNMENT_ID;   // "ALIGNMENT__"
    static const char* const STRUCTURE_END;  // "__STRUCTURE"
    static const char* const ALIGNMENT_END;  // "__ALIGNMENT"

    CDataFileParser() = default;
    virtual ~CDataFileParser() = default;
    CDataFileParser(const CDataFileParser&) = delete;
    CDataFileParser& operator=(const CDataFileParser&) = delete;

    // The list to read; not owned.
    void SetSource(CDataSource* source) { m_source = source; }
    // Reads the whole list, adding to the entries already held (call Clear first for a new list).
    // A stop asked for while it reads leaves both lists empty.
    void Parse();
    void Clear();
    // Safe from another thread while Parse runs.
    void Stop() { m_stop.store(true); }

    int CountStructures() const { return static_cast<int>(m_structures.size()); }
    int CountAlignments() const { return static_cast<int>(m_alignments.size()); }
    // The entry at index in reading order, or null out of range.
    CStructureDataEntity* GetStructure(int index) const;
    CAlignmentDataEntity* GetAlignment(int index) const;

    // One line of each section to its entry; null for a line whose fields run out.
    static std::unique_ptr<CStructureDataEntity> ParseStructureLine(const char* line);
    static std::unique_ptr<CAlignmentDataEntity> ParseAlignmentLine(const char* line);

private:
    void ReadStructures();
    void ReadAlignments();

    CDataSource* m_source = nullptr;
    std::vector<std::unique_ptr<CStructureDataEntity>> m_structures;
    std::vector<std::unique_ptr<CAlignmentDataEntity>> m_alignments;
    std::atomic<bool> m_stop{false};
};
