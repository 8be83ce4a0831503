// A primary scheme that colours the members of one residue property set blue.
#pragma once

#include <string>

#include "model/align/ResidueProperties.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"

class CPropertyColorScheme : public CAbstractPrimaryColorScheme {
public:
    // The set is looked up by name in the property index, which must be built before.
    explicit CPropertyColorScheme(const char* property);
    // "<property> property".
    int GetSchemeName(char* buffer, int size) override;
    ColorWord GetColor(const CAlignmentStore* store, int symbol, int row, int column) override;

protected:
    const CResiduePropertyMap* m_pProperty = nullptr;
    std::string m_propertyName;
    bool m_bHasName = false;
};
