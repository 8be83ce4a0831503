// Primary schemes with a fixed colour per amino acid: the Zappo (physico-chemical groups) and Taylor
// palettes.
#pragma once

#include "model/schemes/AbstractPrimaryColorScheme.h"

class CZappoColorScheme : public CAbstractPrimaryColorScheme {
public:
    static const char* const m_name;
    CZappoColorScheme();
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName(m_name, nullptr, buffer, size); }

protected:
    static ColorWord ZAPPO_COLOR[20];
    static int m_iZappo__num;
};

class CTaylorColorScheme : public CAbstractPrimaryColorScheme {
public:
    static const char* const m_name;
    CTaylorColorScheme();
    int GetSchemeName(char* buffer, int size) override { return CopySchemeName(m_name, nullptr, buffer, size); }

protected:
    static ColorWord TAYLOR_COLOR[20];
    static int m_iTailor_color_num;
};
