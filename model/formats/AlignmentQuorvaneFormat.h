// Reads and writes the quorvane format: one numbered line per row with a dotted ID field.
#pragma once

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

class CAlignmentQuorvaneReader : public CAlignmentAbstractReader {
public:
    ~CAlignmentQuorvaneReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
};

class CAlignmentQuorvaneWriter : public CAlignmentAbstractWriter {
public:
    CAlignmentQuorvaneWriter();
    ~CAlignmentQuorvaneWriter() override = default;

protected:
    int InternalWrite() override;
    bool CheckLayout() override;
};
