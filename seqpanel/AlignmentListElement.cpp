// The alignment row: cells from runs, drawing, selection, search, highlight and Apply.
#include "seqpanel/AlignmentListElement.h"

#include <QPainter>

#include <algorithm>

#include "model/Chain.h"
#include "model/Residue.h"
#include "model/align/Alignment.h"
#include "seqpanel/ListElementProperties.h"
#include "seqpanel/SymbolSearch.h"

namespace {
// COLORREF keeps red in its lowest byte and blue in its third, so the channels are taken out one
// by one for QColor.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
} // namespace

CAlignmentListElement::CAlignmentListElement(CListElementProperties* settings, CAlignment* alignment)
    : CBaseListElement(settings) {
    // Without an alignment the row stays empty: no columns, no chains, and Draw returns false.
    if (alignment)
        SetAlignment(alignment);
}

std::string CAlignmentListElement::GetName() const { return "<Unknown alignment>"; }

bool CAlignmentListElement::SetAlignment(CAlignment* alignment) {
    if (!alignment)
        return false;
    // Everything is cleared before the chain test, so a failed rebuild leaves an empty row with no
    // alignment, never the previous one.
    for (int l = 0; l < 2; ++l) {
        m_lines[l].clear();
        m_shortIndex[l].clear();
        m_longIndex[l].clear();
    }
    m_nColumns = 0;
    m_nCells = -1;
    m_bHasUnset = true;
    m_nUserSelected = 0;
    m_pAlignment = nullptr;
    m_pChain1 = m_pChain2 = nullptr;
    if (!alignment->m_pChain1 || !alignment->m_pChain2)
        return false;
    m_pAlignment = alignment;
    m_pChain1 = alignment->m_pChain1;
    m_pChain2 = alignment->m_pChain2;
    // A negative aligned length gives zero columns.
    m_nColumns = std::max(alignment->m_alignedLength, 0);
    const int counts[2] = {m_pChain1->CountResidues(), m_pChain2->CountResidues()};
    // Indices run from 0 to count - 1, so chains of up to 65,536 residues fit 16 bits. Example:
    // chains of 300 and 65,536 residues use the short vectors, while one of 65,537 switches both
    // lines to 32 bits. Only one vector per line is ever filled, and ResidueIndex picks the
    // non-empty one.
    const bool shortIndex = std::max(counts[0], counts[1]) <= 0x10000;
    for (int l = 0; l < 2; ++l) {
        // Every cell starts as KIND_NONE, so columns no run reaches show no residue.
        m_lines[l].assign(static_cast<size_t>(m_nColumns), MakeCell(KIND_NONE));
        if (shortIndex)
            m_shortIndex[l].assign(static_cast<size_t>(m_nColumns), 0);
        else
            m_longIndex[l].assign(static_cast<size_t>(m_nColumns), 0);
    }
    const CVector_CAlignmentElement* runs = alignment->m_vElements.get();
    for (int k = 0; runs && k < runs->Size(); ++k) {
        const CAlignmentElement* run = runs->Get(k);
        if (!run)
            continue;
        const int type = run->m_type;
        // Blocks and flanks advance both chains; GAP_SECOND_ELEMENT advances only chain 1 and
        // GAP_FIRST_ELEMENT only chain 2; GAP_ELEMENT and unknown runs advance neither.
        const bool both = type == CAlignmentElement::BLOCK_ELEMENT || type == CAlignmentElement::FLANK_ELEMENT;
        const bool advances[2] = {both || type == CAlignmentElement::GAP_SECOND_ELEMENT,
                                  both || type == CAlignmentElement::GAP_FIRST_ELEMENT};
        int kinds[2];
        switch (type) {
        case CAlignmentElement::GAP_FIRST_ELEMENT: kinds[0] = KIND_GAP, kinds[1] = KIND_FACING_GAP; break;
        case CAlignmentElement::GAP_SECOND_ELEMENT: kinds[0] = KIND_FACING_GAP, kinds[1] = KIND_GAP; break;
        case CAlignmentElement::BLOCK_ELEMENT: kinds[0] = kinds[1] = KIND_BLOCK; break;
        case CAlignmentElement::FLANK_ELEMENT: kinds[0] = kinds[1] = KIND_FLANK; break;
        case CAlignmentElement::GAP_ELEMENT: kinds[0] = kinds[1] = KIND_GAP; break;
        default: kinds[0] = kinds[1] = KIND_OTHER; break;
        }
        int next[2] = {run->m_index1, run->m_index2};
        // Run bounds are clamped to the grid, so a run reaching past the last column fills only
        // its part inside, and a negative start begins at column 0.
        const int end = std::min(run->m_alignmentEnd, m_nColumns);
        for (int j = std::max(run->m_alignmentStart, 0); j < end; ++j) {
            // A run that points past a chain's residues ends the filling: a cell never holds an
            // index that is not a residue of its chain; cells not reached show no residue.
            for (int l = 0; l < 2; ++l)
                if (advances[l] && (next[l] < 0 || next[l] >= counts[l]))
                    return true;
            for (int l = 0; l < 2; ++l) {
                m_lines[l][static_cast<size_t>(j)] = MakeCell(kinds[l]);
                // A line the run does not advance stores index 0, which is never read, because
                // such cells are gaps or have no residue.
                SetResidueIndex(l, j, advances[l] ? next[l]++ : 0);
            }
        }
    }
    return true;
}

