// Data and lookups of the element and residue tables.
#include "model/ElementTable.h"

#include <cstring>

#include "model/Atom.h"

// Lookups scan this array from the start, so an element's position is the number GetElementNo and
// GetAtomRefNo return. The symbols are upper case and the comparisons keep case, so "Ca" matches
// no record.
CElement CElementsManager::elements[ELEMENT_COUNT] = {
    {"H", 80, 1.1f, 4, "HYDROGEN"},         {"HE", 400, 2.2f, 5, "HELIUM"},
    {"LI", 170, 1.22f, 14, "LITHIUM"},      {"BE", 88, 0.628f, 12, "BERYLLIUM"},
    {"B", 205, 1.548f, 13, "BORON"},        {"C", 170, 1.548f, 0, "CARBON"},
    {"N", 188, 1.4f, 1, "NITROGEN"},        {"O", 182, 1.348f, 2, "OXYGEN"},
    {"F", 180, 1.3f, 6, "FLUORINE"},        {"NE", 280, 2.02f, 12, "NEON"},
    {"NA", 243, 2.2f, 7, "SODIUM"},         {"MG", 275, 1.5f, 15, "MAGNESIUM"},
    {"AL", 338, 1.5f, 9, "ALUMINIUM"},      {"SI", 300, 2.2f, 6, "SILICON"},
    {"P", 262, 1.88f, 8, "PHOSPHORUS"},     {"S", 255, 1.808f, 3, "SULPHUR"},
    {"CL", 248, 1.748f, 13, "CHLORINE"},    {"AR", 392, 2.768f, 12, "ARGON"},
    {"K", 332, 2.388f, 12, "POTASSIUM"},    {"CA", 248, 1.948f, 9, "CALCIUM"},
    {"SC", 360, 1.32f, 12, "SCANDIUM"},     {"TI", 368, 1.948f, 9, "TITANIUM"},
    {"V", 332, 1.06f, 12, "VANADIUM"},      {"CR", 338, 1.128f, 9, "CHROMIUM"},
    {"MN", 338, 1.188f, 9, "MANGANESE"},    {"FE", 335, 1.948f, 8, "IRON"},
    {"CO", 332, 1.128f, 12, "COBALT"},      {"NI", 375, 1.24f, 10, "NICKEL"},
    {"CU", 380, 1.148f, 10, "COPPER"},      {"ZN", 362, 1.148f, 10, "ZINC"},
    {"GA", 305, 1.548f, 12, "GALLIUM"},     {"GE", 292, 3.996f, 12, "GERMANIUM"},
    {"AS", 302, 0.828f, 12, "ARSENIC"},     {"SE", 305, 0.9f, 12, "SELENIUM"},
    {"BR", 302, 1.748f, 10, "BROMINE"},     {"KR", 400, 1.9f, 12, "KRYPTON"},
    {"RB", 368, 2.648f, 12, "RUBIDIUM"},    {"SR", 280, 2.02f, 12, "STRONTIUM"},
    {"Y", 445, 1.608f, 12, "YTTRIUM"},      {"ZR", 390, 1.42f, 12, "ZIRCONIUM"},
    {"NB", 370, 1.328f, 12, "NIOBIUM"},     {"MO", 368, 1.748f, 12, "MOLYBDENUM"},
    {"TC", 338, 1.8f, 12, "TECHNETIUM"},    {"RU", 350, 1.2f, 12, "RUTHENIUM"},
    {"RH", 362, 1.22f, 12, "RHODIUM"},      {"PD", 375, 1.44f, 12, "PALLADIUM"},
    {"AG", 398, 1.548f, 9, "SILVER"},       {"CD", 422, 1.748f, 12, "CADMIUM"},
    {"IN", 407, 1.448f, 12, "INDIUM"},      {"SN", 365, 1.668f, 12, "TIN"},
    {"SB", 155, 1.12f, 12, "ANTIMONY"},     {"TE", 175, 1.26f, 12, "TELLURIUM"},
    {"I", 350, 1.748f, 11, "IODINE"},       {"XE", 425, 2.1f, 12, "XENON"},
    {"CS", 418, 3.008f, 12, "CAESIUM"},     {"BA", 335, 2.408f, 8, "BARIUM"},
    {"LA", 255, 1.828f, 12, "LANTHANUM"},   {"CE", 258, 1.86f, 12, "CERIUM"},
    {"PR", 225, 1.62f, 12, "PRASEODYMIUM"}, {"ND", 248, 1.788f, 12, "NEODYMIUM"},
    {"PM", 245, 1.76f, 12, "PROMETHIUM"},   {"SM", 240, 1.74f, 12, "SAMARIUM"},
    {"EU", 273, 1.96f, 12, "EUROPIUM"},     {"GD", 235, 1.688f, 12, "GADOLINIUM"},
    {"TB", 230, 1.66f, 12, "TERBIUM"},      {"DY", 228, 1.628f, 12, "DYSPROSIUM"},
    {"HO", 222, 1.608f, 12, "HOLMIUM"},     {"ER", 220, 1.588f, 12, "ERBIUM"},
    {"TM", 218, 1.568f, 12, "THULIUM"},     {"YB", 215, 1.54f, 12, "YTTERBIUM"},
    {"LU", 212, 1.528f, 12, "LUTETIUM"},    {"HF", 195, 1.4f, 12, "HAFNIUM"},
    {"TA", 170, 1.22f, 12, "TANTALUM"},     {"W", 175, 1.26f, 12, "TUNGSTEN"},
    {"RE", 180, 1.3f, 12, "RHENIUM"},       {"OS", 220, 1.58f, 12, "OSMIUM"},
    {"IR", 170, 1.22f, 12, "IRIDIUM"},      {"PT", 325, 1.548f, 12, "PLATINUM"},
    {"AU", 335, 1.448f, 6, "GOLD"},         {"HG", 275, 1.98f, 12, "MERCURY"},
    {"TL", 238, 1.708f, 12, "THALLIUM"},    {"PB", 300, 2.16f, 12, "LEAD"},
    {"BI", 240, 1.728f, 12, "BISMUTH"},     {"PO", 168, 1.208f, 12, "POLONIUM"},
    {"AT", 155, 1.12f, 12, "ASTATINE"},     {"RN", 475, 2.3f, 12, "RADON"},
    {"FR", 450, 3.24f, 12, "FRANCIUM"},     {"RA", 358, 2.568f, 12, "RADIUM"},
    {"AC", 295, 2.12f, 12, "ACTINIUM"},     {"TH", 255, 1.84f, 12, "THORIUM"},
    {"PA", 222, 1.6f, 12, "PROTACTINIUM"},  {"U", 242, 1.748f, 12, "URANIUM"},
    {"NP", 238, 1.708f, 12, "NEPTUNIUM"},   {"PU", 232, 1.668f, 12, "PLUTONIUM"},
    {"AM", 230, 1.66f, 12, "AMERICIUM"},    {"CM", 228, 1.648f, 12, "CURIUM"},
    {"BK", 225, 1.64f, 12, "BERKELIUM"},    {"CF", 222, 1.628f, 12, "CALIFORNIUM"},
    {"ES", 220, 1.62f, 12, "EINSTEINIUM"},  {"FM", 218, 1.608f, 12, "FERMIUM"},
    {"MD", 215, 1.6f, 12, "MENDELEVIUM"},   {"NO", 212, 1.588f, 12, "NOBELIUM"},
    {"LR", 210, 1.58f, 12, "LAWRENCIUM"},   {"?", 170, 1.44f, 12, "?"},
};

