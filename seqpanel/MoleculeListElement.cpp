// The molecule row: building, drawing, selection, search, highlight, hover text and Apply.
#include "seqpanel/MoleculeListElement.h"

#include <QPainter>

#include <algorithm>

#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/colour/ColorManager.h"
#include "seqpanel/ListElementProperties.h"
#include "seqpanel/SymbolSearch.h"

namespace {
// The secondary-structure stroke colour of a residue from a colour manager with its default tables.
COLORREF SecondaryColor(CResidue* residue) {
    // The manager is static, so it is built once and shared by every call rather than rebuilt for
    // each residue Draw strokes.
    static CColorManager manager;
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    manager.GetColor(0, CColorManager::SCHEME_SECONDARY_TYPE, residue, rgb);
    // Each 0-to-1 component is scaled to 0 to 255 and packed with red in the low byte, then green,
    // then blue. For example, rgb {1, 0.5, 0} gives 255 | 127 << 8 = 0x007FFF.
    return static_cast<COLORREF>(static_cast<int>(rgb[0] * 255) | static_cast<int>(rgb[1] * 255) << 8 |
                                 static_cast<int>(rgb[2] * 255) << 16);
}

// This reads the channels back in the same byte order the packing above uses.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
} // namespace

CMoleculeListElement::CMoleculeListElement(CListElementProperties* settings, CMolecule* molecule)
    : CBaseListElement(settings) {
    // The constructor reuses SetMolecule, so the first molecule builds the lines exactly as a
    // later replacement would.
    SetMolecule(molecule);
}

std::string CMoleculeListElement::GetName() const {
    const char* id = m_pMolecule ? m_pMolecule->GetID() : nullptr;
    return id ? id : "<Unknown molecule>";
}

bool CMoleculeListElement::SetMolecule(CMolecule* molecule) {
    // All per-molecule state is reset before the null check, so a null molecule leaves an empty
    // row and returns false.
    m_nLongest = 0;
    m_chains.clear();
    m_lines.clear();
    m_pMolecule = molecule;
    m_nUserSelected = 0;
    if (!molecule)
        return false;
    for (int i = 0; i < molecule->CountChains(); ++i) {
        CChain* chain = molecule->GetChain(i);
        // Null and heterogen chains are skipped, so a line index counts only listed chains, and
        // m_lines stays parallel to m_chains.
        if (!chain || chain->m_hetero)
            continue;
        m_chains.push_back(chain);
        // Each line gets one byte per residue, all STATE_NORMAL with no highlight. m_nLongest ends
        // as the longest listed chain, which is the row's column count.
        m_lines.emplace_back(static_cast<size_t>(chain->CountResidues()), std::uint8_t(STATE_NORMAL));
        m_nLongest = std::max(m_nLongest, chain->CountResidues());
    }
    return true;
}

CResidue* CMoleculeListElement::GetResidue(int line, int column) const {
    if (line < 0 || line >= static_cast<int>(m_chains.size()))
        return nullptr;
    // Only the line is checked here; the column goes to the chain unchecked.
    return m_chains[static_cast<size_t>(line)]->GetResidue(column);
}

int CMoleculeListElement::GetCellState(int line, int column) const {
    if (line < 0 || line >= static_cast<int>(m_lines.size()))
        return -1;
    const auto& cells = m_lines[static_cast<size_t>(line)];
    if (column < 0 || column >= static_cast<int>(cells.size()))
        return -1;
    // Out-of-range lines or columns give -1. The mask drops the highlight bit, so only the
    // selection state is returned.
    return cells[static_cast<size_t>(column)] & STATE_BITS;
}

COLORREF CMoleculeListElement::GetCellColor(int line, int column) const {
    CResidue* residue = GetResidue(line, column);
    // A cell with no settings or no residue gets the fixed fallback colour.
    if (!m_pSettings || !residue)
        return 0xFF0000;
    // The highlight bit takes precedence over whatever selection state the cell has.
    if (m_lines[static_cast<size_t>(line)][static_cast<size_t>(column)] & HIGHLIGHT_BIT)
        return HIGHLIGHT_COLOR;
    return StateColor(GetCellState(line, column), residue, 0xFF0000);
}

