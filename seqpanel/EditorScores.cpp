// The editor's scores table and the text of its scores panel.
#include "seqpanel/EditorScores.h"

#include <cstdio>

#include "model/align/AlignmentStore.h"

namespace {
// Pairs the name a score is listed under with the store method that computes it.
struct SScore {
    const char* name;
    float (CAlignmentStore::*score)() const;
};
// Entry k belongs to bit k of the visible-scores mask, so this order is the order of both the
// options list and the panel text.
const SScore SCORES[EDITOR_SCORE_COUNT] = {
    {"BLOSUM62", &CAlignmentStore::GetBlosum62Score},
    {"PAM250", &CAlignmentStore::GetPAM259Score},
    {"Helix", &CAlignmentStore::GetHelixPropensityScore},
    {"Strand", &CAlignmentStore::GetStrandPropensityScore},
    {"Turn", &CAlignmentStore::GetTurnPropensityScore},
    {"Hydro property", &CAlignmentStore::GetHydrophobicPropertyScore},
    {"Polar property", &CAlignmentStore::GetPolarPropertyScore},
    {"Small property", &CAlignmentStore::GetSmallPropertyScore},
    {"Positive property", &CAlignmentStore::GetPositivePropertyScore},
    {"Negative property", &CAlignmentStore::GetNegativePropertyScore},
    {"Charge property", &CAlignmentStore::GetChargePropertyScore},
    {"Aromatic property", &CAlignmentStore::GetAromaticPropertyScore},
    {"Aliphatic property", &CAlignmentStore::GetAliphaticPropertyScore},
    {"Tiny property", &CAlignmentStore::GetTinyPropertyScore},
    {"Proline property", &CAlignmentStore::GetProlinePropertyScore},
};
} // namespace

// A negative k, or a k of 15 or more, gives null instead of reading past the table.
const char* EditorScoreName(int k) { return k >= 0 && k < EDITOR_SCORE_COUNT ? SCORES[k].name : nullptr; }

float EditorScore(const CAlignmentStore& store, int k) {
    // Calls the member through its pointer on the given store; an out-of-range k yields 0.
    return k >= 0 && k < EDITOR_SCORE_COUNT ? (store.*SCORES[k].score)() : 0.0f;
}

std::string FormatEditorScores(const CAlignmentStore& store, int mask) {
    std::string text;
    for (int k = 0; k < EDITOR_SCORE_COUNT; ++k) {
        // Bit k selects score k; for example a mask of 5 (bits 0 and 2) lists BLOSUM62, then
        // Helix.
        if (!(mask & (1 << k)))
            continue;
        char value[64];
        // %g drops trailing zeros, so 2.5 prints "2.5" and 3.0 prints "3".
        std::snprintf(value, sizeof value, "%g", static_cast<double>(EditorScore(store, k)));
        text += std::string(SCORES[k].name) + ":\t" + value + "\r\n";
    }
    // Empty when none of the low fifteen bits is set.
    return text;
}