// Names are compared after GetLegacyAtomName, so prime-style names reach the '*' entries here.
// "C\\" is the two-character text C and a backslash.
const char* const CElementsManager::bbElements[31] = {
    "N",   "CA",  "C",   "O",   "C\\", "OT",  "S",   "P",   "O1P", "O2P", "O5*", "C5*", "C4*", "O4*", "C3*", "O3*",
    "C2*", "O2*", "C1*", "CA2", "SG",  "N1",  "N2",  "N3",  "N4",  "N6",  "O2",  "O4",  "O6",  "CB",  "OH"};

// Row i lists the atom names of residue record i. Its unused slots of the 14 are null pointers,
// and the count passed with record i equals the names in row i; for example, TRP fills all 14.
const char* const CElementsManager::aminoAtoms[20][14] = {
    {"N", "CA", "C", "O", "CB"},
    {"N", "CA", "C", "O"},
    {"N", "CA", "C", "O", "CB", "CG", "CD1", "CD2"},
    {"N", "CA", "C", "O", "CB", "OG"},
    {"N", "CA", "C", "O", "CB", "CG1", "CG2"},
    {"N", "CA", "C", "O", "CB", "OG1", "CG2"},
    {"N", "CA", "C", "O", "CB", "CG", "CD", "CE", "NZ"},
    {"N", "CA", "C", "O", "CB", "CG", "OD1", "OD2"},
    {"N", "CA", "C", "O", "CB", "CG1", "CG2", "CD1"},
    {"N", "CA", "C", "O", "CB", "CG", "OD1", "ND2"},
    {"N", "CA", "C", "O", "CB", "CG", "CD", "OE1", "OE2"},
    {"N", "CA", "C", "O", "CB", "CG", "CD"},
    {"N", "CA", "C", "O", "CB", "CG", "CD", "NE", "CZ", "NH1", "NH2"},
    {"N", "CA", "C", "O", "CB", "CG", "CD1", "CD2", "CE1", "CE2", "CZ"},
    {"N", "CA", "C", "O", "CB", "CG", "CD", "OE1", "NE2"},
    {"N", "CA", "C", "O", "CB", "CG", "CD1", "CD2", "CE1", "CE2", "CZ", "OH"},
    {"N", "CA", "C", "O", "CB", "CG", "ND1", "CD2", "CE1", "NE2"},
    {"N", "CA", "C", "O", "CB", "SG"},
    {"N", "CA", "C", "O", "CB", "CG", "SD", "CE"},
    {"N", "CA", "C", "O", "CB", "CG", "CD1", "CD2", "NE1", "CE2", "CE3", "CZ2", "CZ3", "CH2"},
};

