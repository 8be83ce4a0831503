// Selection counters, hide/show marks, display properties, bounds and value arrays of a node.
#include "model/Node.h"

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "model/RenderingContext.h"

// The three masks are distinct bits, so they can be combined in one int.
int CNode::CA_ATOM_MASK = 1;
int CNode::HETEROGEN_MASK = 2;
int CNode::SOLVENT_MASK = 4;

namespace {

// The value arrays of the nodes that have any (a molecule's surface potentials), by node: kept
// beside the tree so that the atoms, which never have any, carry no field for them. A surface task
// fills them on its worker thread; the lock keeps the table whole.
struct CValueTable {
    std::mutex lock;
    // Each entry owns its list; ~CNode deletes the CMaskedValues the list points to.
    std::unordered_map<const CNode*, std::unique_ptr<CVector_CMaskedValues>> lists;
};

// Never destroyed: a node may outlive the static objects at exit.
CValueTable& Values() {
    // A function-local static is initialised once even if the first call comes from a worker
    // thread.
    static CValueTable* table = new CValueTable();
    return *table;
}

} // namespace

// m_inBlock starts false for nodes made with new; NewAtom and NewResidue set it after building in
// the blocks.
CNode::CNode() : m_center(0.0f, 0.0f, 0.0f), m_inBlock(false), m_visible(false) {}

CNode::~CNode() {
    // The flag spares nodes without value arrays, such as atoms, from taking the lock.
    if (!m_hasValues)
        return;
    std::unique_ptr<CVector_CMaskedValues> list;
    {
        CValueTable& table = Values();
        std::lock_guard<std::mutex> hold(table.lock);
        auto found = table.lists.find(this);
        if (found == table.lists.end())
            return;
        // The list is moved out under the lock, and its entries are deleted after the lock is
        // released.
        list = std::move(found->second);
        table.lists.erase(found);
    }
    for (int i = 0; i < list->Size(); ++i)
        delete list->Get(i);
}

void CNode::Dispose(CNode* node) {
    if (!node)
        return;
    // For a node in the blocks only the destructor runs; its memory stays with the arena.
    if (node->m_inBlock)
        node->~CNode();
    else
        delete node;
}

// --- selection -------------------------------------------------------------------------------

void CNode::Select() {
    // The early return keeps the parent's counter from being raised twice for one child.
    if (IsSelected())
        return;
    if (m_property)
        m_property->m_flags |= CPropertyManager::SELECTED_NODE;
    if (CNode* parent = GetParent())
        parent->OneChildSelected();
    // Each child's Select calls OneChildSelected on this node, which is already selected. For
    // three children the counter goes 1, 2, 3 and stops there, telling no one further.
    for (int i = 0; i < CountChildren(); ++i)
        if (CNode* child = GetChild(i))
            child->Select();
}

void CNode::Deselect() {
    int wasSelected = IsSelected();
    // A partly selected node still walks on, so selected descendants are cleared.
    if (!wasSelected && !IsPartialSelected())
        return;
    if (m_property)
        m_property->m_flags &= ~CPropertyManager::SELECTED_NODE;
    // Only a node that counted as selected in its parent's counter may lower it; a partly
    // selected node never told its parent anything.
    if (wasSelected) {
        if (CNode* parent = GetParent())
            parent->OneChildDeselected();
    }
    // Each child's Deselect lowers this node's counter. This node is no longer selected, so
    // nothing goes further up.
    for (int i = 0; i < CountChildren(); ++i)
        if (CNode* child = GetChild(i))
            child->Deselect();
}

int CNode::IsSelected() const { return m_property ? (m_property->m_flags & CPropertyManager::SELECTED_NODE) : 0; }

int CNode::IsPartialSelected() const {
    if (IsSelected())
        return CPropertyManager::SELECTED_NODE;
    // With nothing selected this visits the whole subtree before returning 0.
    for (int i = 0; i < CountChildren(); ++i) {
        CNode* child = GetChild(i);
        if (child && child->IsPartialSelected())
            return CPropertyManager::SELECTED_NODE;
    }
    return 0;
}

void CNode::InverseSelection() {
    int count = CountChildren();
    // Only leaves flip; parents follow through OneChildSelected and OneChildDeselected.
    if (count < 1) {
        if (IsSelected())
            Deselect();
        else
            Select();
        return;
    }
    for (int i = 0; i < count; ++i)
        if (CNode* child = GetChild(i))
            child->InverseSelection();
}

