// The interface operations both sequence windows share, on their grid and its settings.
#include "seqpanel/BaseSeqDialog.h"

#include "seqpanel/SVHiddenVisibleDialog.h"
#include "seqpanel/SeqFlatButton.h"

CBaseSeqDialog::CBaseSeqDialog(CSeqPanelHost* host, QWidget* parent, const char* caption)
    : CBaseDialog(caption, false, false, WINDOW_STYLE, parent), m_pHost(host) {
    setSizeGripEnabled(false);
}

CBaseSeqDialog::~CBaseSeqDialog() = default;

void CBaseSeqDialog::RefreshWindow() {
    if (m_pListCtrl)
        m_pListCtrl->InvalidateCells(true);
    repaint();
}

void CBaseSeqDialog::OnRowsFilled() { UpdateButtons(true); }

void CBaseSeqDialog::CheckSharedModeButtons() {
    const int mode = m_pListCtrl->GetSymbolSelectionMode();
    const int checkedMode = mode == 2 ? ID_OR : mode == 3 ? ID_XOR : ID_NORMAL;
    for (int id : {ID_NORMAL, ID_OR, ID_XOR})
        GetToolbarButton(id)->SetCheck(id == checkedMode && GetToolbarButton(id)->isEnabled() ? 1 : 0);
    const int style = m_pListCtrl->GetAreaSelectionStyle();
    const int checkedStyle = style == 4 ? ID_RECTANGLE : style == 5 ? ID_COLUMNS : ID_LINES;
    for (int id : {ID_RECTANGLE, ID_LINES, ID_COLUMNS})
        GetToolbarButton(id)->SetCheck(id == checkedStyle && GetToolbarButton(id)->isEnabled() ? 1 : 0);
    seqpanel::CFlatButton* headers = GetToolbarButton(ID_HEADERS);
    headers->SetCheck(m_pListCtrl->GetShowCaptions() && headers->isEnabled() ? 1 : 0);
}

bool CBaseSeqDialog::OnSharedToolbarCommand(int id) {
    switch (id) {
    case ID_NORMAL:
    case ID_OR:
    case ID_XOR:
        m_pListCtrl->SetSymbolSelectionMode(id - ID_NORMAL + 1);
        UpdateModeButtons();
        return true;
    case ID_RECTANGLE:
    case ID_LINES:
    case ID_COLUMNS: {
        const int style = id == ID_RECTANGLE ? CListElementProperties::STYLE_RECTANGLE
                          : id == ID_LINES   ? CListElementProperties::STYLE_LINES
                                             : CListElementProperties::STYLE_COLUMNS;
        m_pListCtrl->SetAreaSelectionStyle(style);
        UpdateModeButtons();
        return true;
    }
    case ID_HIDE_SHOW:
        m_pVisibility->SetRows(m_pListCtrl);
        m_pVisibility->show();
        return true;
    case ID_HEADERS:
        m_pListCtrl->SetShowCaptions(!m_pListCtrl->GetShowCaptions());
        UpdateModeButtons();
        return true;
    case ID_SELECT_ALL:
        m_pListCtrl->SelectAll();
        UpdateButtons(false);
        GetToolbarButton(ID_SELECT_ALL)->SetEnabled(false);
        GetToolbarButton(ID_DESELECT_ALL)->SetEnabled(true);
        return true;
    case ID_DESELECT_ALL:
        if (m_pListCtrl->DeselectAll() > 0)
            OnApply();
        return true;
    default:
        return false;
    }
}

void CBaseSeqDialog::SetShowHeaders(bool show) {
    m_pListCtrl->SetShowCaptions(show);
    UpdateModeButtons();
}

bool CBaseSeqDialog::GetShowHeaders() { return m_pListCtrl->GetShowCaptions(); }

bool CBaseSeqDialog::SetRowOffset(int offset) {
    const bool done = m_pListCtrl->SetRowOffset(offset);
    UpdateModeButtons();
    return done;
}

int CBaseSeqDialog::GetRowOffset() { return m_pListCtrl->GetRowOffset(); }

bool CBaseSeqDialog::SetFirstColumn(int column) {
    const bool done = m_pListCtrl->SetFirstColumn(column);
    UpdateModeButtons();
    return done;
}

int CBaseSeqDialog::GetFirstColumn() { return m_pListCtrl->GetFirstColumn(); }

void CBaseSeqDialog::SetSymbolSelectionMode(int mode) {
    m_pListCtrl->SetSymbolSelectionMode(mode);
    UpdateModeButtons();
}

int CBaseSeqDialog::GetSymbolSelectionMode() { return m_pListCtrl->GetSymbolSelectionMode(); }