// Each charge sits at the same row and position as its atom name in aminoAtoms; the rest of each
// row is 0.0f.
const float CElementsManager::charges[20][14] = {
    {-0.080f, 0.075f, 0.350f, -0.365f, 0.020f},
    {-0.080f, 0.090f, 0.345f, -0.355f},
    {-0.080f, 0.075f, 0.350f, -0.365f, 0.018f, 0.030f, -0.014f, -0.014f},
    {-0.080f, 0.060f, 0.360f, -0.363f, 0.130f, -0.107f},
    {-0.080f, 0.075f, 0.350f, -0.365f, 0.062f, -0.021f, -0.021f},
    {-0.080f, 0.060f, 0.360f, -0.363f, 0.140f, -0.130f, 0.013f},
    {-0.090f, 0.080f, 0.348f, -0.360f, 0.040f, 0.054f, 0.063f, 0.205f, 0.660f},
    {-0.110f, 0.070f, 0.355f, -0.380f, -0.150f, 0.365f, -0.575f, -0.575f},
    {-0.080f, 0.075f, 0.350f, -0.365f, 0.028f, 0.012f, -0.012f, -0.008f},
    {-0.075f, 0.092f, 0.350f, -0.357f, -0.015f, 0.355f, -0.365f, 0.015f},
    {-0.095f, 0.050f, 0.355f, -0.380f, 0.010f, -0.155f, 0.365f, -0.575f, -0.575f},
    {-0.176f, 0.075f, 0.350f, -0.365f, 0.029f, 0.008f, 0.079f},
    {-0.080f, 0.075f, 0.352f, -0.365f, 0.039f, 0.044f, 0.115f, -0.029f, 0.460f, 0.192f, 0.192f},
    {-0.080f, 0.075f, 0.350f, -0.365f, 0.005f, 0.039f, -0.019f, -0.019f, 0.010f, 0.010f, -0.006f},
    {-0.080f, 0.065f, 0.350f, -0.362f, 0.042f, -0.016f, 0.361f, -0.370f, 0.010f},
    {-0.085f, 0.075f, 0.352f, -0.368f, 0.006f, 0.024f, 0.002f, 0.002f, -0.025f, -0.025f, 0.162f, -0.120f},
    {-0.080f, 0.075f, 0.348f, -0.360f, 0.010f, 0.050f, 0.017f, -0.015f, 0.145f, -0.190f},
    {-0.075f, 0.092f, 0.350f, -0.357f, 0.040f, -0.050f},
    {-0.080f, 0.075f, 0.350f, -0.365f, 0.040f, 0.004f, -0.170f, 0.146f},
    {-0.080f, 0.075f, 0.350f, -0.365f, 0.010f, -0.018f, 0.021f, -0.023f, -0.016f, 0.140f, -0.003f, -0.072f, -0.035f,
     0.016f},
};

