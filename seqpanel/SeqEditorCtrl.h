// The sequence editor's grid: the shared sequence grid with the editor's pointer gestures on top
// (gap selection and gap-run moves, fragmentation drags, double-click on a gap, a rubber band over
// residues) and one editable row bound to the application's alignment store. Apply hands the working
// copy back to that store; Undo copies the store in again.
#pragma once

#include "seqpanel/BaseListCtrl.h"
#include "seqpanel/EditGestures.h"

class CAlignmentListElementEditable;
class CAlignmentStore;
class CEditListElementProperties;

class CSeqEditorCtrl : public CBaseListCtrl {
    Q_OBJECT
public:
    explicit CSeqEditorCtrl(QWidget* parent = nullptr);

    // Replaces every row by one editable row over the host's store (null: an empty row). Returns 0.
    int SetAlignmentStore(CAlignmentStore* host);
    CAlignmentStore* GetHostStore() const { return m_pHostStore; }
    // The working copy of the first row; null without an editable first row.
    CAlignmentStore* GetWorkingStore() const;
    CEditListElementProperties* GetEditSettings() const;
    // Changes pending: a working copy differs from its store as bound or last applied.
    virtual bool IsModified() const;
    // The working copy of the first row (GetWorkingStore) was written to a file.
    void MarkWorkingStoreSaved();
    // Changes pending that no save since the binding holds (CAlignmentEditSession::HasUnsavedChanges).
    bool HasUnsavedChanges() const;
    // More sequences in a bound alignment than the editor shows.
    bool HasRowsNotShown() const;

    // Commits the marks to the structure and hands every working copy back to its store. False when a
    // row holds changes but there is no store to take them, or the copy failed.
    bool ApplyEdits();
    void Apply() override { ApplyEdits(); }
    void Undo();
    void RemoveGappedColumns();
    void RemoveSelectedGaps();
    // An unbound editable row (the alignment is not used); null when the settings are not the editor's.
    CBaseListElement* AddAlignment(CAlignment* alignment) override;
    // The window two levels up: the editor (the grid lies in a frame).
    CListCtrlOwner* GetNotifyOwner() override;

    const CEditGestures& GetGestures() const { return m_gestures; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The painted editable rows, in row order.
    std::vector<CAlignmentListElementEditable*> EditableRows(bool paintedOnly) const;
    // Runs gesture steps at a client point.
    void Run(const std::vector<CEditGestures::EStep>& steps, const QPoint& point);
    static CEditGestures::SKeys Keys(const QMouseEvent* event);

    CAlignmentStore* m_pHostStore = nullptr;
    CEditGestures m_gestures;
};