bool CMoleculeListElement::IsPartialSelected() { return m_pMolecule && m_pMolecule->IsPartialSelected(); }

int CMoleculeListElement::CountCells() {
    int cells = 0;
    for (const auto& line : m_lines)
        cells += static_cast<int>(line.size());
    return cells;
}

// The caption takes one extra line above the chain lines when captions are shown.
int CMoleculeListElement::CountLines() { return static_cast<int>(m_chains.size()) + (GetShowCaptions() ? 1 : 0); }

int CMoleculeListElement::CountColumns() { return m_nLongest; }

int CMoleculeListElement::GetHeightPixels() { return CountLines() * GetCellHeight(); }

int CMoleculeListElement::MeasureLabelWidth() {
    int widest = 0;
    if (m_pSettings) {
        for (CChain* chain : m_chains) {
            const char letter[2] = {chain->m_id, 0};
            widest = std::max(widest, m_pSettings->TextWidth(letter));
        }
    }
    // The result is the widest one-letter chain id plus LABEL_EXTRA. With no settings or no chains
    // it is LABEL_EXTRA alone.
    return widest + LABEL_EXTRA;
}

int CMoleculeListElement::GetWidthPixels() { return GetCellWidth() * m_nLongest + MeasureLabelWidth(); }

bool CMoleculeListElement::SelectCells(int c0, int l0, int c1, int l1, int mode, int state) {
    // Only the starts are clamped at 0. Each line clamps the end column to its own length, so
    // shorter chains take fewer cells. For example, c0 = 3 on a 3-residue chain skips that line
    // entirely.
    c0 = std::max(c0, 0);
    l0 = std::max(l0, 0);
    const int lines = static_cast<int>(m_lines.size());
    for (int l = l0; l <= l1 && l < lines; ++l) {
        auto& cells = m_lines[static_cast<size_t>(l)];
        const int count = static_cast<int>(cells.size());
        if (count <= c0)
            continue;
        const int last = std::min(c1, count - 1);
        for (int c = c0; c <= last; ++c) {
            std::uint8_t& cell = cells[static_cast<size_t>(c)];
            const int next = NextState(cell & STATE_BITS, mode, state);
            // Only the state bits are replaced, so a highlight survives selection changes.
            // m_nUserSelected is not touched here.
            cell = static_cast<std::uint8_t>((cell & ~STATE_BITS) | next);
        }
    }
    return true;
}

bool CMoleculeListElement::SetAllStates(int state) {
    // The end column m_nLongest - 1 reaches the end of every line, and std::max keeps it at 0 when
    // there are no chains. MODE_NORMAL is passed so that every cell takes the given state.
    return SelectCells(0, 0, std::max(m_nLongest - 1, 0), static_cast<int>(m_lines.size()) - 1,
                       CListElementProperties::MODE_NORMAL, state);
}

void CMoleculeListElement::SelectSequenceText(const char* text) {
    if (!text)
        return;
    // All states are cleared first, so only this search's matches end up selected.
    SetAllStates(STATE_NORMAL);
    const std::string wanted(text);
    for (size_t l = 0; l < m_chains.size(); ++l) {
        // The line's symbols are laid out in a string indexed exactly like its cells, so each
        // match start is also a column.
        std::string symbols(m_lines[l].size(), ' ');
        for (size_t c = 0; c < symbols.size(); ++c)
            symbols[c] = GetSymbol(m_chains[l]->GetResidue(static_cast<int>(c)));
        for (size_t start : FindSymbolMatches(symbols, wanted)) {
            for (size_t c = start; c < start + wanted.size(); ++c) {
                std::uint8_t& cell = m_lines[l][c];
                // The count rises only for cells not already selected, so overlapping matches are
                // not counted twice.
                if ((cell & STATE_BITS) != STATE_SELECTED)
                    ++m_nUserSelected;
                cell = static_cast<std::uint8_t>((cell & ~STATE_BITS) | STATE_SELECTED);
            }
        }
    }
}