// The macro ties record i to row i of both the name and the charge tables, so the index written
// for a record must equal that row.
#define ZENTRIO_AMINO(i, code, name, hph, pka, cls, letter, count) \
    CAmino(code, name, hph, pka, cls, CElementsManager::charges[i], CElementsManager::aminoAtoms[i], letter, count)

// The first twenty records carry atom and charge tables; the rest use the short constructor.
// IsAmino and Extreme scan only the first ResidueCount() records. The alias indices and the
// unknown fallback rely on this order.
CAmino CElementsManager::residues[RESIDUE_TABLE_SIZE] = {
    ZENTRIO_AMINO(0, "ALA", "Alanine", 0.25f, 0.0f, 6, 'a', 5),
    ZENTRIO_AMINO(1, "GLY", "Glycine", 0.16f, 0.0f, 7, 'g', 4),
    ZENTRIO_AMINO(2, "LEU", "Leucine", 0.53f, 0.0f, 8, 'l', 8),
    ZENTRIO_AMINO(3, "SER", "Serine", -0.26f, 0.0f, 3, 's', 6),
    ZENTRIO_AMINO(4, "VAL", "Valine", 0.54f, 0.0f, 8, 'v', 7),
    ZENTRIO_AMINO(5, "THR", "Threonine", -0.18f, 0.0f, 3, 't', 7),
    ZENTRIO_AMINO(6, "LYS", "Lysine", -1.1f, 10.53f, 1, 'k', 9),
    ZENTRIO_AMINO(7, "ASP", "Aspartic", -0.72f, 3.65f, 0, 'd', 8),
    ZENTRIO_AMINO(8, "ILE", "Isoleucine", 0.73f, 0.0f, 8, 'i', 8),
    ZENTRIO_AMINO(9, "ASN", "Asparagine", -0.64f, 0.0f, 4, 'n', 8),
    ZENTRIO_AMINO(10, "GLU", "Glutamic", -0.62f, 4.25f, 0, 'e', 9),
    ZENTRIO_AMINO(11, "PRO", "Proline", -0.07f, 0.0f, 11, 'p', 7),
    ZENTRIO_AMINO(12, "ARG", "Arginine", -1.76f, 12.48f, 1, 'r', 11),
    ZENTRIO_AMINO(13, "PHE", "Phenylalanine", 0.61f, 0.0f, 9, 'f', 11),
    ZENTRIO_AMINO(14, "GLN", "Glutamine", -0.69f, 0.0f, 4, 'q', 9),
    ZENTRIO_AMINO(15, "TYR", "Tyrosine", 0.02f, 10.7f, 9, 'y', 12),
    ZENTRIO_AMINO(16, "HIS", "Histidine", -0.4f, 6.0f, 2, 'h', 10),
    ZENTRIO_AMINO(17, "CYS", "Cysteine", 0.04f, 8.18f, 5, 'c', 6),
    ZENTRIO_AMINO(18, "MET", "Methionine", 0.26f, 0.0f, 5, 'm', 8),
    ZENTRIO_AMINO(19, "TRP", "Tryptophan", 0.37f, 0.0f, 10, 'w', 14),
    CAmino("ASX", "AsparagineOrAspartic", 12),
    CAmino("GLX", "GlutamineOrGlutamic", 12),
    CAmino("PCA", "PCA", 11),
    CAmino("HYP", "Hydroxyproline", 11),
    CAmino("A", "Adenine", 12),
    CAmino("C", "Cytosine", 12),
    CAmino("G", "Guanine", 12),
    CAmino("T", "Thymine", 12),
    CAmino("UNK", "Unknown", 12),
    CAmino("ACE", "null", 12),
    CAmino("FOR", "null", 12),
    CAmino("HOH", "null", 12),
    CAmino("DOD", "null", 12),
    CAmino("SO4", "null", 12),
    CAmino("PO4", "null", 12),
};

#undef ZENTRIO_AMINO

