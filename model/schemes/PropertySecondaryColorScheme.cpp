// Property agreement of a column: blue when every judged residue has the row-0 residue's membership,
// red at the first that differs, white when a gap comes first.
#include "model/schemes/PropertySecondaryColorScheme.h"

#include "model/align/AlignmentStore.h"

// The set is looked up once, here. A null or unknown name leaves m_pProperty null, and every
// column is then white.
CPropertySecondaryColorScheme::CPropertySecondaryColorScheme(const char* property) {
    if (!property) return;
    m_propertyName = property;
    auto found = CResidueProperties::PROPERTIES_HASH.find(property);
    if (found != CResidueProperties::PROPERTIES_HASH.end()) m_pProperty = found->second;
}

int CPropertySecondaryColorScheme::GetSchemeName(char* buffer, int size) {
    return CopySchemeName(m_propertyName.c_str(), " property", buffer, size);
}

ColorWord CPropertySecondaryColorScheme::GetColor(const CAlignmentStore* store, int column) {
    if (!m_pProperty || !store || store->GetRowsNum() < 2) return m_defaultColor;
    if (store->GetSymbolType(column, 0) == CAlignmentStore::KIND_GAP) return m_defaultColor;
    auto valueOf = [&](char ch) {
        auto found = m_pProperty->find(ch);
        return found == m_pProperty->end() ? -1 : found->second;
    };
    // If the row-0 character is absent from the set's map, its reference is -1, so any later row
    // with a mapped value counts as differing.
    const int reference = valueOf(store->GetCharacter(column, 0));
    for (int r = 1; r < store->GetRowsNum(); ++r) {
        // Rows are checked in order, so a gap returns white only if no earlier row already
        // returned red. Blank cells and characters absent from the map are skipped, so a column
        // with no other judged residue is blue.
        if (store->GetSymbolType(column, r) == CAlignmentStore::KIND_GAP) return m_defaultColor;
        const char ch = store->GetCharacter(column, r);
        if (ch == ' ') continue;
        const int value = valueOf(ch);
        if (value < 0) continue;
        if (value != reference) return m_differColor;
    }
    return m_agreeColor;
}
