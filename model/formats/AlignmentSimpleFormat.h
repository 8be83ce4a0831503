// Reads and writes the simple format: blocks of bare sequence lines without IDs.
#pragma once

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

class CAlignmentSimpleReader : public CAlignmentAbstractReader {
public:
    ~CAlignmentSimpleReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
};

class CAlignmentSimpleWriter : public CAlignmentAbstractWriter {
public:
    CAlignmentSimpleWriter();
    ~CAlignmentSimpleWriter() override = default;

protected:
    int InternalWrite() override;
    bool CheckLayout() override;
};
