// The display-record tests the view applies to every node it draws, counts or moves. A node without
// a display record is never drawn: it counts as hidden.
#pragma once
#include "model/Node.h"
#include "model/PropertyManager.h"

namespace ViewRules {

inline bool IsHidden(const CNode* node) {
    return !node || !node->m_property || (node->m_property->m_flags & CPropertyManager::HIDDEN);
}

inline bool IsHiddenOrOff(const CNode* node) {
    return IsHidden(node) || (node->m_property->m_flags & CPropertyManager::OFF);
}

inline int Style(const CNode* node) { return node && node->m_property ? node->m_property->m_style : 0; }
inline int Flags(const CNode* node) { return node && node->m_property ? node->m_property->m_flags : 0; }
inline int Scheme(const CNode* node) { return node && node->m_property ? node->m_property->m_scheme : 0; }

} // namespace ViewRules
