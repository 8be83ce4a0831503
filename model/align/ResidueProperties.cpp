// The residue alphabet, the BLOSUM62 and PAM250 matrices, propensity scales and property sets.
#include "model/align/ResidueProperties.h"

#include <cstring>

// Copy of the 24-symbol alphabet that GetAAIndex searches, owned here through new[] and delete[];
// it stays null until InitStatic runs and again after DestroyStatic, and while it is null every
// lookup returns -1.
char* CResidueProperties::m_symbols = nullptr;
// Number of entries in m_symbols that GetAAIndex scans; InitStatic sets it to 24.
int CResidueProperties::m_iSymbolsNum = 0;

namespace {
// The order of these symbols is the row and column order of both matrices and the first twenty
// columns of the propensity scales, so a symbol's position here is the index used in all of them;
// for example 'W' is at 17, and BLOSUM62[17][17] is 11.
const char kAlphabet[24] = {'A', 'R', 'N', 'D', 'C', 'Q', 'E', 'G', 'H', 'I', 'L', 'K',
                            'M', 'F', 'P', 'S', 'T', 'W', 'Y', 'V', 'B', 'Z', 'X', '-'};
}

// The published matrices in their common 24-symbol form; the last row and column (the stop symbol
// there) score the gap.
const int CResidueProperties::BLOSUM62[24][24] = {
    {  4, -1, -2, -2,  0, -1, -1,  0, -2, -1, -1, -1, -1, -2, -1,  1,  0, -3, -2,  0, -2, -1,  0, -4}, // A
    { -1,  5,  0, -2, -3,  1,  0, -2,  0, -3, -2,  2, -1, -3, -2, -1, -1, -3, -2, -3, -1,  0, -1, -4}, // R
    { -2,  0,  6,  1, -3,  0,  0,  0,  1, -3, -3,  0, -2, -3, -2,  1,  0, -4, -2, -3,  3,  0, -1, -4}, // N
    { -2, -2,  1,  6, -3,  0,  2, -1, -1, -3, -4, -1, -3, -3, -1,  0, -1, -4, -3, -3,  4,  1, -1, -4}, // D
    {  0, -3, -3, -3,  9, -3, -4, -3, -3, -1, -1, -3, -1, -2, -3, -1, -1, -2, -2, -1, -3, -3, -2, -4}, // C
    { -1,  1,  0,  0, -3,  5,  2, -2,  0, -3, -2,  1,  0, -3, -1,  0, -1, -2, -1, -2,  0,  3, -1, -4}, // Q
    { -1,  0,  0,  2, -4,  2,  5, -2,  0, -3, -3,  1, -2, -3, -1,  0, -1, -3, -2, -2,  1,  4, -1, -4}, // E
    {  0, -2,  0, -1, -3, -2, -2,  6, -2, -4, -4, -2, -3, -3, -2,  0, -2, -2, -3, -3, -1, -2, -1, -4}, // G
    { -2,  0,  1, -1, -3,  0,  0, -2,  8, -3, -3, -1, -2, -1, -2, -1, -2, -2,  2, -3,  0,  0, -1, -4}, // H
    { -1, -3, -3, -3, -1, -3, -3, -4, -3,  4,  2, -3,  1,  0, -3, -2, -1, -3, -1,  3, -3, -3, -1, -4}, // I
    { -1, -2, -3, -4, -1, -2, -3, -4, -3,  2,  4, -2,  2,  0, -3, -2, -1, -2, -1,  1, -4, -3, -1, -4}, // L
    { -1,  2,  0, -1, -3,  1,  1, -2, -1, -3, -2,  5, -1, -3, -1,  0, -1, -3, -2, -2,  0,  1, -1, -4}, // K
    { -1, -1, -2, -3, -1,  0, -2, -3, -2,  1,  2, -1,  5,  0, -2, -1, -1, -1, -1,  1, -3, -1, -1, -4}, // M
    { -2, -3, -3, -3, -2, -3, -3, -3, -1,  0,  0, -3,  0,  6, -4, -2, -2,  1,  3, -1, -3, -3, -1, -4}, // F
    { -1, -2, -2, -1, -3, -1, -1, -2, -2, -3, -3, -1, -2, -4,  7, -1, -1, -4, -3, -2, -2, -1, -2, -4}, // P
    {  1, -1,  1,  0, -1,  0,  0,  0, -1, -2, -2,  0, -1, -2, -1,  4,  1, -3, -2, -2,  0,  0,  0, -4}, // S
    {  0, -1,  0, -1, -1, -1, -1, -2, -2, -1, -1, -1, -1, -2, -1,  1,  5, -2, -2,  0, -1, -1,  0, -4}, // T
    { -3, -3, -4, -4, -2, -2, -3, -2, -2, -3, -2, -3, -1,  1, -4, -3, -2, 11,  2, -3, -4, -3, -2, -4}, // W
    { -2, -2, -2, -3, -2, -1, -2, -3,  2, -1, -1, -2, -1,  3, -3, -2, -2,  2,  7, -1, -3, -2, -1, -4}, // Y
    {  0, -3, -3, -3, -1, -2, -2, -3, -3,  3,  1, -2,  1, -1, -2, -2,  0, -3, -1,  4, -3, -2, -1, -4}, // V
    { -2, -1,  3,  4, -3,  0,  1, -1,  0, -3, -4,  0, -3, -3, -2,  0, -1, -4, -3, -3,  4,  1, -1, -4}, // B
    { -1,  0,  0,  1, -3,  3,  4, -2,  0, -3, -3,  1, -1, -3, -1,  0, -1, -3, -2, -2,  1,  4, -1, -4}, // Z
    {  0, -1, -1, -1, -2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -2,  0,  0, -2, -1, -1, -1, -1, -1, -4}, // X
    { -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4,  1}, // -
};

