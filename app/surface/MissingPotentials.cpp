// Surfaces whose value colouring lacks its values, and their turn to the custom colouring.
#include "app/surface/MissingPotentials.h"

#include "app/surface/SurfaceSet.h"
#include "model/Node.h"
#include "model/PropertyManager.h"
#include "model/colour/ColorManager.h"

bool MissingPotentials::IsShownWithout(const CSurfaceSet& set, int i) {
    CVector_CNode* molecules = set.GetMolecules();
    CNode* molecule = molecules ? molecules->Get(i) : nullptr;
    // A hidden or switched-off molecule never counts, whatever its colouring is.
    if (!molecule || !molecule->m_property ||
        (molecule->m_property->m_flags & (CPropertyManager::HIDDEN | CPropertyManager::OFF)))
        return false;
    const int scheme = molecule->m_property->m_scheme;
    // A surface with no vertices, or a colouring that does not depend on values, has nothing
    // missing.
    if (!(scheme & CColorManager::SCHEME_VALUE_DEPENDENT) || set.GetVertexCount(i) <= 0)
        return false;
    int count = 0;
    // Values are missing when the lookup fails or when it finds zero of them.
    return !molecule->GetValuesByMask(scheme, count) || count <= 0;
}

int MissingPotentials::UseCustomColour(const CSurfaceSet& set) {
    CVector_CNode* molecules = set.GetMolecules();
    int changed = 0;
    // The loop is bounded by both the molecule list and the surface table, so an index missing
    // from either is skipped.
    for (int i = 0; molecules && i < molecules->Size() && i < set.GetSize(); ++i) {
        if (!IsShownWithout(set, i))
            continue;
        // Get(i) and its property are non-null here, because IsShownWithout returned true only
        // after checking both.
        molecules->Get(i)->m_property->m_scheme = CColorManager::SCHEME_CUSTOM;
        ++changed;
    }
    return changed;
}