void CBaseSeqDialog::SetAreaSelectionStyle(int style) {
    m_pListCtrl->SetAreaSelectionStyle(style);
    UpdateModeButtons();
}

int CBaseSeqDialog::GetAreaSelectionStyle() { return m_pListCtrl->GetAreaSelectionStyle(); }

int CBaseSeqDialog::HighlightResidue(CResidue* residue) { return m_pListCtrl->HighlightResidue(residue); }

int CBaseSeqDialog::SetAlignmentStore(CAlignmentStore*) { return 0; }

void CBaseSeqDialog::AddAlignments(CVector_CAlignment* alignments) {
    m_pListCtrl->AddAlignments(alignments);
    OnRowsFilled();
}

void CBaseSeqDialog::AddAlignment(CAlignment* alignment) { m_pListCtrl->AddAlignment(alignment); }

void CBaseSeqDialog::AddMolecules(CVector_CNode* molecules) {
    m_pListCtrl->AddMolecules(molecules);
    OnRowsFilled();
}

void CBaseSeqDialog::AddMolecule(CMolecule* molecule) { m_pListCtrl->AddMolecule(molecule); }

void CBaseSeqDialog::SetAlignments(CVector_CAlignment* alignments) {
    m_pListCtrl->SetAlignments(alignments);
    OnRowsFilled();
}

void CBaseSeqDialog::SetAlignment(CAlignment* alignment) { m_pListCtrl->SetAlignment(alignment); }

void CBaseSeqDialog::SetMolecules(CVector_CNode* molecules) {
    m_pListCtrl->SetMolecules(molecules);
    OnRowsFilled();
}

void CBaseSeqDialog::SetMolecule(CMolecule* molecule) { m_pListCtrl->SetMolecule(molecule); }

void CBaseSeqDialog::Reserved(int) {}

int CBaseSeqDialog::DoModal() { return -1; }

void CBaseSeqDialog::Show() {
    showNormal();
    raise();
    activateWindow();
}

int CBaseSeqDialog::Refresh() {
    m_pListCtrl->InvalidateCells();
    if (isVisible())
        repaint();
    return 1;
}

namespace {
using S = CListElementProperties;
} // namespace

void CBaseSeqDialog::SetBackgroundColor(COLORREF c) { m_pListCtrl->GetSettings()->SetColor(S::BACKGROUND, c); }
void CBaseSeqDialog::SetUnselectedColor(COLORREF c) { m_pListCtrl->GetSettings()->SetColor(S::UNSELECTED, c); }
void CBaseSeqDialog::SetAppliedColor(COLORREF c) { m_pListCtrl->GetSettings()->SetColor(S::APPLIED, c); }
void CBaseSeqDialog::SetUserSelectionColor(COLORREF c) {
    m_pListCtrl->GetSettings()->SetColor(S::USER_SELECTION, c);
}
void CBaseSeqDialog::SetUserSelectionOfAppliedColor(COLORREF c) {
    m_pListCtrl->GetSettings()->SetColor(S::USER_SELECTION_OF_APPLIED, c);
}
void CBaseSeqDialog::SetSymbolForegroundColor(COLORREF c) {
    m_pListCtrl->GetSettings()->SetColor(S::SYMBOL_FOREGROUND, c);
}
void CBaseSeqDialog::SetSelectedHeaderColor(COLORREF c) {
    m_pListCtrl->GetSettings()->SetColor(S::SELECTED_HEADER, c);
}
COLORREF CBaseSeqDialog::GetBackgroundColor() { return m_pListCtrl->GetSettings()->GetColor(S::BACKGROUND); }
COLORREF CBaseSeqDialog::GetUnselectedColor() { return m_pListCtrl->GetSettings()->GetColor(S::UNSELECTED); }
COLORREF CBaseSeqDialog::GetAppliedColor() { return m_pListCtrl->GetSettings()->GetColor(S::APPLIED); }
COLORREF CBaseSeqDialog::GetUserSelectionColor() { return m_pListCtrl->GetSettings()->GetColor(S::USER_SELECTION); }
COLORREF CBaseSeqDialog::GetUserSelectionOfAppliedColor() {
    return m_pListCtrl->GetSettings()->GetColor(S::USER_SELECTION_OF_APPLIED);
}
COLORREF CBaseSeqDialog::GetSymbolForegroundColor() {
    return m_pListCtrl->GetSettings()->GetColor(S::SYMBOL_FOREGROUND);
}
COLORREF CBaseSeqDialog::GetSelectedHeaderColor() {
    return m_pListCtrl->GetSettings()->GetColor(S::SELECTED_HEADER);
}
