// The editor's row: pixels to cells, drawing of the working copy, hover text and the commit of marks.
#include "seqpanel/AlignmentListElementEditable.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <string>

#include "model/Chain.h"
#include "model/Residue.h"
#include "model/align/AlignmentStore.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"
#include "model/schemes/AbstractSecondaryColorScheme.h"
#include "seqpanel/ListElementProperties.h"

namespace {
using S = CAlignmentStore;
// Takes the red, green and blue bytes of a COLORREF with the GetRValue, GetGValue and GetBValue
// macros and builds an opaque QColor from them.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// A store word keeps the mark state in the bits under MARK_MASK; shifting them down by MARK_SHIFT
// gives the state number that GetCellColor switches on.
int MarkOf(int word) { return (word & S::MARK_MASK) >> S::MARK_SHIFT; }
bool IsGap(int word) { return (word & S::KIND_MASK) == S::KIND_GAP; }
} // namespace

CAlignmentListElementEditable::CAlignmentListElementEditable(CListElementProperties* settings)
    : CAlignmentListElement(settings, nullptr) {}

// Returns 1 whatever Bind does with host.
int CAlignmentListElementEditable::SetAlignmentStore(CAlignmentStore* host) {
    m_session.Bind(host);
    return 1;
}

bool CAlignmentListElementEditable::SetAlignment(CAlignment*) { return false; }

std::string CAlignmentListElementEditable::GetCaption() const {
    const CAlignmentStore* store = GetWorkingStore();
    std::string caption = store->GetName();
    // Draw shows at most two lines, so the count is added only when rows are hidden; a store of
    // two rows or fewer keeps its bare name.
    if (store->GetRowsNum() > 2)
        caption += " (showing 2 of " + std::to_string(store->GetRowsNum()) + " sequences)";
    return caption;
}

std::string CAlignmentListElementEditable::GetName() const {
    const char* name = GetWorkingStore()->GetName();
    // An empty name falls back to the base row's name. The pointer is dereferenced, so GetName
    // must never give null here.
    return *name ? name : CAlignmentListElement::GetName();
}

bool CAlignmentListElementEditable::CellAt(int x, int y, int& column, int& line) const {
    // Without settings there is no geometry to convert. Points left of m_nLabelWidth fall on the
    // labels, not on a cell.
    if (!m_pSettings || x < m_nLabelWidth)
        return false;
    // The settings give a column counted from the first cell drawn, so the scroll offset
    // m_nFirstColumn is added. Neither column nor line is checked against the store here.
    column = m_pSettings->ColumnAt(x) + m_nFirstColumn;
    // y is taken relative to m_nTop, the top of the first sequence line, which Draw sets.
    line = m_pSettings->LineAt(y - m_nTop + 1);
    return true;
}

bool CAlignmentListElementEditable::IsCellAt(int x, int y, int mask, int value) const {
    int column = 0, line = 0;
    return CellAt(x, y, column, line) && m_session.IsCellAt(column, line, mask, value);
}

bool CAlignmentListElementEditable::IsGapAt(int x, int y) const { return IsCellAt(x, y, S::KIND_MASK, S::KIND_GAP); }

// The step reaches the session even off the grid. In that case valid is false and column and line
// stay 0, because CellAt returns before writing them.
void CAlignmentListElementEditable::Perform(CEditGestures::EStep step, int x, int y) {
    int column = 0, line = 0;
    const bool valid = CellAt(x, y, column, line);
    m_session.Perform(step, column, line, valid);
}

COLORREF CAlignmentListElementEditable::GetStateColor(int state, const CResidue* residue) const {
    if (state == S::MARK_STATE_GAP)
        return MARKED_GAP_COLOR;
    return CAlignmentListElement::GetStateColor(state, residue);
}

// With a primary scheme, GetCellColor takes the backgrounds from the scheme, and every letter is
// drawn black.
COLORREF CAlignmentListElementEditable::GetKindColor(int kind) const {
    if (GetWorkingStore()->GetPrimaryColorScheme())
        return 0x000000;
    return CAlignmentListElement::GetKindColor(kind);
}

COLORREF CAlignmentListElementEditable::SymbolColor(int word) const {
    // Moves the kind bits down by 20 to the kind number GetKindColor takes.
    return GetKindColor((word & S::KIND_MASK) >> 20);
}

void CAlignmentListElementEditable::SelectSequenceText(const char*) {}

void CAlignmentListElementEditable::DrawCaption(QPainter*, int, int) {}

bool CAlignmentListElementEditable::SetAllStates(int) { return false; }

