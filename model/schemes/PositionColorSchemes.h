// Primary schemes that colour by position rather than residue: the gap pattern of the second row,
// and column parity (a scheme for checking the painting, never registered).
#pragma once

#include "model/schemes/AbstractPrimaryColorScheme.h"

class CSimpleGapColorScheme : public CAbstractPrimaryColorScheme {
public:
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName("Simple gap scheme", nullptr, buffer, size); }
    ColorWord GetColor(const CAlignmentStore* store, int symbol, int row, int column) override;

protected:
    void ApplyToAlignment() override {}
};

class CTestColorScheme : public CAbstractPrimaryColorScheme {
public:
    static const char* const m_name;
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName(m_name, nullptr, buffer, size); }
    ColorWord GetColor(const CAlignmentStore* store, int symbol, int row, int column) override;
};
