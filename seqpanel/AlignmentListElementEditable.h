// The sequence editor's row: the first two sequences of an alignment store, drawn from a private
// working copy with their mark states, the primary colour scheme and one colour band per column scheme
// below them. Pointer positions become cells of the working copy, on which the editor's gestures act
// (CAlignmentEditSession); the application's store is written only when the editor applies.
#pragma once

#include "seqpanel/AlignmentEditSession.h"
#include "seqpanel/AlignmentListElement.h"

class CAlignmentStore;

class CAlignmentListElementEditable : public CAlignmentListElement {
public:
    // The colour of a cell of a marked gap run.
    static constexpr COLORREF MARKED_GAP_COLOR = 0xA0A0A0;
    // The colour bands of the column schemes: height, gap below the second line, margin, spacing.
    static constexpr int BAR_HEIGHT = 2;
    static constexpr int BAR_GAP = 3;
    static constexpr int BAR_MARGIN = 1;
    static constexpr int BAR_SPACING = 2;

    explicit CAlignmentListElementEditable(CListElementProperties* settings);

    // Binds the host's store (null: an empty working copy). Returns 1.
    int SetAlignmentStore(CAlignmentStore* host);
    CAlignmentStore* GetWorkingStore() const { return m_session.GetWorkingStore(); }
    CAlignmentEditSession& GetSession() { return m_session; }
    const CAlignmentEditSession& GetSession() const { return m_session; }
    bool IsModified() const { return m_session.IsModified(); }
    void RevertToHost() { m_session.RevertToHost(); }
    bool SelectStoreCells(int c0, int r0, int c1, int r1, int mode, int state, bool gapsOnly) {
        return m_session.SelectStoreCells(c0, r0, c1, r1, mode, state, gapsOnly);
    }
    bool ResetMarks(int state, bool gapsOnly) { return m_session.ResetMarks(state, gapsOnly); }

    // The cell of the working copy under a client point; false in the label column.
    bool CellAt(int x, int y, int& column, int& line) const;
    bool IsCellAt(int x, int y, int mask, int value) const;
    bool IsGapAt(int x, int y) const;
    // Runs a gesture step at a client point (see CEditGestures).
    void Perform(CEditGestures::EStep step, int x, int y);

    // The heading drawn over the two lines: the alignment's name, and how many of its sequences are
    // shown when it holds more than two ("opuntia.aln (showing 2 of 7 sequences)").
    std::string GetCaption() const;
    // The alignment's name, as the heading gives it (an unnamed alignment keeps the row's default name).
    std::string GetName() const override;

    // ---- the row
    bool SetAlignment(CAlignment* alignment) override;  // refused: the row shows a store
    COLORREF GetStateColor(int state, const CResidue* residue) const override;
    COLORREF GetKindColor(int kind) const override;
    void SelectSequenceText(const char* text) override;
    void Apply() override;
    bool Draw(QPainter* painter, int left, int top, int right, int bottom) override;
    int GetWidthPixels() override;
    int GetHeightPixels() override;
    int MeasureLabelWidth() override;
    int CountColumns() override;
    bool GetTextAt(int x, int y, std::string& text) override;
    void DrawCaption(QPainter* painter, int left, int right) override;
    // Select all and Deselect all leave the row alone: its marks live in the working copy.
    bool SetAllStates(int state) override;
    bool IsAllNormal() const override { return true; }
    // A rubber band selects residue cells only.
    bool SelectCells(int c0, int l0, int c1, int l1, int mode, int state) override;
    // The mark state of a cell (-1 outside the grid) and its background as drawn.
    int GetCellState(int line, int column) const override;
    COLORREF GetCellColor(int line, int column) const override;
    bool FindResidue(const CResidue*, int&, int&) const override { return false; }

private:
    // Height of the column-scheme bands (0 without schemes).
    int BarStripHeight() const;
    // Pixels the row labels' ink reaches below the second line in the grid's font (0 when none):
    // the row grows by them so that the grid's bottom line never cuts a label.
    int LabelOverhang() const;
    // The cell's letter colour by its word.
    COLORREF SymbolColor(int word) const;

    CAlignmentEditSession m_session;
};
