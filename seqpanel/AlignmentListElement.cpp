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
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
} // namespace

CAlignmentListElement::CAlignmentListElement(CListElementProperties* settings, CAlignment* alignment)
    : CBaseListElement(settings) {
    if (alignment)
        SetAlignment(alignment);
}

std::string CAlignmentListElement::GetName() const { return "<Unknown alignment>"; }

bool CAlignmentListElement::SetAlignment(CAlignment* alignment) {
    if (!alignment)
        return false;
    m_lines[0].clear();
    m_lines[1].clear();
    m_nColumns = 0;
    m_nCells = -1;
    m_nUserSelected = 0;
    m_pAlignment = nullptr;
    m_pChain1 = m_pChain2 = nullptr;
    if (!alignment->m_pChain1 || !alignment->m_pChain2)
        return false;
    m_pAlignment = alignment;
    m_pChain1 = alignment->m_pChain1;
    m_pChain2 = alignment->m_pChain2;
    m_nColumns = std::max(alignment->m_alignedLength, 0);
    m_lines[0].assign(static_cast<size_t>(m_nColumns), MakeCell(0, KIND_NONE));
    m_lines[1].assign(static_cast<size_t>(m_nColumns), MakeCell(0, KIND_NONE));
    const int count1 = std::min(m_pChain1->CountResidues(), MAX_INDEX + 1);
    const int count2 = std::min(m_pChain2->CountResidues(), MAX_INDEX + 1);
    const CVector_CAlignmentElement* runs = alignment->m_vElements.get();
    for (int k = 0; runs && k < runs->Size(); ++k) {
        const CAlignmentElement* run = runs->Get(k);
        if (!run)
            continue;
        int r1 = run->m_index1;
        int r2 = run->m_index2;
        const bool uses1 = run->m_type != CAlignmentElement::GAP_FIRST_ELEMENT;
        const bool uses2 = run->m_type != CAlignmentElement::GAP_SECOND_ELEMENT;
        const bool known = run->m_type >= CAlignmentElement::BLOCK_ELEMENT &&
                           run->m_type <= CAlignmentElement::GAP_SECOND_ELEMENT;
        const bool bothGaps = run->m_type == CAlignmentElement::GAP_ELEMENT;
        const int end = std::min(run->m_alignmentEnd, m_nColumns);
        for (int j = std::max(run->m_alignmentStart, 0); j < end; ++j) {
            // A run that points past a chain's residues ends the filling: a cell never holds an
            // index that is not a residue of its chain; cells not reached show no residue.
            if (known && ((uses1 && (r1 < 0 || r1 >= count1)) || (uses2 && (r2 < 0 || r2 >= count2))))
                return true;
            Cell& a = m_lines[0][static_cast<size_t>(j)];
            Cell& b = m_lines[1][static_cast<size_t>(j)];
            switch (run->m_type) {
            case CAlignmentElement::GAP_FIRST_ELEMENT:
                a = MakeCell(0, KIND_GAP);
                b = MakeCell(r2++, KIND_FACING_GAP);
                break;
            case CAlignmentElement::GAP_SECOND_ELEMENT:
                a = MakeCell(r1++, KIND_FACING_GAP);
                b = MakeCell(0, KIND_GAP);
                break;
            case CAlignmentElement::BLOCK_ELEMENT:
                a = MakeCell(r1++, KIND_BLOCK);
                b = MakeCell(r2++, KIND_BLOCK);
                break;
            case CAlignmentElement::FLANK_ELEMENT:
                a = MakeCell(r1++, KIND_FLANK);
                b = MakeCell(r2++, KIND_FLANK);
                break;
            default:
                a = MakeCell(0, bothGaps ? KIND_GAP : KIND_OTHER);
                b = MakeCell(0, bothGaps ? KIND_GAP : KIND_OTHER);
                break;
            }
        }
    }
    return true;
}

int CAlignmentListElement::GetCellKind(int line, int column) const {
    if (line < 0 || line > 1 || column < 0 || column >= m_nColumns)
        return -1;
    return KindOf(m_lines[line][static_cast<size_t>(column)]);
}

CResidue* CAlignmentListElement::GetCellResidue(int line, int column) const {
    if (line < 0 || line > 1 || column < 0 || column >= static_cast<int>(m_lines[line].size()))
        return nullptr;
    const Cell cell = m_lines[line][static_cast<size_t>(column)];
    if (!HasResidue(cell))
        return nullptr;
    CChain* chain = LineChain(line);
    return chain ? chain->GetResidue(IndexOf(cell)) : nullptr;
}

int CAlignmentListElement::GetCellState(int line, int column) const {
    if (!GetCellResidue(line, column))
        return -1;
    return StateOf(m_lines[line][static_cast<size_t>(column)]);
}

COLORREF CAlignmentListElement::GetStateColor(int state, const CResidue* residue) const {
    return StateColor(state, residue, m_defaultColor);
}

