// Reads and writes the one-line-per-row formats pfam and postal: an ID word, then the row's symbols.
// Stockholm text reads as pfam, which keeps its markup for the pfam writer to give back.
#pragma once

#include <string>
#include <unordered_map>

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

struct SStockholmColumnLine;

// The parse both one-line-per-row formats share.
class CAlignmentOneLineRowReader : public CAlignmentAbstractReader {
protected:
    // mergeRepeatedIds: a line whose ID names an earlier row of an earlier block continues that row
    // (the k-th line of the ID in a block its k-th row).
    int ReadRows(const char* progress, bool mergeRepeatedIds);
    // A '#' line, which holds no row; lastId names the row of the last row line before it.
    virtual void OnMarkupLine(const std::string& line, const std::string& lastId) = 0;
    // The "//" line that ends the alignment.
    virtual void OnAlignmentEnd() {}
    // Every row was read.
    virtual void OnRowsRead() {}
};

class CAlignmentPfamReader : public CAlignmentOneLineRowReader {
public:
    ~CAlignmentPfamReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
    // Keeps the line as Stockholm markup: a #=GR or #=GC line joined to the same annotation of the
    // blocks before, any other line as it stands.
    void OnMarkupLine(const std::string& line, const std::string& lastId) override;
    void OnAlignmentEnd() override;
    void OnRowsRead() override;

private:
    // The index in the notes' column lines of each annotation by its label.
    std::unordered_map<std::string, size_t> m_columnLineOf;
};

class CAlignmentPostalReader : public CAlignmentOneLineRowReader {
public:
    ~CAlignmentPostalReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
    // Counts the line as skipped, but for the Stockholm header and the "#=GC ID_acc" line the postal
    // writer puts after each row.
    void OnMarkupLine(const std::string& line, const std::string& lastId) override;
};

// What both one-line-per-row writers cannot hold.
class CAlignmentOneLineRowWriter : public CAlignmentAbstractWriter {
public:
    CAlignmentOneLineRowWriter();

protected:
    bool CheckLayout() override;
};

class CAlignmentPfamWriter : public CAlignmentOneLineRowWriter {
public:
    CAlignmentPfamWriter();
    ~CAlignmentPfamWriter() override = default;

protected:
    int InternalWrite() override;

private:
    // The rows as Stockholm text with the markup the pfam reader kept: its file lines, the rows in one
    // block with their #=GR lines under them and the #=GC lines after them (those that fit the rows as
    // read, and only while the columns are as they were read: otherwise they would describe other
    // columns), and "//".
    int WriteStockholm();
};

class CAlignmentPostalWriter : public CAlignmentOneLineRowWriter {
public:
    CAlignmentPostalWriter();
    ~CAlignmentPostalWriter() override = default;

protected:
    int InternalWrite() override;
};