void CNode::OneChildSelected() {
    int count = CountChildren();
    // The counter is capped at the child count. For example, with two children and a counter of 1,
    // it reaches 2, which equals the count, so an unselected node becomes selected and tells its
    // parent.
    m_selectedChildren = m_selectedChildren + 1 < count ? m_selectedChildren + 1 : count;
    if (m_selectedChildren == count && !IsSelected()) {
        if (m_property)
            m_property->m_flags |= CPropertyManager::SELECTED_NODE;
        if (CNode* parent = GetParent())
            parent->OneChildSelected();
    }
}

void CNode::OneChildDeselected() {
    // The counter never falls below 0.
    m_selectedChildren = m_selectedChildren - 1 > 0 ? m_selectedChildren - 1 : 0;
    if (m_selectedChildren < CountChildren() && IsSelected()) {
        // IsSelected is 0 when m_property is null, so m_property is non-null here.
        m_property->m_flags &= ~CPropertyManager::SELECTED_NODE;
        if (CNode* parent = GetParent())
            parent->OneChildDeselected();
    }
}

void CNode::GetSelectedObjects(CVector_CNode* list) {
    // A branch with nothing selected in it is skipped whole.
    if (!list || (!IsSelected() && !IsPartialSelected()))
        return;
    if (IsSelected())
        list->Add(this);
    for (int i = 0; i < CountChildren(); ++i)
        if (CNode* child = GetChild(i))
            child->GetSelectedObjects(list);
}

void CNode::GetSelectedParents(CVector_CNode* list) {
    if (!list)
        return;
    // The walk stops at the topmost selected node of each branch. With chain A fully selected and
    // one residue of chain B selected, the list gets A and that residue.
    if (IsSelected()) {
        list->Add(this);
        return;
    }
    if (!IsPartialSelected())
        return;
    for (int i = 0; i < CountChildren(); ++i)
        if (CNode* child = GetChild(i))
            child->GetSelectedParents(list);
}

// --- display properties ----------------------------------------------------------------------

void CNode::ApplyContext(CRenderingContext* context) {
    if (!context || !m_property)
        return;
    CRenderingContextEntity* group = context->GetEntityByMask(m_property->m_group);
    if (!group)
        return;
    // A zero mask from the group means no change for that setting.
    if (int scheme = group->GetCurrentSchemeMask())
        m_property->m_scheme = scheme;
    if (int style = group->GetCurrentStyleMask())
        m_property->m_style = style;
    if (int show = group->GetCurrentShowModeMask()) {
        // The old show-mode bits are cleared from the flags before the new ones are set, so the
        // old and new show modes never stay set together.
        m_property->m_flags &= ~m_property->m_showMode;
        m_property->m_flags |= show;
        m_property->m_showMode = show;
        // This hook does nothing in CNode.
        ProcessShowMode(group);
    }
}

void CNode::UpdateProperties(CRenderingContext* context, int changedGroups) {
    // The context is applied only when this node's group is among the changed groups.
    if (m_property && (m_property->m_group & changedGroups))
        ApplyContext(context);
    // A selected or partly selected node stops the walk, and its subtree is left to the selection
    // path.
    if (IsSelected() || IsPartialSelected())
        return;
    for (int i = 0; i < CountChildren(); ++i)
        if (CNode* child = GetChild(i))
            child->UpdateProperties(context, changedGroups);
}

void CNode::ProcessShowMode(CRenderingContextEntity*) {}

void CNode::SetProperties(CRenderingContext* context) {
    // This applies the context to every node, whatever its group or selection.
    ApplyContext(context);
    for (int i = 0; i < CountChildren(); ++i)
        if (CNode* child = GetChild(i))
            child->SetProperties(context);
}

