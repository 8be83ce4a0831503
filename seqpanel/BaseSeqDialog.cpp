// The interface operations both sequence windows share, on their grid and its settings.
#include "seqpanel/BaseSeqDialog.h"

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
