// Property colours: a residue cell (not a gap, not a residue facing a gap) is blue when its symbol is a
// member of the set.
#include "model/schemes/PropertyColorScheme.h"

#include "model/align/AlignmentStore.h"

CPropertyColorScheme::CPropertyColorScheme(const char* property) {
    if (!property) return;
    m_propertyName = property;
    m_bHasName = true;
    auto found = CResidueProperties::PROPERTIES_HASH.find(property);
    if (found != CResidueProperties::PROPERTIES_HASH.end()) m_pProperty = found->second;
}

int CPropertyColorScheme::GetSchemeName(char* buffer, int size) {
    return CopySchemeName(m_propertyName.c_str(), " property", buffer, size);
}

ColorWord CPropertyColorScheme::GetColor(const CAlignmentStore* store, int symbol, int row, int column) {
    if (!store || !m_pProperty) return m_defaultColor;
    const int kind = store->GetSymbolType(column, row);
    if (kind == CAlignmentStore::KIND_GAP || kind == CAlignmentStore::KIND_FACING_GAP) return m_defaultColor;
    auto found = m_pProperty->find(static_cast<char>(symbol & 0xFF));
    return found != m_pProperty->end() && found->second == 1 ? 0x00FF0000 : m_defaultColor;
}
