// Items, lazy branches, colours and clicks of the tree explorer's tree.
#include "dialogs/TreeCtrlEx.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"

namespace {
// Each item carries its node pointer and a flag saying its children have been created.
const int NODE_ROLE = Qt::UserRole;
const int POPULATED_ROLE = Qt::UserRole + 1;

QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Paints each item in the colours of its mark and its node's selection; the control's own
// highlight never hides them.
class CMarkDelegate : public QStyledItemDelegate {
public:
    explicit CMarkDelegate(CTreeCtrlEx* tree) : QStyledItemDelegate(tree), m_pTree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The pointer was stored as void* by MakeItem and is cast back here.
        auto* node = static_cast<CNode*>(index.data(NODE_ROLE).value<void*>());
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // Clearing the selected and focus states keeps the style from painting its own highlight
        // over the mark colours.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (node) {
            // A selected node counts as selected, not as partly selected.
            const bool selected = node->IsSelected() != 0;
            const bool partial = !selected && node->IsPartialSelected() != 0;
            COLORREF background = 0, text = 0;
            // The background is filled before the base paint, which then draws the text in the
            // chosen text colour.
            CTreeMarks::ItemColors(m_pTree->Marks().IsMarked(node), selected, partial, &background, &text);
            painter->fillRect(o.rect, ToColor(background));
            o.palette.setColor(QPalette::Text, ToColor(text));
        }
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    CTreeCtrlEx* m_pTree;
};

// A molecule with a null or empty name gets a placeholder. A chain shows its one-character id. A
// node of no listed type gets an empty text.
QString NodeText(CNode* node) {
    if (auto* molecule = dynamic_cast<CMolecule*>(node))
        return molecule->GetName() && *molecule->GetName() ? QString::fromLatin1(molecule->GetName()).trimmed()
                                                           : QString("<<Molecule name>>");
    if (auto* chain = dynamic_cast<CChain*>(node))
        return QString(QChar::fromLatin1(chain->m_id));
    if (auto* residue = dynamic_cast<CResidue*>(node))
        return QString::fromLatin1(residue->m_name);
    if (auto* atom = dynamic_cast<CAtom*>(node))
        return QString::fromLatin1(atom->m_name);
    return {};
}
} // namespace

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setMouseTracking(true);
    setItemDelegate(new CMarkDelegate(this));
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Populate(item); });
    // m_bMousePress is only set during the base mousePressEvent, so keyboard or programmatic
    // changes of the current item do not call m_onMouseSelect.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (current && m_bMousePress && m_onMouseSelect)
            m_onMouseSelect(current);
    });
}

