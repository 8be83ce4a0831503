// A grid row showing one molecule: one symbol line per chain that is not a heterogen chain, one cell
// per residue, with a coloured secondary-structure stroke under each letter. A cell keeps only its
// state and highlight flag (one byte); the residues are read from the chains when needed.
#pragma once

#include <cstdint>
#include <vector>

#include "seqpanel/BaseListElement.h"

class CChain;

class CMoleculeListElement : public CBaseListElement {
public:
    CMoleculeListElement(CListElementProperties* settings, CMolecule* molecule);

    std::string GetName() const override;
    void HighlightResidue(CResidue* residue) override;
    void SelectSequenceText(const char* text) override;
    bool GetTextAt(int x, int y, std::string& text) override;
    bool IsPartialSelected() override;
    int CountCells() override;
    void PrepareApply(bool select) override;
    void Apply() override;
    bool SetMolecule(CMolecule* molecule) override;
    bool Draw(QPainter* painter, int left, int top, int right, int bottom) override;
    int GetWidthPixels() override;
    int GetHeightPixels() override;
    int MeasureLabelWidth() override;
    int CountLines() override;
    int CountColumns() override;
    void DrawCaption(QPainter* painter, int left, int right) override;
    bool SetAllStates(int state) override;
    bool SelectCells(int c0, int l0, int c1, int l1, int mode, int state) override;
    int GetCellState(int line, int column) const override;
    COLORREF GetCellColor(int line, int column) const override;
    bool FindResidue(const CResidue* residue, int& line, int& column) const override;

    CMolecule* GetMolecule() const { return m_pMolecule; }
    int CountListedChains() const { return static_cast<int>(m_chains.size()); }

private:
    static constexpr std::uint8_t STATE_BITS = 0x03;
    static constexpr std::uint8_t HIGHLIGHT_BIT = 0x80;

    CResidue* GetResidue(int line, int column) const;
    const char* CaptionText() const;

    std::vector<CChain*> m_chains;                  // the listed chains, in the molecule's order
    std::vector<std::vector<std::uint8_t>> m_lines;  // one cell per residue of each listed chain
    int m_nLongest = 0;
    CMolecule* m_pMolecule = nullptr;
};
