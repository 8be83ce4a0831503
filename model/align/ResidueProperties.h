// The residue alphabet of the alignment model and every table indexed by it: substitution matrices,
// secondary-structure propensity scales and the named residue property sets.
#pragma once

#include <map>
#include <string>

// One property set: symbol -> 1 for a member, 0 for a non-member. Only the 24 symbols of the alphabet
// are keys; any other character is "not found", which readers treat as "no information".
typedef std::map<char, int> CResiduePropertyMap;

class CResidueProperties {
public:
    // The alphabet A R N D C Q E G H I L K M F P S T W Y V B Z X '-' (no terminating zero);
    // null before InitStatic and after DestroyStatic.
    static char* m_symbols;
    static int m_iSymbolsNum;

    // Cell [i][j] is the score of symbol i against symbol j, in alphabet order; the gap takes the
    // row and column of the stop symbol of the published 24-symbol matrices.
    static const int BLOSUM62[24][24];
    static const int PAM250[24][24];

    // Propensity scales of the twenty amino acids, in alphabet order.
    static const float HELIX_PROPENCITY[20];
    static const float STRAND_PROPENCITY[20];
    static const float TURN_PROPENCITY[20];
    static const float HELIX_PROPENCITY_MIN, HELIX_PROPENCITY_MAX;
    static const float STRAND_PROPENCITY_MIN, STRAND_PROPENCITY_MAX;
    static const float TURN_PROPENCITY_MIN, TURN_PROPENCITY_MAX;

    // Names of the ten property sets.
    static const char* const HIDROPHOBIC;
    static const char* const POLAR;
    static const char* const SMALL;
    static const char* const POSITIVE;
    static const char* const NEGATIVE;
    static const char* const CHARGE;
    static const char* const AROMATIC;
    static const char* const ALIPHATIC;
    static const char* const TINY;
    static const char* const PROLINE;

    static CResiduePropertyMap HIDROPHOBIC_HASH;
    static CResiduePropertyMap POLAR_HASH;
    static CResiduePropertyMap SMALL_HASH;
    static CResiduePropertyMap POSITIVE_HASH;
    static CResiduePropertyMap NEGATIVE_HASH;
    static CResiduePropertyMap CHARGE_HASH;
    static CResiduePropertyMap AROMATIC_HASH;
    static CResiduePropertyMap ALIPHATIC_HASH;
    static CResiduePropertyMap TINY_HASH;
    static CResiduePropertyMap PROLINE_HASH;

    // Property name (exact, case-sensitive) -> its set.
    static std::map<std::string, CResiduePropertyMap*> PROPERTIES_HASH;

    // Fills the sets and the name index and allocates the alphabet. Called once at start-up.
    static void InitStatic();
    // Frees the alphabet; the tables, sets and index stay usable.
    static void DestroyStatic();
    // Position of the symbol in the alphabet (exact comparison), -1 when absent or before InitStatic.
    static int GetAAIndex(char symbol);
};
