// The Zappo and Taylor palettes in alphabet order A R N D C Q E G H I L K M F P S T W Y V.
#include "model/schemes/PaletteColorSchemes.h"

#include <algorithm>

const char* const CZappoColorScheme::m_name = "Zappo";
const char* const CTaylorColorScheme::m_name = "Taylor";

ColorWord CZappoColorScheme::ZAPPO_COLOR[20] = {};
int CZappoColorScheme::m_iZappo__num = 0;
ColorWord CTaylorColorScheme::TAYLOR_COLOR[20] = {};
int CTaylorColorScheme::m_iTailor_color_num = 0;

CZappoColorScheme::CZappoColorScheme() {
    static const ColorWord palette[20] = {
        0x00AFAFFF, 0x000000FF, 0x00FF0000, 0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x0000FF00,
        0x00AFAFFF, 0x000000FF, 0x00AFAFFF, 0x00AFAFFF, 0x000000FF, 0x00AFAFFF, 0x0000C8FF,
        0x00AFAFFF, 0x00FF0000, 0x00FF0000, 0x0000C8FF, 0x0000C8FF, 0x00AFAFFF};
    std::copy(palette, palette + 20, ZAPPO_COLOR);
    m_iZappo__num = 20;
    InitColors(ZAPPO_COLOR);
}

CTaylorColorScheme::CTaylorColorScheme() {
    static const ColorWord palette[20] = {
        0x0000FFFF, 0x00FF0000, 0x00FF00CC, 0x000000FF, 0x0000FFFF, 0x00CC00FF, 0x006600FF,
        0x000099FF, 0x00FF6600, 0x0000FF66, 0x0000FF33, 0x00FF0066, 0x0000FF33, 0x0066FF00,
        0x0000CCFF, 0x000033FF, 0x000066FF, 0x00FFCC00, 0x00CCFF00, 0x0000FF99};
    std::copy(palette, palette + 20, TAYLOR_COLOR);
    m_iTailor_color_num = 20;
    InitColors(TAYLOR_COLOR);
}
