// A secondary scheme that asks whether every residue of a column shares the property membership of
// the first row's residue.
#pragma once

#include <string>

#include "model/align/ResidueProperties.h"
#include "model/schemes/AbstractSecondaryColorScheme.h"

class CPropertySecondaryColorScheme : public CAbstractSecondaryColorScheme {
public:
    explicit CPropertySecondaryColorScheme(const char* property);
    int GetSchemeName(char* buffer, int size) override;
    ColorWord GetColor(const CAlignmentStore* store, int column) override;

protected:
    const CResiduePropertyMap* m_pProperty = nullptr;
    std::string m_propertyName;
};