void CNode::ExtractContext(CRenderingContext* context) {
    if (!context)
        return;
    if (m_property) {
        if (CRenderingContextEntity* group = context->GetEntityByMask(m_property->m_group)) {
            // SetGroup receives this node's show mode, style and scheme, each combined by bitwise
            // OR with the group's extract mask.
            context->SetGroup(m_property->m_group, group->GetExtractShowModeMask() | m_property->m_showMode,
                              group->GetExtractStyleMask() | m_property->m_style,
                              group->GetExtractSchemeMask() | m_property->m_scheme, group->GetDisableShowMode());
        }
    }
    // The walk does not go below a selected node. A node without a group entry still passes the
    // walk on to its children.
    if (IsSelected())
        return;
    for (int i = 0; i < CountChildren(); ++i)
        if (CNode* child = GetChild(i))
            child->ExtractContext(context);
}

int CNode::HasGroup(int mask) const {
    if (m_property && m_property->m_group != 0 && mask != 0)
        return 1;
    for (int i = 0; i < CountChildren(); ++i) {
        CNode* child = GetChild(i);
        if (child && child->HasGroup(mask))
            return 1;
    }
    return 0;
}

// --- hide and show ---------------------------------------------------------------------------

int CNode::IsHidden() const {
    if (!m_property)
        return 0;
    // This is true for a settled hide or a pending one.
    return (m_property->m_flags & (CPropertyManager::HIDDEN | CPropertyManager::TEMP_HIDDEN)) ? 1 : 0;
}

int CNode::IsHiddenAfterApply() const {
    if (!m_property)
        return 0;
    // This mirrors ApplyChanges: a pending hide gives 1, HIDDEN with TEMP_RESTORED gives 0, HIDDEN
    // alone gives 1, and no marks give 0.
    int flags = m_property->m_flags;
    if (flags & CPropertyManager::TEMP_HIDDEN)
        return 1;
    return ((flags & CPropertyManager::HIDDEN) && !(flags & CPropertyManager::TEMP_RESTORED)) ? 1 : 0;
}

void CNode::Hide() {
    if (!m_property)
        return;
    // Setting one pending mark clears the other, so at most one of the two is ever pending.
    m_property->m_flags |= CPropertyManager::TEMP_HIDDEN;
    m_property->m_flags &= ~CPropertyManager::TEMP_RESTORED;
}

void CNode::Show() {
    if (!m_property)
        return;
    m_property->m_flags |= CPropertyManager::TEMP_RESTORED;
    m_property->m_flags &= ~CPropertyManager::TEMP_HIDDEN;
}

void CNode::ApplyChanges() {
    if (m_property) {
        int& flags = m_property->m_flags;
        // The restore is handled before the hide; Hide and Show never leave both set.
        if (flags & CPropertyManager::TEMP_RESTORED)
            flags &= ~(CPropertyManager::HIDDEN | CPropertyManager::TEMP_RESTORED);
        if (flags & CPropertyManager::TEMP_HIDDEN) {
            flags |= CPropertyManager::HIDDEN;
            flags &= ~CPropertyManager::TEMP_HIDDEN;
        }
    }
    for (int i = 0; i < CountChildren(); ++i)
        if (CNode* child = GetChild(i))
            child->ApplyChanges();
}

void CNode::CancelChanges() {
    if (m_property)
        m_property->m_flags &= ~(CPropertyManager::TEMP_RESTORED | CPropertyManager::TEMP_HIDDEN);
    for (int i = 0; i < CountChildren(); ++i)
        if (CNode* child = GetChild(i))
            child->CancelChanges();
}

// m_visible is apart from the hide marks and changes only through SetVisible and SetUnvisible.
int CNode::IsVisible() const { return m_visible ? CPropertyManager::VISIBLE : 0; }

void CNode::SetUnvisible() { m_visible = false; }

void CNode::SetVisible() { m_visible = true; }

// --- bounds ----------------------------------------------------------------------------------

void CNode::CopyBox(const CNode& other) {
    m_minX = other.m_minX;
    m_maxX = other.m_maxX;
    m_minY = other.m_minY;
    m_maxY = other.m_maxY;
    m_minZ = other.m_minZ;
    m_maxZ = other.m_maxZ;
}

void CNode::WidenBox(const CNode& other) {
    if (other.m_minX < m_minX) m_minX = other.m_minX;
    if (other.m_maxX > m_maxX) m_maxX = other.m_maxX;
    if (other.m_minY < m_minY) m_minY = other.m_minY;
    if (other.m_maxY > m_maxY) m_maxY = other.m_maxY;
    if (other.m_minZ < m_minZ) m_minZ = other.m_minZ;
    if (other.m_maxZ > m_maxZ) m_maxZ = other.m_maxZ;
}