// Laid out like BLOSUM62, with the same 24 indices; the gap row scores -8 against any other symbol
// and 1 against another gap.
const int CResidueProperties::PAM250[24][24] = {
    {  2, -2,  0,  0, -2,  0,  0,  1, -1, -1, -2, -1, -1, -3,  1,  1,  1, -6, -3,  0,  0,  0,  0, -8}, // A
    { -2,  6,  0, -1, -4,  1, -1, -3,  2, -2, -3,  3,  0, -4,  0,  0, -1,  2, -4, -2, -1,  0, -1, -8}, // R
    {  0,  0,  2,  2, -4,  1,  1,  0,  2, -2, -3,  1, -2, -3,  0,  1,  0, -4, -2, -2,  2,  1,  0, -8}, // N
    {  0, -1,  2,  4, -5,  2,  3,  1,  1, -2, -4,  0, -3, -6, -1,  0,  0, -7, -4, -2,  3,  3, -1, -8}, // D
    { -2, -4, -4, -5, 12, -5, -5, -3, -3, -2, -6, -5, -5, -4, -3,  0, -2, -8,  0, -2, -4, -5, -3, -8}, // C
    {  0,  1,  1,  2, -5,  4,  2, -1,  3, -2, -2,  1, -1, -5,  0, -1, -1, -5, -4, -2,  1,  3, -1, -8}, // Q
    {  0, -1,  1,  3, -5,  2,  4,  0,  1, -2, -3,  0, -2, -5, -1,  0,  0, -7, -4, -2,  3,  3, -1, -8}, // E
    {  1, -3,  0,  1, -3, -1,  0,  5, -2, -3, -4, -2, -3, -5,  0,  1,  0, -7, -5, -1,  0,  0, -1, -8}, // G
    { -1,  2,  2,  1, -3,  3,  1, -2,  6, -2, -2,  0, -2, -2,  0, -1, -1, -3,  0, -2,  1,  2, -1, -8}, // H
    { -1, -2, -2, -2, -2, -2, -2, -3, -2,  5,  2, -2,  2,  1, -2, -1,  0, -5, -1,  4, -2, -2, -1, -8}, // I
    { -2, -3, -3, -4, -6, -2, -3, -4, -2,  2,  6, -3,  4,  2, -3, -3, -2, -2, -1,  2, -3, -3, -1, -8}, // L
    { -1,  3,  1,  0, -5,  1,  0, -2,  0, -2, -3,  5,  0, -5, -1,  0,  0, -3, -4, -2,  1,  0, -1, -8}, // K
    { -1,  0, -2, -3, -5, -1, -2, -3, -2,  2,  4,  0,  6,  0, -2, -2, -1, -4, -2,  2, -2, -2, -1, -8}, // M
    { -3, -4, -3, -6, -4, -5, -5, -5, -2,  1,  2, -5,  0,  9, -5, -3, -3,  0,  7, -1, -4, -5, -2, -8}, // F
    {  1,  0,  0, -1, -3,  0, -1,  0,  0, -2, -3, -1, -2, -5,  6,  1,  0, -6, -5, -1, -1,  0, -1, -8}, // P
    {  1,  0,  1,  0,  0, -1,  0,  1, -1, -1, -3,  0, -2, -3,  1,  2,  1, -2, -3, -1,  0,  0,  0, -8}, // S
    {  1, -1,  0,  0, -2, -1,  0,  0, -1,  0, -2,  0, -1, -3,  0,  1,  3, -5, -3,  0,  0, -1,  0, -8}, // T
    { -6,  2, -4, -7, -8, -5, -7, -7, -3, -5, -2, -3, -4,  0, -6, -2, -5, 17,  0, -6, -5, -6, -4, -8}, // W
    { -3, -4, -2, -4,  0, -4, -4, -5,  0, -1, -1, -4, -2,  7, -5, -3, -3,  0, 10, -2, -3, -4, -2, -8}, // Y
    {  0, -2, -2, -2, -2, -2, -2, -1, -2,  4,  2, -2,  2, -1, -1, -1,  0, -6, -2,  4, -2, -2, -1, -8}, // V
    {  0, -1,  2,  3, -4,  1,  3,  0,  1, -2, -3,  1, -2, -4, -1,  0,  0, -5, -3, -2,  3,  2, -1, -8}, // B
    {  0,  0,  1,  3, -5,  3,  3,  0,  2, -2, -3,  0, -2, -5,  0,  0, -1, -6, -4, -2,  2,  3, -1, -8}, // Z
    {  0, -1,  0, -1, -3, -1, -1, -1, -1, -1, -1, -1, -1, -2, -1,  0,  0, -4, -2, -1, -1, -1, -1, -8}, // X
    { -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8,  1}, // -
};

