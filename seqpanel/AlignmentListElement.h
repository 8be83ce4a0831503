// A grid row showing one pairwise structure alignment: two symbol lines, one per aligned chain, one
// cell per alignment column, built from the alignment's runs. Gaps show as '~'; letters are coloured
// by the kind of run (block, flank, facing a gap). A cell is one byte (state, highlight flag, kind)
// and a residue index of two bytes (four for very long chains). Cells of unknown runs, or that the
// runs never reached, show no residue.
#pragma once

#include <cstdint>
#include <vector>

#include "seqpanel/BaseListElement.h"

class CAlignment;
class CChain;

class CAlignmentListElement : public CBaseListElement {
public:
    // Cell kinds, with the codes of the alignment store's cell word where they exist.
    static constexpr int KIND_NONE = 0;        // no residue: never reached by a run
    static constexpr int KIND_GAP = 1;
    static constexpr int KIND_FACING_GAP = 2;  // a residue facing a gap in the other chain
    static constexpr int KIND_BLOCK = 4;
    static constexpr int KIND_FLANK = 5;
    static constexpr int KIND_OTHER = 6;       // a run of unknown type: no residue

    // The alignment may be null (the editor's row builds its lines from a store instead).
    CAlignmentListElement(CListElementProperties* settings, CAlignment* alignment = nullptr);

    // Rebuilds the two lines from the alignment's runs; false (and no lines) without two chains.
    virtual bool SetAlignment(CAlignment* alignment);
    // Background of a residue cell by its state and the residue's selection in the model.
    virtual COLORREF GetStateColor(int state, const CResidue* residue) const;
    // Letter colour by the kind of run.
    virtual COLORREF GetKindColor(int kind) const;

    std::string GetName() const override;
    void HighlightResidue(CResidue* residue) override;
    void SelectSequenceText(const char* text) override;
    bool IsPartialSelected() override;
    int CountCells() override;
    void PrepareApply(bool select) override;
    void Apply() override;
    bool Draw(QPainter* painter, int left, int top, int right, int bottom) override;
    int GetHeightPixels() override;
    int MeasureLabelWidth() override;
    int CountLines() override;
    int CountColumns() override;
    void DrawCaption(QPainter* painter, int left, int right) override;
    bool SetAllStates(int state) override;
    bool IsAllNormal() const override { return m_nUserSelected == 0 && !m_bHasUnset; }
    bool SelectCells(int c0, int l0, int c1, int l1, int mode, int state) override;
    int GetCellState(int line, int column) const override;
    COLORREF GetCellColor(int line, int column) const override;
    bool FindResidue(const CResidue* residue, int& line, int& column) const override;

    CAlignment* GetAlignment() const { return m_pAlignment; }
    int GetCellKind(int line, int column) const;
    // The residue a cell shows; null for gaps and cells without a residue.
    CResidue* GetCellResidue(int line, int column) const;

    // Background of cells without a residue or without a state.
    COLORREF m_defaultColor = 0xFFFFFF;

protected:
    // A cell is one byte: state (bits 0-1), highlight flag (bit 2) and kind (bits 3-5). The residue
    // index of a cell lies beside it, in 16 bits when both chains are short enough, else in 32.
    using Cell = std::uint8_t;
    static constexpr Cell STATE_MASK = 0x03;
    static constexpr Cell HIGHLIGHT_BIT = 0x04;
    static constexpr int KIND_SHIFT = 3;

    static Cell MakeCell(int kind) { return static_cast<Cell>(kind << KIND_SHIFT); }
    static int KindOf(Cell cell) { return cell >> KIND_SHIFT; }
    static int StateOf(Cell cell) { return cell & STATE_MASK; }
    static bool HasResidue(Cell cell) {
        const int kind = KindOf(cell);
        return kind == KIND_FACING_GAP || kind == KIND_BLOCK || kind == KIND_FLANK;
    }
    static void SetState(Cell& cell, int state) {
        cell = static_cast<Cell>((cell & ~STATE_MASK) | (state & STATE_MASK));
    }
    // The chain residue index a cell holds (0 for cells without a residue).
    int ResidueIndex(int line, int column) const;
    void SetResidueIndex(int line, int column, int index);
    CChain* LineChain(int line) const { return line == 0 ? m_pChain1 : line == 1 ? m_pChain2 : nullptr; }
    const char* CaptionText() const;

    CAlignment* m_pAlignment = nullptr;
    CChain* m_pChain1 = nullptr;
    CChain* m_pChain2 = nullptr;
    std::vector<Cell> m_lines[2];
    std::vector<std::uint16_t> m_shortIndex[2];  // chains of at most 65,536 residues
    std::vector<std::uint32_t> m_longIndex[2];   // longer chains
    int m_nColumns = 0;
    int m_nCells = -1;  // residue cells, counted on first use
    bool m_bHasUnset = true;  // some cells were never given a state
};
