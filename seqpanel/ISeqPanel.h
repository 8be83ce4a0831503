// The interface through which the application drives the sequence viewer and the sequence editor,
// and the library's exported factory and release functions. The application never sees the windows'
// classes: it creates each window once, calls it through this interface and releases it at exit.
#pragma once

#include "app/controls/WindowDefs.h"
#include "model/Vector.h"

class CAlignmentStore;
class CMolecule;
class CResidue;
class CSeqPanelHost;

class CISeqPanel {
public:
    virtual void SetShowHeaders(bool show) = 0;
    virtual bool GetShowHeaders() = 0;
    // Vertical scroll in lines: 0 or minus the first visible line. False when out of range.
    virtual bool SetRowOffset(int offset) = 0;
    virtual int GetRowOffset() = 0;
    // Horizontal scroll: the first visible column. False when out of range.
    virtual bool SetFirstColumn(int column) = 0;
    virtual int GetFirstColumn() = 0;
    // 1 Normal, 2 OR, 3 XOR; other values leave the mode as it is.
    virtual void SetSymbolSelectionMode(int mode) = 0;
    virtual int GetSymbolSelectionMode() = 0;
    // 4 Rectangle, 5 Columns, 6 Lines; other values leave the style as it is.
    virtual void SetAreaSelectionStyle(int style) = 0;
    virtual int GetAreaSelectionStyle() = 0;
    // Flags the cells showing the residue (null clears every highlight) and scrolls to the first one.
    virtual int HighlightResidue(CResidue* residue) = 0;
    // The editor edits a private copy of the store; the viewer ignores it and returns 0. The editor
    // returns -1, keeping its binding and edits, when the user keeps edits not applied yet: the host
    // then calls off what was to replace them (a new scene, the program's end).
    virtual int SetAlignmentStore(CAlignmentStore* store) = 0;
    virtual void AddAlignments(CVector_CAlignment* alignments) = 0;
    virtual void AddAlignment(CAlignment* alignment) = 0;
    virtual void AddMolecules(CVector_CNode* molecules) = 0;
    virtual void AddMolecule(CMolecule* molecule) = 0;
    virtual void SetAlignments(CVector_CAlignment* alignments) = 0;
    virtual void SetAlignment(CAlignment* alignment) = 0;
    // Replaces every row by one row per molecule (a line per chain that is not a heterogen chain).
    virtual void SetMolecules(CVector_CNode* molecules) = 0;
    virtual void SetMolecule(CMolecule* molecule) = 0;
    virtual void Reserved(int value) = 0;
    // The windows are modeless: a modal run returns -1 at once and shows nothing.
    virtual int DoModal() = 0;
    virtual void Show() = 0;
    // Repaints from the current selection of the model.
    virtual int Refresh() = 0;
    // The seven colours (0x00BBGGRR): background, unselected, applied, user selection, user selection
    // of applied, symbol foreground, selected header. Setting them does not repaint.
    virtual void SetBackgroundColor(COLORREF color) = 0;
    virtual void SetUnselectedColor(COLORREF color) = 0;
    virtual void SetAppliedColor(COLORREF color) = 0;
    virtual void SetUserSelectionColor(COLORREF color) = 0;
    virtual void SetUserSelectionOfAppliedColor(COLORREF color) = 0;
    virtual void SetSymbolForegroundColor(COLORREF color) = 0;
    virtual void SetSelectedHeaderColor(COLORREF color) = 0;
    virtual COLORREF GetBackgroundColor() = 0;
    virtual COLORREF GetUnselectedColor() = 0;
    virtual COLORREF GetAppliedColor() = 0;
    virtual COLORREF GetUserSelectionColor() = 0;
    virtual COLORREF GetUserSelectionOfAppliedColor() = 0;
    virtual COLORREF GetSymbolForegroundColor() = 0;
    virtual COLORREF GetSelectedHeaderColor() = 0;

protected:
    // Never deleted through the interface: the release functions delete the window behind it.
    ~CISeqPanel() = default;
};

#define SEQPANEL_EXPORT __attribute__((visibility("default")))

// The host may be null: the window then works but reports nothing. Null when the window cannot be made.
extern "C++" SEQPANEL_EXPORT CISeqPanel* CreateSeqPanel(CSeqPanelHost* host);
extern "C++" SEQPANEL_EXPORT CISeqPanel* CreateSeqEditorDialog(CSeqPanelHost* host);
// Delete the window behind the pointer (when not null), null the pointer and return true.
extern "C++" SEQPANEL_EXPORT bool DestroySeqPanel(CISeqPanel*& panel);
extern "C++" SEQPANEL_EXPORT bool DestroySeqEditorDialog(CISeqPanel*& panel);
// Builds a viewer without a host and asks it to run modally, which returns at once.
extern "C++" SEQPANEL_EXPORT void Test();
