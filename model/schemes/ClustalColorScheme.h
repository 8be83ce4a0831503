// The ClustalX primary scheme: a residue is coloured when its column's consensus code supports it.
#pragma once

#include "model/schemes/AbstractPrimaryColorScheme.h"

class CClustalColorScheme : public CAbstractPrimaryColorScheme {
public:
    static const char* const m_name;
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName(m_name, nullptr, buffer, size); }
    ColorWord GetColor(const CAlignmentStore* store, int symbol, int row, int column) override;
};