COLORREF CAlignmentListElement::GetCellColor(int line, int column) const {
    if (line < 0 || line > 1 || column < 0 || column >= static_cast<int>(m_lines[line].size()))
        return m_defaultColor;
    const Cell cell = m_lines[line][static_cast<size_t>(column)];
    if (cell & HIGHLIGHT_BIT)
        return HIGHLIGHT_COLOR;
    CResidue* residue = GetCellResidue(line, column);
    if (!m_pSettings || !residue)
        return m_defaultColor;
    return GetStateColor(StateOf(cell), residue);
}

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
    if (!m_pChain1 || m_pChain1->IsPartialSelected())
        return m_pChain1 != nullptr;
    return m_pChain2 && m_pChain2->IsPartialSelected();
}

int CAlignmentListElement::CountCells() {
    if (m_nCells < 0) {
        // The residues the row shows: what Select all can mark. Counted once: the cells' kinds never
        // change after the row is built.
        m_nCells = 0;
        for (const auto& line : m_lines)
            for (Cell cell : line)
                m_nCells += HasResidue(cell) ? 1 : 0;
    }
    return m_nCells;
}

int CAlignmentListElement::CountLines() { return 2 + (GetShowCaptions() ? 1 : 0); }

int CAlignmentListElement::CountColumns() { return m_nColumns; }

int CAlignmentListElement::GetHeightPixels() { return CountLines() * GetCellHeight(); }

int CAlignmentListElement::MeasureLabelWidth() {
    return (m_pSettings ? m_pSettings->TextWidth("W") : 0) + LABEL_EXTRA;
}

bool CAlignmentListElement::SelectCells(int c0, int l0, int c1, int l1, int mode, int state) {
    c0 = std::max(c0, 0);
    l0 = std::max(l0, 0);
    l1 = std::min(l1, 1);
    c1 = std::min(c1, m_nColumns - 1);
    for (int l = l0; l <= l1; ++l) {
        for (int c = c0; c <= c1; ++c) {
            Cell& cell = m_lines[l][static_cast<size_t>(c)];
            if (!HasResidue(cell))
                continue;
            SetState(cell, NextState(StateOf(cell), mode, state));
        }
    }
    return true;
}

bool CAlignmentListElement::SetAllStates(int state) {
    return SelectCells(0, 0, m_nColumns - 1, 1, CListElementProperties::MODE_NORMAL, state);
}

void CAlignmentListElement::SelectSequenceText(const char* text) {
    if (!text || !m_pChain1 || !m_pChain2)
        return;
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
                Cell& cell = m_lines[l][static_cast<size_t>(columns[k])];
                if (StateOf(cell) != STATE_SELECTED)
                    ++m_nUserSelected;
                SetState(cell, STATE_SELECTED);
            }
        }
    }
}

void CAlignmentListElement::HighlightResidue(CResidue* residue) {
    for (int l = 0; l < 2; ++l) {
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

void CAlignmentListElement::PrepareApply(bool) {
    if (m_pChain1)
        m_pChain1->Deselect();
    if (m_pChain2)
        m_pChain2->Deselect();
}

void CAlignmentListElement::Apply() {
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
    return "<<<Alignment header>>>";
}

void CAlignmentListElement::DrawCaption(QPainter* painter, int left, int right) {
    if (!GetShowCaptions() || !m_pSettings || !m_pAlignment)
        return;
    const int h = GetCellHeight();
    FillRect(painter, left, m_nTop - h, right - left, h, m_pSettings->GetColor(CListElementProperties::BACKGROUND));
    painter->setPen(ToQColor(m_pSettings->GetColor(CListElementProperties::SYMBOL_FOREGROUND)));
    DrawCenteredText(painter, left, m_nTop - h, right, m_nTop, 0, CaptionText());
}

bool CAlignmentListElement::Draw(QPainter* painter, int left, int top, int right, int bottom) {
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
    const int lastVisible = m_nFirstColumn + (right - cellLeft) / w;
    const QFontMetrics metrics = painter->fontMetrics();
    for (int l = 0; l < 2; ++l) {
        const int y = m_nTop + l * h;
        CChain* chain = LineChain(l);
        bool anySelected = false;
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
            if (kind == KIND_GAP)
                symbol = '~';
            else if (CResidue* residue = GetCellResidue(l, c))
                symbol = GetSymbol(residue);
            else
                continue;  // no residue here: nothing to write
            const QString text(QChar::fromLatin1(symbol));
            painter->setPen(ToQColor(GetKindColor(kind)));
            painter->drawText(x + w / 2 - metrics.horizontalAdvance(text) / 2, y + metrics.ascent(), text);
        }
        painter->setPen(ToQColor(anySelected ? 0x0000FF : 0x000000));
        painter->drawText(left + LETTER_X, y + metrics.ascent(), QString(QChar::fromLatin1(chain->m_id)));
    }
    painter->setPen(pen);
    return true;
}
