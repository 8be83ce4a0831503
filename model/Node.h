// The base of every node of a structure tree (molecule, chain, residue, atom): parent, bounding
// box, the display record, value arrays, selection with per-node counters, two-phase hide/show, and
// display properties applied from and extracted into a context. Only what every atom needs is a
// field here: the child list and the view's backbone sphere belong to the nodes with children
// (BranchNode.h), and the rare value arrays are kept in a table beside the nodes.
#pragma once

#include <memory>
#include <string>

#include "model/PropertyManager.h"
#include "model/Vector.h"
#include "vectrix/Tuple3f.h"

class CNode;
class CRenderingContext;
class CRenderingContextEntity;

// The display record of one node: group, flags, and the show mode, style and colour scheme
// last applied to it.
class CNodeProperty {
public:
    // The record is a member of its node, never deleted on its own: no virtual destructor, so
    // that an atom's record carries no table pointer.
    CNodeProperty() = default;
    CNodeProperty(const CNodeProperty&) = delete;
    CNodeProperty& operator=(const CNodeProperty&) = delete;

    int m_group = 0;
    int m_flags = 0;
    int m_showMode = 0;
    int m_style = 0;
    int m_scheme = 0;
    // No pointer back to the node: the record is always a member of its node.
};

class CAtomNodeProperty : public CNodeProperty {};
class CResidueNodeProperty : public CNodeProperty {};

// A float array kept on a node under a key mask (per-vertex surface potentials of a molecule).
class CMaskedValues {
public:
    CMaskedValues() = default;
    CMaskedValues(const CMaskedValues&) = delete;
    CMaskedValues& operator=(const CMaskedValues&) = delete;

    void Clear() {
        m_values.reset();
        m_mask = 0;
        m_count = 0;
        m_min = 0.0f;
        m_max = 0.0f;
    }

    std::unique_ptr<float[]> m_values;
    int m_mask = 0;
    int m_count = 0;
    float m_min = 0.0f;
    float m_max = 0.0f;
};

class CNode {
public:
    // Atom-kind bits of an atom's flag word.
    static int CA_ATOM_MASK;
    static int HETEROGEN_MASK;
    static int SOLVENT_MASK;

    // The longest text GetSelectionInfo gives (the text is cut there).
    static constexpr std::size_t SELECTION_INFO_LENGTH = 199;

    CNode();
    virtual ~CNode();
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    // Tree access; a leaf has no children.
    virtual CNode* GetParent() const { return m_parent; }
    virtual int CountChildren() const { return 0; }
    virtual CNode* GetChild(int) const { return nullptr; }

    // Selection. A node is selected when it was selected itself or all its children are;
    // partially selected when it or anything below it is selected.
    virtual void Select();
    virtual void Deselect();
    virtual int IsSelected() const;
    virtual int IsPartialSelected() const;
    virtual void InverseSelection();
    virtual void OneChildSelected();
    virtual void OneChildDeselected();
    virtual void GetSelectedObjects(CVector_CNode* list);
    virtual void GetSelectedParents(CVector_CNode* list);

    // Display properties.
    virtual void UpdateProperties(CRenderingContext* context, int changedGroups);
    virtual void ProcessShowMode(CRenderingContextEntity* group);
    virtual void SetProperties(CRenderingContext* context);
    virtual void ExtractContext(CRenderingContext* context);
    virtual int HasGroup(int mask) const;

    // Two-phase hide and show: Hide and Show mark this node only; ApplyChanges and CancelChanges
    // settle or drop the marks of the whole subtree.
    virtual int IsHidden() const;
    virtual void Hide();
    virtual void Show();
    virtual void ApplyChanges();
    virtual void CancelChanges();
    // The view's culling mark of the last frame (VISIBLE when the node's bounding sphere met the
    // frustum). It is kept beside the display record, never in its flag word: the view marks every
    // frame, also while a task reads the flags on its worker thread.
    virtual int IsVisible() const;
    virtual void SetUnvisible();
    virtual void SetVisible();

    // A one-line description, at most SELECTION_INFO_LENGTH characters.
    virtual std::string GetSelectionInfo() const = 0;
    virtual void CalculateBounds();

    virtual float* GetValuesByMask(int mask, int& count) const;
    virtual CMaskedValues* CreateMaskedValues(int mask, int count);
    virtual float GetMinValueByMask(int mask, int& found) const;
    virtual float GetMaxValueByMask(int mask, int& found) const;
    // The node's value arrays, null before the first CreateMaskedValues; owned by the node.
    CVector_CMaskedValues* GetMaskedValuesList() const;

    // Ends a node its owner is done with: deletes one built with new, only destroys one built in
    // its molecule's blocks (which free the memory with the molecule).
    static void Dispose(CNode* node);

    // Whether the node is hidden once its pending marks are settled: a pending hide, or hidden
    // without a pending show.
    int IsHiddenAfterApply() const;

    // Box helpers shared by the node kinds: copy or widen by another node's box, and derive the
    // centre and size (diagonal) from the box.
    void CopyBox(const CNode& other);
    void WidenBox(const CNode& other);
    void SetCenterAndSize();

    float m_minX = 0.0f, m_maxX = 0.0f, m_minY = 0.0f, m_maxY = 0.0f, m_minZ = 0.0f, m_maxZ = 0.0f; // Å
    CPoint3f m_center;
    float m_size = 0.0f;           // box diagonal; an atom's radius for atoms
    CNodeProperty* m_property = nullptr;  // the node's own record (a member of the node kind)
    CNode* m_parent = nullptr;
    int m_selectedChildren = 0;    // always 0 on a leaf
    // Two bits in one byte, so that no node kind grows (an atom fills its last byte). After the
    // node is built only the culling writes the byte, on the user-interface thread: m_inBlock is
    // set once as the node is made. (Constructor-initialised: bit-fields take no member default.)
    bool m_inBlock : 1;            // built in its molecule's blocks: Dispose does not delete it
    bool m_visible : 1;            // the culling mark (IsVisible)

protected:
    // Cuts a formatted description to the pinned length.
    static std::string LimitInfo(std::string text);

private:
    void ApplyContext(CRenderingContext* context);
    CMaskedValues* FindMaskedValues(int mask) const;

    bool m_hasValues = false;      // the value table holds arrays of this node
};