int CAlignmentListElement::ResidueIndex(int line, int column) const {
    if (!m_shortIndex[line].empty())
        return m_shortIndex[line][static_cast<size_t>(column)];
    return static_cast<int>(m_longIndex[line][static_cast<size_t>(column)]);
}

void CAlignmentListElement::SetResidueIndex(int line, int column, int index) {
    if (!m_shortIndex[line].empty())
        m_shortIndex[line][static_cast<size_t>(column)] = static_cast<std::uint16_t>(index);
    else
        m_longIndex[line][static_cast<size_t>(column)] = static_cast<std::uint32_t>(index);
}

int CAlignmentListElement::GetCellKind(int line, int column) const {
    // -1 marks a position outside the two lines.
    if (line < 0 || line > 1 || column < 0 || column >= m_nColumns)
        return -1;
    return KindOf(m_lines[line][static_cast<size_t>(column)]);
}

CResidue* CAlignmentListElement::GetCellResidue(int line, int column) const {
    if (line < 0 || line > 1 || column < 0 || column >= static_cast<int>(m_lines[line].size()))
        return nullptr;
    const Cell cell = m_lines[line][static_cast<size_t>(column)];
    // Gap, KIND_NONE and KIND_OTHER cells hold no residue, so they give null even though they
    // store index 0.
    if (!HasResidue(cell))
        return nullptr;
    CChain* chain = LineChain(line);
    return chain ? chain->GetResidue(ResidueIndex(line, column)) : nullptr;
}

int CAlignmentListElement::GetCellState(int line, int column) const {
    if (!GetCellResidue(line, column))
        return -1;
    // -1 for cells without a residue, so gaps and empty cells never report a state.
    return StateOf(m_lines[line][static_cast<size_t>(column)]);
}

COLORREF CAlignmentListElement::GetStateColor(int state, const CResidue* residue) const {
    return StateColor(state, residue, m_defaultColor);
}

COLORREF CAlignmentListElement::GetCellColor(int line, int column) const {
    if (line < 0 || line > 1 || column < 0 || column >= static_cast<int>(m_lines[line].size()))
        return m_defaultColor;
    const Cell cell = m_lines[line][static_cast<size_t>(column)];
    // The highlight wins over the state colour and needs no residue lookup.
    if (cell & HIGHLIGHT_BIT)
        return HIGHLIGHT_COLOR;
    CResidue* residue = GetCellResidue(line, column);
    if (!m_pSettings || !residue)
        return m_defaultColor;
    return GetStateColor(StateOf(cell), residue);
}

// In COLORREF order 0xFF0000 is blue, so block letters are blue. Gaps and facing-gap residues
// share one colour, and every other kind, including KIND_NONE, is black.
COLORREF CAlignmentListElement::GetKindColor(int kind) const {
    switch (kind) {
    case KIND_GAP:
    case KIND_FACING_GAP:
        return 0x000099;
    case KIND_BLOCK:
        return 0xFF0000;
    case KIND_FLANK:
        return 0x990099;
    default:
        return 0x000000;
    }
}

bool CAlignmentListElement::IsPartialSelected() {
    // A null first chain gives false, and a partly selected first chain gives true; only otherwise
    // is the second chain asked.
    if (!m_pChain1 || m_pChain1->IsPartialSelected())
        return m_pChain1 != nullptr;
    return m_pChain2 && m_pChain2->IsPartialSelected();
}

int CAlignmentListElement::CountCells() {
    if (m_nCells < 0) {
        // The residues the row shows: what Select all can mark. Counted once: the cells' kinds never
        // change after the row is built.
        m_nCells = 0;
        // Cached after the first call: m_nCells of -1 means not yet counted, and SetAlignment sets
        // it back to -1.
        for (const auto& line : m_lines)
            for (Cell cell : line)
                m_nCells += HasResidue(cell) ? 1 : 0;
    }
    return m_nCells;
}