//                                                   A     R     N     D     C     Q     E     G     H     I     L     K     M     F     P     S     T     W     Y     V
const float CResidueProperties::HELIX_PROPENCITY[20]  = {1.29f, 0.96f, 0.90f, 1.04f, 1.11f, 1.27f, 1.44f, 0.56f, 1.22f, 0.97f, 1.30f, 1.23f, 1.47f, 1.07f, 0.52f, 0.82f, 0.82f, 0.99f, 0.72f, 0.91f};
const float CResidueProperties::STRAND_PROPENCITY[20] = {0.90f, 0.99f, 0.76f, 0.72f, 0.74f, 0.80f, 0.75f, 0.92f, 1.08f, 1.45f, 1.02f, 0.77f, 0.97f, 1.32f, 0.64f, 0.95f, 1.21f, 1.14f, 1.25f, 1.49f};
// Only the twenty amino acids have entries, so PropensityTerm skips columns whose index is 20 or
// more (B, Z, X and the gap) instead of reading past the array.
const float CResidueProperties::TURN_PROPENCITY[20]   = {0.77f, 0.88f, 1.28f, 1.41f, 0.81f, 0.98f, 0.99f, 1.64f, 0.68f, 0.51f, 0.58f, 0.96f, 0.41f, 0.59f, 1.91f, 1.32f, 1.04f, 0.76f, 1.05f, 0.47f};
// Each MIN and MAX pair holds the smallest and largest entries of its scale, for example 0.52 for
// P and 1.47 for M in the helix scale; a table edit must keep both in step.
const float CResidueProperties::HELIX_PROPENCITY_MIN = 0.52f;
const float CResidueProperties::HELIX_PROPENCITY_MAX = 1.47f;
const float CResidueProperties::STRAND_PROPENCITY_MIN = 0.64f;
const float CResidueProperties::STRAND_PROPENCITY_MAX = 1.49f;
const float CResidueProperties::TURN_PROPENCITY_MIN = 0.41f;
const float CResidueProperties::TURN_PROPENCITY_MAX = 1.91f;

// These names are the keys of PROPERTIES_HASH, which InitStatic fills.
const char* const CResidueProperties::HIDROPHOBIC = "Hidrophobic";
const char* const CResidueProperties::POLAR = "Polar";
const char* const CResidueProperties::SMALL = "Small";
const char* const CResidueProperties::POSITIVE = "Positive";
const char* const CResidueProperties::NEGATIVE = "Negative";
const char* const CResidueProperties::CHARGE = "Charge";
const char* const CResidueProperties::AROMATIC = "Aromatic";
const char* const CResidueProperties::ALIPHATIC = "Aliphatic";
const char* const CResidueProperties::TINY = "Tiny";
const char* const CResidueProperties::PROLINE = "Proline";

// Each map stays empty until InitStatic; while it is empty GetPropertyScore finds neither symbol,
// skips every column and returns 0.
CResiduePropertyMap CResidueProperties::HIDROPHOBIC_HASH;
CResiduePropertyMap CResidueProperties::POLAR_HASH;
CResiduePropertyMap CResidueProperties::SMALL_HASH;
CResiduePropertyMap CResidueProperties::POSITIVE_HASH;
CResiduePropertyMap CResidueProperties::NEGATIVE_HASH;
CResiduePropertyMap CResidueProperties::CHARGE_HASH;
CResiduePropertyMap CResidueProperties::AROMATIC_HASH;
CResiduePropertyMap CResidueProperties::ALIPHATIC_HASH;
CResiduePropertyMap CResidueProperties::TINY_HASH;
CResiduePropertyMap CResidueProperties::PROLINE_HASH;
// Filled by InitStatic from the name strings above, pointing at the ten maps that hold the sets.
std::map<std::string, CResiduePropertyMap*> CResidueProperties::PROPERTIES_HASH;

