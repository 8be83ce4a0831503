// Shared behaviour of the sequence grid's rows: names, label column, caption text, area selection.
#include "seqpanel/BaseListElement.h"

#include <QPainter>

#include <cctype>

#include "model/ElementTable.h"
#include "model/Residue.h"
#include "seqpanel/ListElementProperties.h"

namespace {
// Converts a 0x00BBGGRR value with the GetRValue, GetGValue and GetBValue macros, so
// HIGHLIGHT_COLOR 0xFFFF00 gives red 0, green 255, blue 255.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
} // namespace

// The settings pointer may be null: the cell-size, caption and SelectArea paths check it and fall
// back to 0, false or no selection.
CBaseListElement::CBaseListElement(CListElementProperties* settings) : m_pSettings(settings) {}

std::string CBaseListElement::GetName() const { return "<Unknown element>"; }

void CBaseListElement::SelectSequenceText(const char*) {}

bool CBaseListElement::GetTextAt(int, int, std::string&) { return false; }

bool CBaseListElement::IsPartialSelected() { return false; }

void CBaseListElement::PrepareApply(bool) {}

void CBaseListElement::Apply() {}

bool CBaseListElement::SetMolecule(CMolecule*) { return true; }

bool CBaseListElement::Draw(QPainter*, int, int, int, int) { return true; }

int CBaseListElement::GetWidthPixels() { return 0; }

int CBaseListElement::GetHeightPixels() { return 0; }

int CBaseListElement::MeasureLabelWidth() { return 0; }

int CBaseListElement::CountLines() { return 0; }

int CBaseListElement::CountColumns() { return 0; }

bool CBaseListElement::GetShowCaptions() const { return m_pSettings && m_pSettings->GetShowCaptions(); }

int CBaseListElement::GetCellHeight() const { return m_pSettings ? m_pSettings->GetCellHeight() : 0; }

int CBaseListElement::GetCellWidth() const { return m_pSettings ? m_pSettings->GetCellWidth() : 0; }

bool CBaseListElement::SetAllStates(int) { return false; }

// A null residue gives a blank, and a non-amino residue or a zero code gives 'X'. The code goes
// through unsigned char because std::toupper on a negative char is undefined.
char CBaseListElement::GetSymbol(const CResidue* residue) {
    if (!residue)
        return ' ';
    if (!CElementsManager::IsAmino(residue->m_name) || !residue->m_code)
        return 'X';
    return static_cast<char>(std::toupper(static_cast<unsigned char>(residue->m_code)));
}

// Returns false only when there are no settings. Adding m_nFirstColumn turns on-screen columns
// into row columns, so a drag over screen column 2 with the row scrolled by 30 selects column 32.
// The corners are passed on unsorted.
bool CBaseListElement::SelectArea(int x0, int y0, int x1, int y1, int mode, int state, bool fromLabel) {
    if (!m_pSettings)
        return false;
    int c0 = m_pSettings->ColumnAt(x0) + m_nFirstColumn;
    int c1 = m_pSettings->ColumnAt(x1) + m_nFirstColumn;
    // Line 0 is the first symbol line, below the caption line.
    int l0 = m_pSettings->LineAt(y0 - m_nTop + 1);
    int l1 = m_pSettings->LineAt(y1 - m_nTop + 1);
    // Only the start corner decides: starting in the label column spans columns 0 to
    // CountColumns() but keeps the dragged lines.
    if (fromLabel && x0 < m_pSettings->GetLabelWidth()) {
        c0 = 0;
        c1 = CountColumns();
    }
    SelectCells(c0, l0, c1, l1, mode, state);
    return true;
}

// XOR ignores state and toggles: a selected cell becomes normal and the count drops by one. Other
// modes set state and change the count only when the selected-ness flips, so 1 to 3 adds one and 3
// to 3 adds nothing.
int CBaseListElement::NextState(int current, int mode, int state) {
    if (mode == CListElementProperties::MODE_XOR) {
        if (current == STATE_SELECTED) {
            --m_nUserSelected;
            return STATE_NORMAL;
        }
        ++m_nUserSelected;
        return STATE_SELECTED;
    }
    // The count follows every change, so it always equals the marked cells of the row.
    if (state == STATE_SELECTED && current != STATE_SELECTED)
        ++m_nUserSelected;
    else if (state != STATE_SELECTED && current == STATE_SELECTED)
        --m_nUserSelected;
    return state;
}

// Needs non-null settings. A normal cell whose residue is already selected in the model gets
// APPLIED, and without a model selection it gets UNSELECTED. STATE_UNSET and any other state
// return fallback.
COLORREF CBaseListElement::StateColor(int state, const CResidue* residue, COLORREF fallback) const {
    const bool applied = residue && residue->IsSelected();
    if (state == STATE_NORMAL)
        return m_pSettings->GetColor(applied ? CListElementProperties::APPLIED : CListElementProperties::UNSELECTED);
    if (state == STATE_SELECTED)
        return m_pSettings->GetColor(applied ? CListElementProperties::USER_SELECTION_OF_APPLIED
                                             : CListElementProperties::USER_SELECTION);
    return fallback;
}

void CBaseListElement::FillRect(QPainter* painter, int x, int y, int width, int height, COLORREF color) {
    painter->fillRect(x, y, width, height, ToQColor(color));
}

// The grey band is w - 13 wide and the separators sit at w - 13 and w - 10, leaving 10 pixels.
// With w = 40 the band covers 0..26 and the lines are at 27 and 30.
void CBaseListElement::DrawLabelColumn(QPainter* painter, int left, int top, int bottom) {
    const int w = m_nLabelWidth;
    FillRect(painter, left, top, w - CELL_GAP - SEPARATOR_GAP, bottom - top, LABEL_BACKGROUND);
    painter->drawLine(left + w - CELL_GAP - SEPARATOR_GAP, top, left + w - CELL_GAP - SEPARATOR_GAP, bottom);
    painter->drawLine(left + w - CELL_GAP, top, left + w - CELL_GAP, bottom);
}

// The clip starts just right of the inner separator, and save/restore keeps it from leaking into
// later drawing. The text is centred over left + w .. right: with left 0, w 40, right 400 and a
// text 60 wide, x = 20 + 200 - 30 = 190. dy shifts the clip and the baseline together. Returns the
// cell height whatever the text.
int CBaseListElement::DrawCenteredText(QPainter* painter, int left, int top, int right, int bottom, int dy,
                                       const char* text) {
    const int w = m_nLabelWidth;
    const QString caption = QString::fromLatin1(text ? text : "");
    painter->save();
    painter->setClipRect(QRect(QPoint(left + 1 + w - CELL_GAP, top + dy), QPoint(right, bottom + dy)),
                         Qt::IntersectClip);
    const int textWidth = painter->fontMetrics().horizontalAdvance(caption);
    const int x = left + w / 2 + (right - left) / 2 - textWidth / 2;
    painter->drawText(x, top + dy + painter->fontMetrics().ascent(), caption);
    painter->restore();
    return GetCellHeight();
}
