// The marks of the tree explorer, kept on the molecule tree's nodes (not on widget items, which the
// explorer makes only for the branches a user opens): how a click marks a node and its subtree in
// single, add and toggle mode, and the colours an item takes from its mark and its selection.
#pragma once

#include <unordered_set>
#include <vector>

#include "app/controls/WindowDefs.h"

class CNode;

class CTreeMarks {
public:
    static constexpr int MODE_SINGLE = 1;
    static constexpr int MODE_ADD = 2;
    static constexpr int MODE_TOGGLE = 3;

    // The explorer's tree: a molecule's chains, a chain's residues that have a name, a residue's atoms
    // that have a name.
    static int CountChildren(CNode* node);
    static CNode* GetChild(CNode* node, int index);
    static CNode* GetParent(CNode* node);
    // Nodes of the molecules' trees, molecules included.
    static int CountNodes(const std::vector<CNode*>& molecules);

    void SetMode(int mode);
    int GetMode() const { return m_nMode; }

    // Marks a node as a click does (mode -1: the current mode). Single clears every mark and marks the
    // node's subtree; add marks the subtree; toggle unmarks a marked node with its subtree and its
    // ancestors, or marks an unmarked one with its subtree: every node below takes the node's new
    // state. With notify, a parent whose children are now all marked is marked too (one level).
    void Mark(CNode* node, int mode = -1, bool notify = true);
    void MarkAll(const std::vector<CNode*>& molecules);
    void UnmarkSubtree(CNode* node);
    void Clear() { m_marked.clear(); }
    bool IsMarked(CNode* node) const { return m_marked.count(node) != 0; }
    int Count() const { return static_cast<int>(m_marked.size()); }
    // Selects every marked node in the model.
    void SelectMarked() const;

    // Background and text colour of an item (0x00BBGGRR) from its mark and its node's selection.
    static void ItemColors(bool marked, bool selected, bool partial, COLORREF* background, COLORREF* text);

private:
    void SetSubtree(CNode* node, bool marked);

    std::unordered_set<CNode*> m_marked;
    int m_nMode = MODE_SINGLE;
};