void CMoleculeListElement::HighlightResidue(CResidue* residue) {
    for (size_t l = 0; l < m_lines.size(); ++l) {
        auto& cells = m_lines[l];
        // A null residue clears the highlight bit on every line. A non-null residue only adds
        // bits, so earlier highlights stay until a null call clears them.
        if (!residue) {
            for (std::uint8_t& cell : cells)
                cell &= static_cast<std::uint8_t>(~HIGHLIGHT_BIT);
            continue;
        }
        // Only the residue's own chain is scanned, and every cell holding that residue is marked.
        if (residue->m_chain != m_chains[l])
            continue;
        for (size_t c = 0; c < cells.size(); ++c)
            if (m_chains[l]->GetResidue(static_cast<int>(c)) == residue)
                cells[c] |= HIGHLIGHT_BIT;
    }
}

// The first matching cell is reported. On false, line and column are left as they were.
bool CMoleculeListElement::FindResidue(const CResidue* residue, int& line, int& column) const {
    if (!residue)
        return false;
    for (size_t l = 0; l < m_chains.size(); ++l) {
        if (residue->m_chain != m_chains[l])
            continue;
        for (size_t c = 0; c < m_lines[l].size(); ++c) {
            if (m_chains[l]->GetResidue(static_cast<int>(c)) == residue) {
                line = static_cast<int>(l);
                column = static_cast<int>(c);
                return true;
            }
        }
    }
    return false;
}

bool CMoleculeListElement::GetTextAt(int x, int y, std::string& text) {
    // A point inside the label column gives no text and leaves text unchanged.
    if (!m_pSettings || x < m_pSettings->GetLabelWidth())
        return false;
    // The scrolled first column is added, so the column indexes the chain rather than the screen.
    // The y is taken relative to m_nTop, which the last Draw placed below the caption.
    const int column = m_pSettings->ColumnAt(x) + m_nFirstColumn;
    const int line = m_pSettings->LineAt(y - m_nTop + 1);
    text.clear();
    // Points above m_nTop, in the caption band, never name a residue.
    CResidue* residue = y >= m_nTop ? GetResidue(line, column) : nullptr;
    if (!residue || !residue->m_name)
        return false;
    // The text has the form "Residue: <name> (Serial:<number>)".
    text = std::string("Residue: ") + residue->m_name + " (Serial:" + std::to_string(residue->m_number) + ")";
    return true;
}

void CMoleculeListElement::PrepareApply(bool select) {
    // Only listed chains are touched; heterogen chains keep their selection.
    for (CChain* chain : m_chains)
        for (int i = 0; i < chain->CountResidues(); ++i)
            if (CResidue* residue = chain->GetResidue(i))
                select ? residue->Select() : residue->Deselect();
}

void CMoleculeListElement::Apply() {
    m_nUserSelected = 0;
    // In MODE_NORMAL the whole molecule is deselected first, so the grid's selected cells replace
    // the old selection. In the other modes they are added to it.
    if (m_pSettings && m_pSettings->GetSymbolSelectionMode() == CListElementProperties::MODE_NORMAL && m_pMolecule)
        m_pMolecule->Deselect();
    for (size_t l = 0; l < m_lines.size(); ++l) {
        for (size_t c = 0; c < m_lines[l].size(); ++c) {
            std::uint8_t& cell = m_lines[l][c];
            if ((cell & STATE_BITS) != STATE_SELECTED)
                continue;
            if (CResidue* residue = m_chains[l]->GetResidue(static_cast<int>(c)))
                residue->Select();
            // Each applied cell goes back to STATE_NORMAL, so after Apply the grid shows no
            // pending selection.
            cell = static_cast<std::uint8_t>((cell & ~STATE_BITS) | STATE_NORMAL);
        }
    }
}

const char* CMoleculeListElement::CaptionText() const {
    const char* id = m_pMolecule ? m_pMolecule->GetID() : nullptr;
    // This fallback caption is used when there is no molecule or it has no id.
    return id ? id : "<<<Molecule header>>>";
}

