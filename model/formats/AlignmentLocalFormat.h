// Reads the local pairwise alignment text: two header lines, then blocks of one or two rows.
#pragma once

#include <string>

#include "model/formats/AlignmentAbstractReader.h"

class CAlignmentLocalReader : public CAlignmentAbstractReader {
public:
    ~CAlignmentLocalReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;

private:
    // Notes a line around a block that holds text other than a ruler or match marks.
    void NoteTextLine(const std::string& line);
};