void CResidueProperties::InitStatic() {
    // Members among the twenty amino acids, per set in the order Hidrophobic, Polar, Small, Positive,
    // Negative, Charge, Aromatic, Aliphatic, Tiny, Proline. Alanine counts as hydrophobic, as on the
    // common hydrophobicity scales.
    struct SSet {
        // Map that receives a 0 or 1 for every alphabet symbol.
        CResiduePropertyMap* map;
        // Letters of the twenty amino acids that are members; matched by strchr, so order does not
        // matter.
        const char* members;
    };
    // Each map's member string sits next to it, so reordering this array changes nothing.
    const SSet sets[10] = {
        {&HIDROPHOBIC_HASH, "ACGHILKMFWYV"}, {&POLAR_HASH, "RNDQEHKSTWY"},
        {&SMALL_HASH, "ANDCGPSTV"},          {&POSITIVE_HASH, "RHK"},
        {&NEGATIVE_HASH, "DE"},              {&CHARGE_HASH, "RNDEHK"},
        {&AROMATIC_HASH, "HFWY"},            {&ALIPHATIC_HASH, "ILV"},
        {&TINY_HASH, "AGS"},                 {&PROLINE_HASH, "P"},
    };
    // Every symbol gets an entry in every map, so each set holds 24 keys and GetPropertyScore
    // scores +1 for equal membership and -1 otherwise; with POSITIVE, R against K gives +1 and R
    // against D gives -1. Lowercase letters have no key, so their columns are skipped.
    for (int i = 0; i < 24; ++i) {
        const char symbol = kAlphabet[i];
        // Assignment through operator[] overwrites, so calling InitStatic again gives the same
        // maps with no duplicate keys.
        for (const SSet& set : sets)
            // B, Z, X and the gap belong to every set.
            (*set.map)[symbol] = (i >= 20 || std::strchr(set.members, symbol)) ? 1 : 0;
    }
    // Keyed by std::string, so the same ten entries are overwritten on each call.
    PROPERTIES_HASH[HIDROPHOBIC] = &HIDROPHOBIC_HASH;
    PROPERTIES_HASH[SMALL] = &SMALL_HASH;
    PROPERTIES_HASH[POSITIVE] = &POSITIVE_HASH;
    PROPERTIES_HASH[NEGATIVE] = &NEGATIVE_HASH;
    PROPERTIES_HASH[CHARGE] = &CHARGE_HASH;
    PROPERTIES_HASH[AROMATIC] = &AROMATIC_HASH;
    PROPERTIES_HASH[ALIPHATIC] = &ALIPHATIC_HASH;
    PROPERTIES_HASH[TINY] = &TINY_HASH;
    PROPERTIES_HASH[PROLINE] = &PROLINE_HASH;
    PROPERTIES_HASH[POLAR] = &POLAR_HASH;
    // The buffer is allocated only once; a repeated InitStatic reuses it, and DestroyStatic must
    // run before a fresh allocation happens.
    if (!m_symbols) {
        m_symbols = new char[24];
        std::memcpy(m_symbols, kAlphabet, 24);
    }
    // Set after every init, so GetAAIndex scans the full alphabet even when the buffer was already
    // present.
    m_iSymbolsNum = 24;
}

// Only the symbol buffer is freed; the property maps and PROPERTIES_HASH keep their entries, so
// property scores still work while matrix and propensity scores find no indices and fall to 0.
void CResidueProperties::DestroyStatic() {
    // delete[] matches the new[] in InitStatic, and the null reset makes a second call free
    // nothing.
    delete[] m_symbols;
    m_symbols = nullptr;
}

// Linear, case-sensitive search over the alphabet that returns the first matching position or -1;
// 'a' gives -1, so the matrix and propensity terms skip columns holding lowercase residues.
int CResidueProperties::GetAAIndex(char symbol) {
    // Guards calls made before InitStatic or after DestroyStatic, when the count may still be 24
    // but the buffer is gone.
    if (!m_symbols) return -1;
    for (int i = 0; i < m_iSymbolsNum; ++i)
        if (m_symbols[i] == symbol) return i;
    return -1;
}