void CNode::SetCenterAndSize() {
    // The size is the box diagonal. A box of 0..3, 0..4, 0..0 gives a center of (1.5, 2, 0) and a
    // size of 5.
    m_center.Set((m_minX + m_maxX) / 2.0f, (m_minY + m_maxY) / 2.0f, (m_minZ + m_maxZ) / 2.0f);
    float dx = m_maxX - m_minX, dy = m_maxY - m_minY, dz = m_maxZ - m_minZ;
    m_size = std::sqrt(dz * dz + dy * dy + dx * dx);
}

void CNode::CalculateBounds() {
    m_center.Set(0.0f, 0.0f, 0.0f);
    m_size = 0.0f;
    bool first = true;
    // Children compute their bounds first. A node with no non-null child keeps its old box and
    // recenters on it.
    for (int i = 0; i < CountChildren(); ++i) {
        CNode* child = GetChild(i);
        if (!child)
            continue;
        child->CalculateBounds();
        if (first)
            CopyBox(*child);
        else
            WidenBox(*child);
        first = false;
    }
    SetCenterAndSize();
}

// --- value arrays ----------------------------------------------------------------------------

CVector_CMaskedValues* CNode::GetMaskedValuesList() const {
    // The flag is read without the lock. The returned list lives until ~CNode erases the entry,
    // since nothing else here erases it.
    if (!m_hasValues)
        return nullptr;
    CValueTable& table = Values();
    std::lock_guard<std::mutex> hold(table.lock);
    auto found = table.lists.find(this);
    return found == table.lists.end() ? nullptr : found->second.get();
}

CMaskedValues* CNode::FindMaskedValues(int mask) const {
    CVector_CMaskedValues* list = GetMaskedValuesList();
    if (!list)
        return nullptr;
    for (int i = 0; i < list->Size(); ++i) {
        CMaskedValues* values = list->Get(i);
        if (values && values->m_mask == mask)
            return values;
    }
    return nullptr;
}

CMaskedValues* CNode::CreateMaskedValues(int mask, int count) {
    // A count below 1 gives null and creates nothing.
    if (count < 1)
        return nullptr;
    CVector_CMaskedValues* list = GetMaskedValuesList();
    if (!list) {
        CValueTable& table = Values();
        std::lock_guard<std::mutex> hold(table.lock);
        // operator[] inserts the entry for this node, which then receives a fresh list.
        auto& slot = table.lists[this];
        slot = std::make_unique<CVector_CMaskedValues>();
        list = slot.get();
        m_hasValues = true;
    }
    // An existing entry with the same mask is reused: calling with mask m and 10 twice returns the
    // same object with a new array of ten floats.
    CMaskedValues* values = FindMaskedValues(mask);
    if (!values) {
        auto created = std::make_unique<CMaskedValues>();
        // If Add fails, the unique_ptr deletes the new object.
        if (!list->Add(created.get()))
            return nullptr;
        values = created.release();
    }
    values->Clear();
    values->m_count = count;
    values->m_mask = mask;
    // make_unique<float[]> value-initialises, so every value starts at 0.
    values->m_values = std::make_unique<float[]>(static_cast<std::size_t>(count));
    return values;
}

float* CNode::GetValuesByMask(int mask, int& count) const {
    CMaskedValues* values = FindMaskedValues(mask);
    // A missing mask gives a count of 0 and a null array.
    count = values ? values->m_count : 0;
    return values ? values->m_values.get() : nullptr;
}

float CNode::GetMinValueByMask(int mask, int& found) const {
    CMaskedValues* values = FindMaskedValues(mask);
    // The found flag tells a missing mask from a real minimum of 0.
    found = values ? 1 : 0;
    return values ? values->m_min : 0.0f;
}

float CNode::GetMaxValueByMask(int mask, int& found) const {
    CMaskedValues* values = FindMaskedValues(mask);
    found = values ? 1 : 0;
    return values ? values->m_max : 0.0f;
}

std::string CNode::LimitInfo(std::string text) {
    // The text is taken by value and cut to SELECTION_INFO_LENGTH characters.
    if (text.size() > SELECTION_INFO_LENGTH)
        text.resize(SELECTION_INFO_LENGTH);
    return text;
}
