// Reads and writes the one-line-per-row formats pfam and postal: an ID word, then the row's symbols.
#pragma once

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

// The parse both one-line-per-row formats share.
class CAlignmentOneLineRowReader : public CAlignmentAbstractReader {
protected:
    // mergeRepeatedIds: a line whose ID names an earlier row continues that row.
    int ReadRows(const char* progress, bool mergeRepeatedIds);
};

class CAlignmentPfamReader : public CAlignmentOneLineRowReader {
public:
    ~CAlignmentPfamReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
};

class CAlignmentPostalReader : public CAlignmentOneLineRowReader {
public:
    ~CAlignmentPostalReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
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
};

class CAlignmentPostalWriter : public CAlignmentOneLineRowWriter {
public:
    CAlignmentPostalWriter();
    ~CAlignmentPostalWriter() override = default;

protected:
    int InternalWrite() override;
};