bool CAlignmentListElementEditable::SelectCells(int c0, int l0, int c1, int l1, int mode, int state) {
    return m_session.SelectStoreCells(c0, l0, c1, l1, mode, state, false);
}

void CAlignmentListElementEditable::Apply() {
    // The base's count of user-selected cells is zeroed, since this row keeps its marks in the
    // working copy; the session then commits them.
    m_nUserSelected = 0;
    m_session.CommitSelection();
}

int CAlignmentListElementEditable::CountColumns() { return GetWorkingStore()->GetColsNum(); }

int CAlignmentListElementEditable::MeasureLabelWidth() {
    // Without settings there is no font to measure, so only LABEL_EXTRA is returned.
    if (!m_pSettings)
        return LABEL_EXTRA;
    int widest = 0;
    const CAlignmentStore* store = GetWorkingStore();
    // Only the first two rows have labels. Sequence IDs 40 and 55 pixels wide give 55 +
    // LABEL_EXTRA.
    for (int r = 0; r < std::min(store->GetRowsNum(), 2); ++r)
        widest = std::max(widest, m_pSettings->TextWidth(store->GetSequenceIDPointer(r)));
    return widest + LABEL_EXTRA;
}

int CAlignmentListElementEditable::GetWidthPixels() { return CountColumns() * GetCellWidth() + MeasureLabelWidth(); }

int CAlignmentListElementEditable::BarStripHeight() const {
    const int schemes = GetWorkingStore()->GetSecondaryColorSchemesCount();
    // Two schemes give 1 + 3 + 2 × (2 + 2) = 12 pixels.
    return schemes == 0 ? 0 : BAR_MARGIN + BAR_GAP + schemes * (BAR_HEIGHT + BAR_SPACING);
}

int CAlignmentListElementEditable::LabelOverhang() const {
    if (!m_pSettings)
        return 0;
    // The grid draws each row's bottom line on its last pixel row, where an underscore or a
    // descender of the lower label ends in many fonts; the ink must end above that line.
    const QFontMetrics metrics(m_pSettings->GetFont());
    const CAlignmentStore* store = GetWorkingStore();
    int overhang = 0;
    for (int r = 0; r < std::min(store->GetRowsNum(), 2); ++r)
        if (const char* id = store->GetSequenceIDPointer(r)) {
            // The baseline sits ascent pixels below the top of its line, and (r - 1) × h measures
            // from the top of the second line. With h 16, ascent 12 and a descender reaching 3
            // below the baseline, row 1 gives 15, so the overhang is 15 + 2 - 16 = 1. Row 0 gives
            // -1, which leaves 0.
            const int inkBottom = (r - 1) * GetCellHeight() + metrics.ascent() + metrics.boundingRect(QString::fromLatin1(id)).bottom();
            overhang = std::max(overhang, inkBottom + 2 - GetCellHeight());
        }
    return overhang;
}

int CAlignmentListElementEditable::GetHeightPixels() {
    // The bands and any label overhang share the space below the second line, so only the larger
    // of the two is added.
    return CountLines() * GetCellHeight() + std::max(BarStripHeight(), LabelOverhang());
}

int CAlignmentListElementEditable::GetCellState(int line, int column) const {
    const CAlignmentStore* store = GetWorkingStore();
    if (line < 0 || line > 1 || !store->IsColAndRowValid(column, line))
        return -1;
    return MarkOf(store->GetSymbol(column, line));
}

COLORREF CAlignmentListElementEditable::GetCellColor(int line, int column) const {
    CAlignmentStore* store = GetWorkingStore();
    if (!m_pSettings || line < 0 || line > 1 || !store->IsColAndRowValid(column, line))
        return m_defaultColor;
    const int word = store->GetSymbol(column, line);
    switch (MarkOf(word)) {
    // State 0 is drawn like a normal cell.
    case 0:
    case S::MARK_STATE_NORMAL:
        // The scheme is given the working copy with every query: it never reads another store.
        if (CAbstractPrimaryColorScheme* scheme = store->GetPrimaryColorScheme())
            return scheme->GetColor(store, word, line, column);
        // With no primary scheme, normal cells take the settings' unselected colour.
        return m_pSettings->GetColor(CListElementProperties::UNSELECTED);
    case S::MARK_STATE_SELECTED:
        return m_pSettings->GetColor(CListElementProperties::USER_SELECTION);
    case S::MARK_STATE_GAP:
        return MARKED_GAP_COLOR;
    default:
        return m_defaultColor;
    }
}

