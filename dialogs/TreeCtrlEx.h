// The tree of the tree explorer: molecules, chains, residues and atoms, made lazily as branches open
// (a large entry opens at once), coloured by each node's mark and selection, and marking nodes on
// clicks as the mode says (Shift-click marks the run of visible items from the anchor).
#pragma once

#include <QTreeWidget>

#include <functional>
#include <vector>

#include "dialogs/TreeMarks.h"

class CNode;

class CTreeCtrlEx : public QTreeWidget {
    Q_OBJECT
public:
    explicit CTreeCtrlEx(QWidget* parent = nullptr);

    // Replaces every item by the molecules' roots (children are made when a branch opens).
    void SetRoots(const std::vector<CNode*>& molecules);
    CNode* NodeOf(QTreeWidgetItem* item) const;
    // The item of a node, making the branches above it; null for a node not in the tree.
    QTreeWidgetItem* ItemOf(CNode* node);
    // Collapses everything, then opens the given number of levels below the roots (0: all closed).
    void ExpandLevels(int levels);

    CTreeMarks& Marks() { return m_marks; }
    void SetMode(int mode) { m_marks.SetMode(mode); }
    int GetMode() const { return m_marks.GetMode(); }
    void MarkItem(QTreeWidgetItem* item, int mode, bool notify);
    void SetSkip(bool skip) { m_bSkip = skip; }

    // Called after every marking a click makes (the dialog updates its buttons).
    std::function<void()> m_onMarksChanged;
    // Called when a mouse click made an item current (the dialog marks it and enables Apply).
    std::function<void(QTreeWidgetItem*)> m_onMouseSelect;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Populate(QTreeWidgetItem* item);
    QTreeWidgetItem* MakeItem(CNode* node);

    CTreeMarks m_marks;
    QTreeWidgetItem* m_pAnchor = nullptr;
    bool m_bSkip = false;
    bool m_bMousePress = false;
};
