// Reads and writes the BLC format: '>' lines with the IDs, then one line per alignment column.
#pragma once

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

class CAlignmentBlcReader : public CAlignmentAbstractReader {
public:
    ~CAlignmentBlcReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
};

class CAlignmentBlcWriter : public CAlignmentAbstractWriter {
public:
    CAlignmentBlcWriter();
    ~CAlignmentBlcWriter() override = default;

protected:
    int InternalWrite() override;
    bool CheckLayout() override;
};
