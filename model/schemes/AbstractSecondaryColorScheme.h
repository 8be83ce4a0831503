// Secondary colour schemes colour a whole alignment column from what its rows hold (a band under the
// rows). Holds the registry of the family.
#pragma once

#include <memory>

#include "model/schemes/AbstractColorScheme.h"
#include "model/schemes/ColorSchemeRegistry.h"

class CAbstractSecondaryColorScheme : public CAbstractColorScheme {
public:
    static constexpr ColorWord DEFAULT_COLOR = 0x00FFFFFF;  // the column cannot be judged
    static constexpr ColorWord AGREE_COLOR = 0x00FF0000;    // blue: the rows agree
    static constexpr ColorWord DIFFER_COLOR = 0x000000FF;   // red: the rows differ

    // The colour of a column of store; the base gives white.
    virtual ColorWord GetColor(const CAlignmentStore* store, int column);

    // ---- registry
    static void InitStatic();
    static void DestroyStatic();
    static CAbstractSecondaryColorScheme* GetColorScheme(const char* name);
    static void SetFirstColorScheme();
    static CAbstractSecondaryColorScheme* GetNextColorScheme();

protected:
    static void AddColorScheme(std::unique_ptr<CAbstractSecondaryColorScheme> scheme);

    ColorWord m_defaultColor = DEFAULT_COLOR;
    ColorWord m_agreeColor = AGREE_COLOR;
    ColorWord m_differColor = DIFFER_COLOR;

    static CColorSchemeRegistry<CAbstractSecondaryColorScheme>* m_vColorSchemes;
};