namespace {

// The first characters are compared before the whole texts: almost every name of a table differs
// from the wanted one at its first character, and these lookups run once per atom of a file.
bool Equal(const char* a, const char* b) { return a && b && a[0] == b[0] && std::strcmp(a, b) == 0; }

// Returns the first record in [first, end) whose code equals code exactly, case included. A null
// code, an empty range or no match gives -1.
int FindCode(const char* code, int first, int end) {
    if (!code)
        return -1;
    for (int i = first; i < end; ++i) {
        if (Equal(CElementsManager::residues[i].m_code, code))
            return i;
    }
    return -1;
}

// Residue names that stand for a table record under another name, tried after the table itself.
// "TRY" is the old code of tryptophan. The current deoxynucleotide names map to their bases.
struct SResidueAlias {
    const char* code;
    int index;
};
// Each index is a position in residues. 17 is CYS, 31 HOH, 32 DOD, 33 SO4, 11 PRO, 19 TRP, and 24
// to 27 are A, C, G and T. Moving a record in residues changes what these aliases mean.
const SResidueAlias kResidueAliases[] = {
    {"CSH", 17}, {"CYH", 17}, {"CSM", 17}, {"WAT", 31}, {"H2O", 31}, {"SOL", 31}, {"TIP", 31},
    {"D2O", 32}, {"SUL", 33}, {"CPR", 11}, {"TRY", 19}, {"DA", 24},  {"DC", 25},  {"DG", 26},
    {"DT", 27},
};

// Extremes over the amino-acid records of one value, a value of 0 counting as none.
float Extreme(float CAmino::*field, bool largest) {
    // While result is still 0, any value replaces it, so the first nonzero value seeds it. After
    // that, zeros are skipped and result can never return to 0. For pKa, the zeros of ALA through
    // THR leave it at 0 until LYS's 10.53 seeds it, and ASP's 3.65 then lowers the minimum. A
    // field that is zero everywhere gives 0.
    float result = 0.0f;
    for (int i = 0; i < CElementsManager::ResidueCount(); ++i) {
        float v = CElementsManager::residues[i].*field;
        if (result == 0.0f)
            result = v;
        else if (v != 0.0f)
            result = largest ? (v > result ? v : result) : (v < result ? v : result);
    }
    return result;
}

} // namespace

// An out-of-range index gives null. The lookup by code, in contrast, falls back to the unknown
// record.
CElement* CElementsManager::GetElement(int index) {
    if (index < 0 || index >= ELEMENT_COUNT)
        return nullptr;
    return &elements[index];
}

// Exact, case-sensitive match; -1 when none matches. GetAtomRefNo turns that -1 into
// UNKNOWN_ELEMENT.
int CElementsManager::GetElementNo(const char* symbol) {
    if (!symbol)
        return -1;
    for (int i = 0; i < ELEMENT_COUNT; ++i) {
        if (Equal(elements[i].m_symbol, symbol))
            return i;
    }
    return -1;
}

CAmino* CElementsManager::GetResidue(int index) {
    if (index < 0 || index >= RESIDUE_TABLE_SIZE)
        return nullptr;
    return &residues[index];
}

// An unknown or null code yields the UNKNOWN_RESIDUE record rather than null. Aliases are not
// tried here, so "WAT" gives the unknown record while GetResNo gives 31.
CAmino* CElementsManager::GetResidue(const char* code) {
    int index = FindCode(code, 0, RESIDUE_TABLE_SIZE);
    return &residues[index < 0 ? UNKNOWN_RESIDUE : index];
}

// The table is tried first, then the aliases. "HOH" is found in the table at 31, and "WAT" is
// found only through its alias, also 31. A null or unmatched code gives UNKNOWN_RESIDUE.
int CElementsManager::GetResNo(const char* code) {
    int index = FindCode(code, 0, RESIDUE_TABLE_SIZE);
    if (index >= 0)
        return index;
    for (const SResidueAlias& alias : kResidueAliases) {
        if (Equal(alias.code, code))
            return alias.index;
    }
    return UNKNOWN_RESIDUE;
}

// Aliases are not tried, so "CSH" gives 0 here although GetResNo maps it to CYS.
int CElementsManager::IsAmino(const char* code) { return FindCode(code, 0, ResidueCount()) >= 0 ? 1 : 0; }

