// A saved selection: a name and the nodes that were selected when it was saved.
#pragma once

#include <memory>

#include "model/Vector.h"

class CSelectionList {
public:
    // The name is copied; a null name stays null.
    explicit CSelectionList(const char* name);
    ~CSelectionList();
    CSelectionList(const CSelectionList&) = delete;
    CSelectionList& operator=(const CSelectionList&) = delete;

    char* GetID() const { return m_name.get(); }
    // True when text equals the name exactly (case-sensitive); false for a null text or name.
    bool CheckID(const char* text) const;
    // Replaces the stored nodes by those of the list (null elements included); null clears.
    void SetNodes(CVector_CNode* nodes);
    void Clear();
    void Select();
    void Deselect();

    std::unique_ptr<char[]> m_name;
    std::unique_ptr<CVector_CNode> m_nodes;  // the nodes are not owned
};
