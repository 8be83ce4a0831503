// A secondary scheme that colours a column by how far apart rows 0 and 1 lie on a propensity scale:
// red when equal, blue when as far apart as the scale's range.
#pragma once

#include <string>

#include "model/schemes/AbstractSecondaryColorScheme.h"

class CPropensitySecondaryColorScheme : public CAbstractSecondaryColorScheme {
public:
    CPropensitySecondaryColorScheme(const char* scaleName, const float* scale, float minimum, float maximum);
    // "<scale> propensity".
    int GetSchemeName(char* buffer, int size) override;
    ColorWord GetColor(const CAlignmentStore* store, int column) override;

protected:
    const float* m_pScale;
    std::string m_scaleName;
    float m_minimum;
    float m_maximum;
};