int CElementsManager::IsNucleotide(const char* code) {
    // The old one-letter names of the table, and the current DNA and RNA names.
    static const char* const kNames[] = {"A", "C", "G", "T", "U", "DA", "DC", "DG", "DT", "DU"};
    // "U" and "DU" count as nucleotides here though they have neither a residues record nor an
    // alias; a null code matches nothing.
    for (const char* name : kNames) {
        if (Equal(name, code))
            return 1;
    }
    return 0;
}

int CElementsManager::IsSolvent(const char* code) {
    // Only these three codes count. "H2O", "SOL", "TIP" and "D2O", though GetResNo maps them to
    // water records, give 0.
    return (Equal(code, "HOH") || Equal(code, "DOD") || Equal(code, "WAT")) ? 1 : 0;
}

// "OP1" and "OP2" map to fixed texts. Any other name with a prime is copied into buffer with each
// ' turned into *, so "C4'" comes back as "C4*". Other names, and calls without a usable buffer,
// return name itself.
const char* CElementsManager::GetLegacyAtomName(const char* name, char* buffer, int size) {
    if (!name || !buffer || size < 1)
        return name;
    if (std::strcmp(name, "OP1") == 0)
        return "O1P";
    if (std::strcmp(name, "OP2") == 0)
        return "O2P";
    const char* prime = std::strchr(name, '\'');
    if (!prime)
        return name;
    std::size_t length = std::strlen(name);
    // A name whose terminator would not fit comes back unchanged. With IsBackBone's 8-byte buffer,
    // a 7-character name converts but an 8-character one does not.
    if (length >= static_cast<std::size_t>(size))
        return name;
    // i <= length copies the terminator as well.
    for (std::size_t i = 0; i <= length; ++i)
        buffer[i] = name[i] == '\'' ? '*' : name[i];
    return buffer;
}

int CElementsManager::IsBackBone(const char* name) {
    if (!name)
        return 0;
    char buffer[8];
    // Through the legacy form, "O5'" and "OP1" match the "O5*" and "O1P" entries.
    const char* legacy = GetLegacyAtomName(name, buffer, sizeof buffer);
    for (const char* bb : bbElements) {
        if (std::strcmp(bb, legacy) == 0)
            return 1;
    }
    return 0;
}

int CElementsManager::GetAtomRefNo(const char* name, int mode) {
    if (!name)
        return UNKNOWN_ELEMENT;
    // Mode 0 needs the whole symbol. Any other mode takes the first record, in table order, whose
    // whole symbol begins name, so "CA" gives carbon at 5 before calcium is reached and "HE" gives
    // hydrogen.
    if (mode == 0) {
        int index = GetElementNo(name);
        return index < 0 ? UNKNOWN_ELEMENT : index;
    }
    for (int i = 0; i < ELEMENT_COUNT; ++i) {
        const char* symbol = elements[i].m_symbol;
        // The first-character test skips most records before strlen runs. An empty name matches no
        // symbol and gives UNKNOWN_ELEMENT.
        if (symbol[0] != name[0])
            continue;
        std::size_t n = std::strlen(symbol);
        if (std::strncmp(symbol, name, n) == 0)
            return i;
    }
    return UNKNOWN_ELEMENT;
}

// Each bound comes from Extreme over nonzero values, so amino acids listed with pKa 0 never pull
// the minimum down to 0.
float CElementsManager::GetMaxAminoHPH() { return Extreme(&CAmino::m_hydrophobicity, true); }
float CElementsManager::GetMinAminoHPH() { return Extreme(&CAmino::m_hydrophobicity, false); }
float CElementsManager::GetMaxAminoPKA() { return Extreme(&CAmino::m_pKa, true); }
float CElementsManager::GetMinAminoPKA() { return Extreme(&CAmino::m_pKa, false); }

// Only the atom name is tested, and only "O" and "N" exactly. Element and residue play no part, so
// an "OXT" or side-chain oxygen is never an acceptor.
int CElementsManager::IsAcceptor(const CAtom* atom) { return atom && Equal(atom->m_name, "O") ? 1 : 0; }
int CElementsManager::IsDonor(const CAtom* atom) { return atom && Equal(atom->m_name, "N") ? 1 : 0; }
