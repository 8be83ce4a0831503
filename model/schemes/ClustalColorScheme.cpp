// ClustalX colours: the residue (any case) and the column's consensus code decide, rule by rule.
#include "model/schemes/ClustalColorScheme.h"

#include <cctype>
#include <cstring>

#include "model/align/AlignmentStore.h"

const char* const CClustalColorScheme::m_name = "ClustalX";

namespace {

constexpr ColorWord kBlue = 0x00FF0000, kRed = 0x000000FF, kGreen = 0x0000FF00, kYellow = 0x0000FFFF,
                    kCyan = 0x00FFFF00, kPink = 0x00AFAFFF, kOrange = 0x0000C8FF;

struct SRule {
    const char* residues;
    ColorWord color;
    const char* codes;  // null: every consensus code
};

// Tried in order; the first rule whose residue and consensus code match gives the colour.
const SRule kRules[] = {
    {"a", kBlue, "%#AFHILMVWYCTSsGPp"},
    {"c", kPink, "C"},
    {"c", kBlue, "%#AFHILMVWYSPp"},
    {"d", kPink, "-DEnN"},
    {"e", kPink, "-DEqQ"},
    {"filmvw", kBlue, "%#AFHILMVWYCPp"},
    {"g", kOrange, nullptr},
    {"hy", kCyan, "%#AFHILMVWYCPp"},
    {"kr", kRed, "+KRQ"},
    {"n", kGreen, "nND"},
    {"p", kYellow, nullptr},
    {"q", kGreen, "qQE+KR"},
    {"s", kGreen, "tST#"},
    {"t", kGreen, "tST%#"},
};

}  // namespace

ColorWord CClustalColorScheme::GetColor(const CAlignmentStore* store, int symbol, int, int column) {
    if (!store) return m_defaultColor;
    const char residue = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol & 0xFF)));
    const char code = store->GetClustal(column);
    if (code == ' ' || code == '\0') return m_defaultColor;
    for (const SRule& rule : kRules) {
        if (residue == '\0' || !std::strchr(rule.residues, residue)) continue;
        if (!rule.codes || std::strchr(rule.codes, code)) return rule.color;
    }
    return m_defaultColor;
}
