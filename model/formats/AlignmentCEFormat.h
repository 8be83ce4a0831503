// Reads the pairwise alignment text of a CE structure alignment: Chain header lines, then blocks.
#pragma once

#include "model/formats/AlignmentAbstractReader.h"

class CAlignmentCEReader : public CAlignmentAbstractReader {
public:
    ~CAlignmentCEReader() override = default;
    void GetName(char* buffer, int size) override;

protected:
    int InternalRead() override;
};
