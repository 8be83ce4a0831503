// Reads and writes the Clustal format: interleaved blocks of named lines, conservation lines.
#pragma once

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

// The header the clustal writer writes where the alignment was not read from CLUSTAL text.
inline constexpr const char* kClustalHeader = "CLUSTAL multiple sequence alignment";

class CAlignmentClustalReader : public CAlignmentAbstractReader {
public:
    ~CAlignmentClustalReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
};

class CAlignmentClustalWriter : public CAlignmentAbstractWriter {
public:
    CAlignmentClustalWriter();
    ~CAlignmentClustalWriter() override = default;

protected:
    int InternalWrite() override;
    bool CheckLayout() override;

private:
    // Columns per block, by the longest ID.
    int BlockWidth() const;
};