// A shown caption adds one line of cell height above the two symbol lines.
int CAlignmentListElement::CountLines() { return 2 + (GetShowCaptions() ? 1 : 0); }

int CAlignmentListElement::CountColumns() { return m_nColumns; }

int CAlignmentListElement::GetHeightPixels() { return CountLines() * GetCellHeight(); }

int CAlignmentListElement::MeasureLabelWidth() {
    return (m_pSettings ? m_pSettings->TextWidth("W") : 0) + LABEL_EXTRA;
}

bool CAlignmentListElement::SelectCells(int c0, int l0, int c1, int l1, int mode, int state) {
    // Clamping keeps the loops inside the grid and the two lines. A range wholly outside it, or
    // inverted, leaves a loop empty, and the call still returns true.
    c0 = std::max(c0, 0);
    l0 = std::max(l0, 0);
    l1 = std::min(l1, 1);
    c1 = std::min(c1, m_nColumns - 1);
    for (int l = l0; l <= l1; ++l) {
        for (int c = c0; c <= c1; ++c) {
            Cell& cell = m_lines[l][static_cast<size_t>(c)];
            // Cells without a residue never take a state, so gaps and empty cells always stay at
            // their built state.
            if (!HasResidue(cell))
                continue;
            SetState(cell, NextState(StateOf(cell), mode, state));
        }
    }
    return true;
}

bool CAlignmentListElement::SetAllStates(int state) {
    // After this every cell has been given a state, which IsAllNormal needs along with a zero
    // selection count.
    m_bHasUnset = false;
    return SelectCells(0, 0, m_nColumns - 1, 1, CListElementProperties::MODE_NORMAL, state);
}

void CAlignmentListElement::SelectSequenceText(const char* text) {
    if (!text || !m_pChain1 || !m_pChain2)
        return;
    // Earlier states are cleared first, so only this search's matches end up selected.
    SetAllStates(STATE_NORMAL);
    const std::string wanted(text);
    for (int l = 0; l < 2; ++l) {
        // The residues of the line in column order; gaps and cells without a residue are stepped over.
        std::string symbols;
        std::vector<int> columns;
        for (int c = 0; c < m_nColumns; ++c) {
            if (CResidue* residue = GetCellResidue(l, c)) {
                symbols.push_back(GetSymbol(residue));
                columns.push_back(c);
            }
        }
        for (size_t start : FindSymbolMatches(symbols, wanted)) {
            for (size_t k = start; k < start + wanted.size(); ++k) {
                // Match positions index the residue-only string; columns maps them back. Example:
                // residues A, G, K at columns 0, 2 and 3 (column 1 a gap) and the text "GK" match
                // at position 1, selecting columns 2 and 3.
                Cell& cell = m_lines[l][static_cast<size_t>(columns[k])];
                // A cell reached by two matches is counted once.
                if (StateOf(cell) != STATE_SELECTED)
                    ++m_nUserSelected;
                SetState(cell, STATE_SELECTED);
            }
        }
    }
}

void CAlignmentListElement::HighlightResidue(CResidue* residue) {
    for (int l = 0; l < 2; ++l) {
        // A null residue clears the highlight on both lines; otherwise only the line of the
        // residue's chain is searched, and highlights already set elsewhere stay.
        if (residue && residue->m_chain != LineChain(l))
            continue;
        for (int c = 0; c < static_cast<int>(m_lines[l].size()); ++c) {
            Cell& cell = m_lines[l][static_cast<size_t>(c)];
            if (!HasResidue(cell))
                continue;
            if (!residue)
                cell &= ~HIGHLIGHT_BIT;
            else if (GetCellResidue(l, c) == residue)
                cell |= HIGHLIGHT_BIT;
        }
    }
}

bool CAlignmentListElement::FindResidue(const CResidue* residue, int& line, int& column) const {
    if (!residue)
        return false;
    for (int l = 0; l < 2; ++l) {
        if (residue->m_chain != LineChain(l))
            continue;
        for (int c = 0; c < static_cast<int>(m_lines[l].size()); ++c) {
            if (GetCellResidue(l, c) == residue) {
                line = l;
                column = c;
                return true;
            }
        }
    }
    return false;
}

// The argument is not used. Both whole chains are deselected, so after Apply only residues of
// selected cells remain selected in them.
void CAlignmentListElement::PrepareApply(bool) {
    if (m_pChain1)
        m_pChain1->Deselect();
    if (m_pChain2)
        m_pChain2->Deselect();
}