QTreeWidgetItem* CTreeCtrlEx::MakeItem(CNode* node) {
    auto* item = new QTreeWidgetItem(QStringList{NodeText(node)});
    item->setData(0, NODE_ROLE, QVariant::fromValue(static_cast<void*>(node)));
    // The indicator shows an expander before any child item exists, so children can be created
    // lazily on expansion.
    if (CTreeMarks::CountChildren(node) > 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void CTreeCtrlEx::SetRoots(const std::vector<CNode*>& molecules) {
    clear();
    // clear() deletes all items, so the anchor would point at a deleted item.
    m_pAnchor = nullptr;
    QList<QTreeWidgetItem*> roots;
    for (CNode* molecule : molecules)
        if (molecule)
            roots.append(MakeItem(molecule));
    addTopLevelItems(roots);
}

CNode* CTreeCtrlEx::NodeOf(QTreeWidgetItem* item) const {
    return item ? static_cast<CNode*>(item->data(0, NODE_ROLE).value<void*>()) : nullptr;
}

void CTreeCtrlEx::Populate(QTreeWidgetItem* item) {
    if (!item || item->data(0, POPULATED_ROLE).toBool())
        return;
    // The flag is set before the children are made; expanding again adds no duplicates. Null
    // children are skipped.
    item->setData(0, POPULATED_ROLE, true);
    CNode* node = NodeOf(item);
    QList<QTreeWidgetItem*> children;
    const int n = CTreeMarks::CountChildren(node);
    children.reserve(n);
    for (int k = 0; k < n; ++k)
        if (CNode* child = CTreeMarks::GetChild(node, k))
            children.append(MakeItem(child));
    item->addChildren(children);
}

// Works down from the root: the parent's item is found first, its children are created if needed,
// then the node is looked for among them. A node without a parent is looked for among the
// top-level items only.
QTreeWidgetItem* CTreeCtrlEx::ItemOf(CNode* node) {
    if (!node)
        return nullptr;
    CNode* parent = CTreeMarks::GetParent(node);
    if (!parent) {
        for (int k = 0; k < topLevelItemCount(); ++k)
            if (NodeOf(topLevelItem(k)) == node)
                return topLevelItem(k);
        return nullptr;
    }
    QTreeWidgetItem* above = ItemOf(parent);
    if (!above)
        return nullptr;
    Populate(above);
    for (int k = 0; k < above->childCount(); ++k)
        if (NodeOf(above->child(k)) == node)
            return above->child(k);
    return nullptr;
}

void CTreeCtrlEx::ExpandLevels(int levels) {
    setUpdatesEnabled(false);
    collapseAll();
    // Depth 0 is a top-level item, so levels=1 expands only the roots and 0 expands nothing.
    // setExpanded also fires itemExpanded, and the populated flag makes that second Populate do
    // nothing.
    std::function<void(QTreeWidgetItem*, int)> open = [&](QTreeWidgetItem* item, int depth) {
        if (depth >= levels)
            return;
        Populate(item);
        item->setExpanded(true);
        for (int k = 0; k < item->childCount(); ++k)
            open(item->child(k), depth + 1);
    };
    for (int k = 0; k < topLevelItemCount(); ++k)
        open(topLevelItem(k), 0);
    setUpdatesEnabled(true);
}

void CTreeCtrlEx::MarkItem(QTreeWidgetItem* item, int mode, bool notify) {
    CNode* node = NodeOf(item);
    if (!node)
        return;
    // The mode goes to CTreeMarks::Mark unchanged. The viewport is repainted because the delegate
    // colours items by their marks.
    m_marks.Mark(node, mode, notify);
    viewport()->update();
    if (notify && m_onMarksChanged)
        m_onMarksChanged();
}

void CTreeCtrlEx::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    // The current item before the press is kept, so a press on the item that was already current
    // can be told apart from one that changes it.
    QTreeWidgetItem* remembered = currentItem();
    m_bMousePress = true;
    QTreeWidget::mousePressEvent(event);
    m_bMousePress = false;
    QTreeWidgetItem* hit = itemAt(p);
    // The mark with mode -1 applies only to a left press inside the already current item's
    // rectangle. m_bSkip suppresses it for one press and is cleared after every left press.
    if (!m_bSkip && hit && hit == remembered && visualItemRect(hit).contains(p))
        MarkItem(hit, -1, true);
    m_bSkip = false;
    QTreeWidgetItem* current = currentItem();
    if ((event->modifiers() & Qt::ShiftModifier) && m_pAnchor && current) {
        // The run of visible items between the anchor and the new item, marked in add mode.
        QTreeWidgetItem* upper = m_pAnchor;
        QTreeWidgetItem* lower = current;
        // Screen positions decide which end is the top, whichever was clicked first.
        if (visualItemRect(lower).top() < visualItemRect(upper).top())
            std::swap(upper, lower);
        for (QTreeWidgetItem* it = upper; it; it = itemBelow(it)) {
            // Each item from the top end down, through itemBelow, is marked and reported on its
            // own. A shift press does not move the anchor.
            MarkItem(it, CTreeMarks::MODE_ADD, true);
            if (it == lower)
                break;
        }
    } else if (current) {
        m_pAnchor = current;
    }
    viewport()->update();
    // The marks-changed callback runs after every left press, whether or not anything was marked.
    if (m_onMarksChanged)
        m_onMarksChanged();
}
