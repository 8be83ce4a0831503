// Saved selections.
#include "model/SelectionList.h"

#include <cstring>

#include "model/Node.h"

// Copies the text together with its terminator.
CSelectionList::CSelectionList(const char* name) {
    if (name) {
        std::size_t n = std::strlen(name);
        m_name = std::make_unique<char[]>(n + 1);
        std::memcpy(m_name.get(), name, n + 1);
    }
}

CSelectionList::~CSelectionList() = default;

bool CSelectionList::CheckID(const char* text) const {
    return text && m_name && std::strcmp(text, m_name.get()) == 0;
}

// The list is made once, using the first given list's size (at least 1) as capacity and grow step.
// RemoveAllElements then frees the slots, and Add grows them again by that step.
void CSelectionList::SetNodes(CVector_CNode* nodes) {
    if (!nodes) {
        Clear();
        return;
    }
    if (!m_nodes) {
        int n = nodes->Size() > 0 ? nodes->Size() : 1;
        m_nodes = std::make_unique<CVector_CNode>(static_cast<unsigned int>(n));
    }
    m_nodes->RemoveAllElements();
    for (int i = 0; i < nodes->Size(); ++i)
        m_nodes->Add(nodes->Get(i));
}

void CSelectionList::Clear() {
    if (m_nodes)
        m_nodes->RemoveAllElements();
}

// Null slots are skipped, and each stored node is selected through its own Select; Deselect below
// works the same way.
void CSelectionList::Select() {
    if (!m_nodes)
        return;
    for (int i = 0; i < m_nodes->Size(); ++i)
        if (CNode* node = m_nodes->Get(i))
            node->Select();
}

void CSelectionList::Deselect() {
    if (!m_nodes)
        return;
    for (int i = 0; i < m_nodes->Size(); ++i)
        if (CNode* node = m_nodes->Get(i))
            node->Deselect();
}
