// Scale colours: blue-to-yellow for strand and buried index, cyan-to-red for turns, green-to-magenta
// for helices, blue-to-red for hydropathy.
#include "model/schemes/ScaleColorSchemes.h"

#include "model/align/ResidueProperties.h"

const char* const CStrandColorScheme::m_name = "Strand";
const char* const CBuriedColorScheme::m_name = "Buried";
const char* const CTurnColorScheme::m_name = "Turn";
const char* const CHelixColorScheme::m_name = "Helix";
const char* const CHydrophobicityColorScheme::m_name = "Hydrophobicity";

// Alphabet order A R N D C Q E G H I L K M F P S T W Y V.
const float CBuriedColorScheme::BURIED_INDEX[20] = {
    0.7826087f, 0.6f,       0.60625f,   0.6666667f, 0.85925925f, 0.60555553f, 0.74210525f,
    0.6933333f, 0.7794872f, 0.8971428f, 0.86470586f, 0.515f,     0.83243245f, 0.8857143f,
    0.6551724f, 0.6173913f, 0.6642857f, 0.8745098f, 0.73913044f, 0.88387096f};
// Both stay 0 until a CBuriedColorScheme is built. Its constructor fills them from the table: the
// smallest entry is 0.515 and the largest is 0.8971428.
float CBuriedColorScheme::BURIED_INDEX_MIN = 0.0f;
float CBuriedColorScheme::BURIED_INDEX_MAX = 0.0f;

const float CHydrophobicityColorScheme::HYDROPHOBICITY[20] = {1.8f,  -4.5f, -3.5f, -3.5f, 2.5f,  -3.5f, -3.5f,
                                                              -0.4f, -3.2f, 4.5f,  3.8f,  -3.9f, 1.9f,  2.8f,
                                                              -1.6f, -0.8f, -0.7f, -0.9f, -1.3f, 4.2f};
const float CHydrophobicityColorScheme::HYDROPHOBICITY_MIN = -4.5f;
const float CHydrophobicityColorScheme::HYDROPHOBICITY_MAX = 4.5f;

// Among these scales only Strand overrides UpdateColors, so its table is filled through that hook,
// here and whenever the hook runs again. The others fill their tables only in their constructors.
CStrandColorScheme::CStrandColorScheme() { CStrandColorScheme::UpdateColors(); }

void CStrandColorScheme::UpdateColors() { InitColors(CResidueProperties::STRAND_PROPENCITY, 0.64f, 1.49f); }

// At 0.64, t = 0 and u = 255, giving pure blue. At 1.49, t = 255, giving red and green at 255 and
// blue 0.
ColorWord CStrandColorScheme::MakeColor(float value, float minimum, float maximum) {
    return ScaleColor(value, minimum, maximum, CHANNEL_T, CHANNEL_T, CHANNEL_U);
}

CBuriedColorScheme::CBuriedColorScheme() {
    BURIED_INDEX_MIN = BURIED_INDEX_MAX = BURIED_INDEX[0];
    for (int i = 1; i < 20; ++i) {
        if (BURIED_INDEX[i] < BURIED_INDEX_MIN) BURIED_INDEX_MIN = BURIED_INDEX[i];
        if (BURIED_INDEX[i] > BURIED_INDEX_MAX) BURIED_INDEX_MAX = BURIED_INDEX[i];
    }
    InitColors(BURIED_INDEX, BURIED_INDEX_MIN, BURIED_INDEX_MAX);
}

// Worked value for A, 0.7826087, on the range 0.515 to 0.8971428: t = 255 x 0.70029 = 178.57 and u
// = 76.43, so red and green are 178 and blue is 76.
ColorWord CBuriedColorScheme::MakeColor(float value, float minimum, float maximum) {
    return ScaleColor(value, minimum, maximum, CHANNEL_T, CHANNEL_T, CHANNEL_U);
}

CTurnColorScheme::CTurnColorScheme() { InitColors(CResidueProperties::TURN_PROPENCITY, 0.41f, 1.91f); }

ColorWord CTurnColorScheme::MakeColor(float value, float minimum, float maximum) {
    return ScaleColor(value, minimum, maximum, CHANNEL_T, CHANNEL_U, CHANNEL_U);
}

CHelixColorScheme::CHelixColorScheme() { InitColors(CResidueProperties::HELIX_PROPENCITY, 0.52f, 1.47f); }

ColorWord CHelixColorScheme::MakeColor(float value, float minimum, float maximum) {
    return ScaleColor(value, minimum, maximum, CHANNEL_T, CHANNEL_U, CHANNEL_T);
}

CHydrophobicityColorScheme::CHydrophobicityColorScheme() {
    InitColors(HYDROPHOBICITY, HYDROPHOBICITY_MIN, HYDROPHOBICITY_MAX);
}

ColorWord CHydrophobicityColorScheme::MakeColor(float value, float minimum, float maximum) {
    return ScaleColor(value, minimum, maximum, CHANNEL_T, CHANNEL_ZERO, CHANNEL_U);
}