void CAlignmentListElement::Apply() {
    // Selected cells are returned to normal below, so the count of user selections becomes zero
    // with them.
    m_nUserSelected = 0;
    for (int l = 0; l < 2; ++l) {
        for (int c = 0; c < static_cast<int>(m_lines[l].size()); ++c) {
            Cell& cell = m_lines[l][static_cast<size_t>(c)];
            if (StateOf(cell) != STATE_SELECTED)
                continue;
            if (CResidue* residue = GetCellResidue(l, c))
                residue->Select();
            SetState(cell, STATE_NORMAL);
        }
    }
}

const char* CAlignmentListElement::CaptionText() const {
    if (m_pAlignment && !m_pAlignment->m_caption.empty())
        return m_pAlignment->m_caption.c_str();
    // This text stands in whenever the alignment is null or its caption is empty.
    return "<<<Alignment header>>>";
}

void CAlignmentListElement::DrawCaption(QPainter* painter, int left, int right) {
    if (!GetShowCaptions() || !m_pSettings || !m_pAlignment)
        return;
    const int h = GetCellHeight();
    // The caption band lies just above m_nTop, which Draw sets, so this relies on a Draw having
    // run first.
    FillRect(painter, left, m_nTop - h, right - left, h, m_pSettings->GetColor(CListElementProperties::BACKGROUND));
    painter->setPen(ToQColor(m_pSettings->GetColor(CListElementProperties::SYMBOL_FOREGROUND)));
    DrawCenteredText(painter, left, m_nTop - h, right, m_nTop, 0, CaptionText());
}

bool CAlignmentListElement::Draw(QPainter* painter, int left, int top, int right, int bottom) {
    // Set before the null checks, so DrawCaption gets a valid top even when Draw returns false.
    m_nTop = top + (GetShowCaptions() ? GetCellHeight() : 0);
    if (!m_pAlignment || !painter)
        return false;
    const QPen pen = painter->pen();
    const COLORREF foreground = m_pSettings ? m_pSettings->GetColor(CListElementProperties::SYMBOL_FOREGROUND) : 0;
    if (GetShowCaptions()) {
        painter->setPen(ToQColor(foreground));
        DrawCenteredText(painter, left, top, right, bottom, 0, CaptionText());
        painter->setPen(pen);
    }
    DrawLabelColumn(painter, left, top, bottom);
    const int h = GetCellHeight();
    const int w = GetCellWidth();
    if (w <= 0 || h <= 0)
        return true;
    const int cellLeft = left + m_nLabelWidth;
    // Example: left 0, label width 20, right 120 and cell width 10 give a cell area starting at 20
    // and a last visible column of m_nFirstColumn + 10; the loop below clamps it to the last real
    // column.
    const int lastVisible = m_nFirstColumn + (right - cellLeft) / w;
    const QFontMetrics metrics = painter->fontMetrics();
    for (int l = 0; l < 2; ++l) {
        const int y = m_nTop + l * h;
        CChain* chain = LineChain(l);
        bool anySelected = false;
        // The whole line is scanned, not just the visible part, so the label colour does not
        // depend on scrolling.
        for (Cell cell : m_lines[l])
            if (StateOf(cell) == STATE_SELECTED && HasResidue(cell)) {
                anySelected = true;
                break;
            }
        const int end = std::min(m_nColumns - 1, lastVisible);
        int x = cellLeft;
        for (int c = m_nFirstColumn; c <= end; ++c, x += w) {
            const Cell cell = m_lines[l][static_cast<size_t>(c)];
            FillRect(painter, x, y, w, h, GetCellColor(l, c));
            const int kind = KindOf(cell);
            char symbol;
            // Gaps are drawn as '~' in the gap colour; cells of KIND_NONE or KIND_OTHER get their
            // background filled but no letter.
            if (kind == KIND_GAP)
                symbol = '~';
            else if (CResidue* residue = GetCellResidue(l, c))
                symbol = GetSymbol(residue);
            else
                continue;  // no residue here: nothing to write
            if (m_pSettings)
                m_pSettings->GetGlyphs().Draw(painter, x, y, w, h, symbol, GetKindColor(kind));
        }
        // In COLORREF order 0x0000FF is red: a line's chain letter turns red while any of its
        // residue cells is selected.
        painter->setPen(ToQColor(anySelected ? 0x0000FF : 0x000000));
        painter->drawText(left + LETTER_X, y + metrics.ascent(), QString(QChar::fromLatin1(chain->m_id)));
    }
    painter->setPen(pen);
    return true;
}
