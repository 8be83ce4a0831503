// The display-record tests the view applies to every node it draws, counts or moves. A node without
// a display record is never drawn: it counts as hidden.
#pragma once
#include "model/Atom.h"
#include "model/Node.h"
#include "model/PropertyManager.h"
#include "view/ViewSettings.h"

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

// The radius of an atom's sphere in its style: the element radius times the CPK scale for CPK, the
// ball size for ball-and-stick, the stick size for stick (in that order of precedence); the
// fallback for any other style.
inline float GetStyleRadius(const CAtom* atom, const CViewSettings& settings, float fallback) {
    const int style = Style(atom);
    if (style & CPropertyManager::ATOM_MODEL_CPK)
        return atom->GetRadius() * settings.m_fCPKScale;
    if (style & CPropertyManager::ATOM_MODEL_BALL_STICK)
        return settings.m_fBallSize;
    if (style & CPropertyManager::ATOM_MODEL_STICK)
        return settings.m_fStickSize;
    return fallback;
}

} // namespace ViewRules
