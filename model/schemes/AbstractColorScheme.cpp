// Naming and residue indexing shared by every alignment colour scheme.
#include "model/schemes/AbstractColorScheme.h"

#include <cstring>

#include "model/align/ResidueProperties.h"

// The store is not kept: the call only makes the scheme recompute what it derives, through Update.
void CAbstractColorScheme::SetAlignmentStore(CAlignmentStore*) { Update(); }

std::string CAbstractColorScheme::GetSchemeNameString() {
    // The buffer is zero-filled and GetSchemeName gets one byte less than its size, so the last
    // byte stays zero and the string ends even when a name fills the whole limit.
    char buffer[256] = {};
    GetSchemeName(buffer, 255);
    return buffer;
}

int CAbstractColorScheme::GetAAIndex(char symbol) { return CResidueProperties::GetAAIndex(symbol); }

int CAbstractColorScheme::CopySchemeName(const char* first, const char* second, char* buffer, int size) {
    if (!buffer) return 0;
    if (size <= 0) return 1;
    std::strncpy(buffer, first ? first : "", static_cast<size_t>(size));
    if (second) {
        // Bounded by size: when first fills all size bytes, used equals size and nothing of second
        // is copied; with size 8 and first "Helix", used is 5 and at most 3 bytes of second
        // follow.
        const size_t used = strnlen(buffer, static_cast<size_t>(size));
        if (used < static_cast<size_t>(size)) std::strncpy(buffer + used, second, static_cast<size_t>(size) - used);
    }
    return 1;
}