void CMoleculeListElement::DrawCaption(QPainter* painter, int left, int right) {
    if (!GetShowCaptions() || !m_pSettings)
        return;
    const int h = GetCellHeight();
    // The caption band is one cell high and sits just above m_nTop, so it depends on the position
    // the last Draw stored.
    FillRect(painter, left, m_nTop - h, right - left, h, m_pSettings->GetColor(CListElementProperties::BACKGROUND));
    painter->setPen(ToQColor(m_pSettings->GetColor(CListElementProperties::SYMBOL_FOREGROUND)));
    DrawCenteredText(painter, left, m_nTop - h, right, m_nTop, 0, CaptionText());
}

bool CMoleculeListElement::Draw(QPainter* painter, int left, int top, int right, int bottom) {
    if (!m_pMolecule || !painter)
        return false;
    const int h = GetCellHeight();
    const int w = GetCellWidth();
    const COLORREF foreground = m_pSettings ? m_pSettings->GetColor(CListElementProperties::SYMBOL_FOREGROUND) : 0;
    const COLORREF header = m_pSettings ? m_pSettings->GetColor(CListElementProperties::SELECTED_HEADER) : 0x0000FF;
    const QPen pen = painter->pen();
    // m_nTop moves down by the height DrawCenteredText returns. Later hit tests and DrawCaption
    // rely on that stored value.
    m_nTop = top;
    if (GetShowCaptions()) {
        painter->setPen(ToQColor(foreground));
        m_nTop += DrawCenteredText(painter, left, top, right, bottom, 0, CaptionText());
        painter->setPen(pen);
    }
    DrawLabelColumn(painter, left, top, bottom);
    // With an unmeasured cell size only the caption and labels are painted, and this also avoids
    // the division below.
    if (w <= 0 || h <= 0)
        return true;
    const int cellLeft = left + m_nLabelWidth;
    // Only the columns that fit left of the right edge are painted.
    const int lastVisible = m_nFirstColumn + (right - cellLeft) / w;
    const QFontMetrics metrics = painter->fontMetrics();
    for (size_t l = 0; l < m_chains.size(); ++l) {
        const int y = m_nTop + static_cast<int>(l) * h;
        // Lines are laid out from m_nTop whether or not they show. Painting stops at the first
        // line starting at or below bottom, and lines wholly above top are skipped.
        if (y >= bottom)
            break;
        CChain* chain = m_chains[l];
        const int end = std::min(static_cast<int>(m_lines[l].size()) - 1, lastVisible);
        bool anySelected = false;
        for (std::uint8_t cell : m_lines[l])
            if ((cell & STATE_BITS) == STATE_SELECTED) {
                anySelected = true;
                break;
            }
        if (y + h > top) {
            int x = cellLeft;
            // All backgrounds are filled before any glyph is drawn, so no letter is covered by a
            // neighbouring cell's fill.
            for (int c = m_nFirstColumn; c <= end; ++c, x += w)
                FillRect(painter, x, y, w, h, GetCellColor(static_cast<int>(l), c));
            x = cellLeft;
            for (int c = m_nFirstColumn; c <= end; ++c, x += w) {
                CResidue* residue = chain->GetResidue(c);
                if (m_pSettings)
                    m_pSettings->GetGlyphs().Draw(painter, x, y, w, h, GetSymbol(residue), foreground);
                // The secondary-structure stroke is 1 pixel high, 2 pixels above the cell's
                // bottom, and inset 1 pixel on each side.
                painter->fillRect(x + 1, y + h - 2, w - 2, 1, ToQColor(SecondaryColor(residue)));
            }
            const QString letter(QChar(chain->m_id));
            // The chain letter takes the selected-header colour when any cell of its line is
            // selected.
            painter->setPen(ToQColor(anySelected ? header : foreground));
            painter->drawText(left + LETTER_X, y + metrics.ascent(), letter);
        }
    }
    // The caller's pen is restored, since the caption and letters changed it.
    painter->setPen(pen);
    return true;
}
