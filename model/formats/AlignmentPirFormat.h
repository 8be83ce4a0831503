// Reads and writes the PIR (NBRF) format: '>P1;' header, description line, symbols ending in '*'.
#pragma once

#include <string>
#include <vector>

#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

class CAlignmentPirReader : public CAlignmentAbstractReader {
public:
    ~CAlignmentPirReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;

private:
    // The records, with the sequence-type code of each row into codes.
    int ReadRecords(std::vector<std::string>& codes);
};

class CAlignmentPirWriter : public CAlignmentAbstractWriter {
public:
    CAlignmentPirWriter();
    ~CAlignmentPirWriter() override = default;

protected:
    int InternalWrite() override;
    bool CheckLayout() override;

private:
    // Complete groups of ten symbols on a line, by the longest ID.
    int GroupsPerLine() const;
};
