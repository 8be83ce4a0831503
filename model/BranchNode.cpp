// Nodes with children: bounds over the children.
#include "model/BranchNode.h"

void CBranchNode::CalculateBounds() {
    m_auxPoint.Set(0.0f, 0.0f, 0.0f);
    m_auxValue = -1.0f;
    CNode::CalculateBounds();
}
