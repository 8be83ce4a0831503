// Reads and writes the FASTA format: a '>' line with the ID, then the row's symbols.
#pragma once

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

class CAlignmentFastaReader : public CAlignmentAbstractReader {
public:
    ~CAlignmentFastaReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
};

class CAlignmentFastaWriter : public CAlignmentAbstractWriter {
public:
    CAlignmentFastaWriter();
    ~CAlignmentFastaWriter() override = default;

protected:
    int InternalWrite() override;
    bool CheckLayout() override;
};
