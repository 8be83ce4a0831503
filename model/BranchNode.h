// A node with children (molecule, chain, residue): the child list of its kind seen through the tree
// operations, and the view's backbone sphere. Atoms, the leaves, carry neither.
#pragma once

#include "model/Node.h"

class CBranchNode : public CNode {
public:
    int CountChildren() const override { return m_children ? m_children->Size() : 0; }
    CNode* GetChild(int index) const override { return m_children ? m_children->Get(index) : nullptr; }
    // The box from the children's boxes; the backbone sphere is reset.
    void CalculateBounds() override;

    CPoint3f m_auxPoint{0.0f, 0.0f, 0.0f};  // backbone sphere of the view: centre ...
    float m_auxValue = -1.0f;               // ... and radius, -1 for none
    CVector_CNode* m_children = nullptr;    // the node kind's own child list, owned there
};
