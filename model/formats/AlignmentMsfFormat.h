// Reads and writes the MSF format: a header of Name: lines, then interleaved blocks in groups of ten.
#pragma once

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

class CAlignmentMsfReader : public CAlignmentAbstractReader {
public:
    ~CAlignmentMsfReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
};

class CAlignmentMsfWriter : public CAlignmentAbstractWriter {
public:
    CAlignmentMsfWriter();
    ~CAlignmentMsfWriter() override = default;

protected:
    int InternalWrite() override;
    bool CheckLayout() override;
};