bool CAlignmentListElementEditable::Draw(QPainter* painter, int left, int top, int right, int bottom) {
    // m_nTop is set before any early return, so CellAt maps points by the latest layout even when
    // nothing is painted. The caption takes one cell height above the lines.
    m_nTop = top + (GetShowCaptions() ? GetCellHeight() : 0);
    if (!painter || !m_pSettings)
        return false;
    CAlignmentStore* store = GetWorkingStore();
    // The pen is restored after the caption and again at the end, so the caller's pen survives the
    // call.
    const QPen pen = painter->pen();
    if (GetShowCaptions()) {
        painter->setPen(ToQColor(m_pSettings->GetColor(CListElementProperties::SYMBOL_FOREGROUND)));
        DrawCenteredText(painter, left, top, right, bottom, 0, GetCaption().c_str());
        painter->setPen(pen);
    }
    DrawLabelColumn(painter, left, top, bottom);
    const int h = GetCellHeight();
    const int w = GetCellWidth();
    // With empty cells there is nothing to draw past the labels; the call still counts as a
    // success.
    if (w <= 0 || h <= 0)
        return true;
    const int cellLeft = left + m_nLabelWidth;
    const int columns = store->GetColsNum();
    // With cellLeft 100, right 400, w 10 and first column 5, this gives 35, clamped to columns -
    // 1. An empty store gives -1, so no cells are drawn.
    const int lastVisible = std::min(columns - 1, m_nFirstColumn + (right - cellLeft) / w);
    const QFontMetrics metrics = painter->fontMetrics();
    for (int line = 0; line < 2 && line < store->GetRowsNum(); ++line) {
        const int y = m_nTop + line * h;
        int x = cellLeft;
        for (int c = m_nFirstColumn; c <= lastVisible; ++c, x += w) {
            const int word = store->GetSymbol(c, line);
            FillRect(painter, x, y, w, h, GetCellColor(line, c));
            // Every gap is drawn as '~', whatever its own character. Other cells draw the
            // character bits of their word.
            const char symbol = IsGap(word) ? '~' : static_cast<char>(word & S::CHARACTER_MASK);
            m_pSettings->GetGlyphs().Draw(painter, x, y, w, h, symbol, SymbolColor(word));
        }
        bool anySelected = false;
        // All columns are scanned, not only the visible ones, so a selection scrolled out of view
        // still draws the label in 0x0000FF (red once ToQColor reads it) instead of black.
        for (int c = 0; c < columns && !anySelected; ++c)
            anySelected = MarkOf(store->GetSymbol(c, line)) == S::MARK_STATE_SELECTED;
        if (const char* id = store->GetSequenceIDPointer(line)) {
            painter->setPen(ToQColor(anySelected ? 0x0000FF : 0x000000));
            painter->drawText(left + LETTER_X, y + metrics.ascent(), QString::fromLatin1(id));
        }
    }
    // One band per column scheme under the two lines.
    int y = m_nTop + 2 * h + BAR_GAP;
    for (int i = 0; i < store->GetSecondaryColorSchemesCount(); ++i) {
        CAbstractSecondaryColorScheme* scheme = store->GetSecondaryColorScheme(i);
        // A null scheme is skipped and takes no band.
        if (!scheme)
            continue;
        int x = cellLeft;
        for (int c = m_nFirstColumn; c <= lastVisible; ++c, x += w)
            FillRect(painter, x, y, w, BAR_HEIGHT, scheme->GetColor(store, c));
        y += BAR_HEIGHT + BAR_SPACING;
    }
    painter->setPen(pen);
    return true;
}

bool CAlignmentListElementEditable::GetTextAt(int x, int y, std::string& text) {
    int column = 0, line = 0;
    if (!CellAt(x, y, column, line))
        return false;
    // text is cleared only after a cell was hit; a point on the labels leaves it untouched.
    text.clear();
    // Only the line matched against the chain has residue numbers to show.
    const CAlignmentStore* store = GetWorkingStore();
    // -1 matches no line, so nothing is shown unless GetConformity gives a row.
    int conformityRow = -1;
    store->GetConformity(conformityRow);
    CChain* chain = store->GetChain();
    if (!chain || line != conformityRow || !store->IsColAndRowValid(column, line) ||
        IsGap(store->GetSymbol(column, line)))
        return false;
    // The alignment column is turned into a chain index, which may name no residue. A name of
    // "ALA" with number 42 gives "Residue: ALA (Serial:42)".
    const CResidue* residue = chain->GetResidue(store->Alignment2ChainIndex(column));
    if (!residue || !residue->m_name)
        return false;
    text = std::string("Residue: ") + residue->m_name + " (Serial:" + std::to_string(residue->m_number) + ")";
    return true;
}
