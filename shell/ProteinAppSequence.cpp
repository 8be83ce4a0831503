// The application's side of the sequence windows: creating and releasing them, filling the viewer
// at each load, refreshing it at each scene change, highlighting picked residues, storing the
// viewer's colours in config.dat, the boxes the windows open and the Window menu commands that show
// the two windows.
#include "shell/ProteinApp.h"

#include <QFileDialog>

#include "app/controls/MessageSink.h"
#include "app/document/Settings.h"
#include "dialogs/ColoredButton.h"
#include "model/Atom.h"
#include "model/Residue.h"
#include "seqpanel/ISeqPanel.h"

using namespace ZentrioCommands;

void CProteinApp::CreateSequenceWindows() {
    m_pSequenceViewer = CreateSeqPanel(this);
    m_pSequenceEditor = CreateSeqEditorDialog(this);
}

void CProteinApp::DestroySequenceWindows() {
    if (m_pSequenceViewer)
        DestroySeqPanel(m_pSequenceViewer);
    if (m_pSequenceEditor)
        DestroySeqEditorDialog(m_pSequenceEditor);
}

void CProteinApp::RegisterSequenceCommands() {
    AddCommand(ID_WINDOW_SEQUENCE_VIEWER, [this] {
        if (m_pSequenceViewer)
            m_pSequenceViewer->Show();
    });
    // Enabled while the editor holds an alignment (the command's update rule).
    AddCommand(ID_WINDOW_SEQUENCE_EDITOR, [this] {
        if (m_pSequenceEditor)
            m_pSequenceEditor->Show();
    });
}

QMessageBox::StandardButton CProteinApp::ShowPanelMessage(QWidget* parent, QMessageBox::Icon icon,
                                                          const QString& caption, const QString& text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton) {
    return ShowMessage(parent, icon, caption, text, buttons, defaultButton);
}

bool CProteinApp::ChoosePanelColor(COLORREF initial, COLORREF* chosen) {
    CSilenceColorDialog dialog(initial, CSilenceColorDialog::CC_FULLOPEN);
    if (dialog.DoModal() != IDOK)
        return false;
    *chosen = dialog.GetColor();
    return true;
}

QString CProteinApp::ChoosePanelSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filters, QString* chosenFilter) {
    if (m_chooseSeqPanelSaveFile)
        return m_chooseSeqPanelSaveFile(parent, caption, folder, filters, chosenFilter);
    // The editor asks about an existing file itself, once the file's final name is known.
    return QFileDialog::getSaveFileName(parent, caption, folder, filters, chosenFilter,
                                        QFileDialog::DontConfirmOverwrite);
}

void CProteinApp::ShowSceneInSequenceViewer() {
    if (!m_pSequenceViewer)
        return;
    m_pSequenceViewer->SetMolecules(m_pMolecules.get());
    m_pSequenceViewer->AddAlignments(m_pAlignments.get());
    m_pSequenceViewer->Refresh();
}

void CProteinApp::HighlightPickedResidue(CNode* picked) {
    if (!m_pSequenceViewer)
        return;
    CResidue* residue = dynamic_cast<CResidue*>(picked);
    if (auto* atom = dynamic_cast<CAtom*>(picked))
        residue = dynamic_cast<CResidue*>(atom->GetParent());
    m_pSequenceViewer->HighlightResidue(residue);
}

void CProteinApp::OnSeqPanelSettingsChanged(CISeqPanel* panel) {
    // Only the viewer's colours are kept; the editor starts with the defaults every time.
    if (panel == m_pSequenceViewer)
        SaveSettings();
}

void CProteinApp::StoreSequenceColors(CSettings& s) const {
    if (!m_pSequenceViewer)
        return;
    CISeqPanel* v = m_pSequenceViewer;
    const COLORREF colors[CSettings::SEQUENCE_COLOR_COUNT] = {
        v->GetBackgroundColor(),    v->GetUnselectedColor(),       v->GetAppliedColor(),
        v->GetUserSelectionColor(), v->GetUserSelectionOfAppliedColor(), v->GetSymbolForegroundColor(),
        v->GetSelectedHeaderColor()};
    for (int i = 0; i < CSettings::SEQUENCE_COLOR_COUNT; ++i)
        s.m_nSequenceColors[i] = colors[i];
}

void CProteinApp::ApplySequenceColors(const CSettings& s) {
    if (!m_pSequenceViewer)
        return;
    CISeqPanel* v = m_pSequenceViewer;
    v->SetBackgroundColor(s.m_nSequenceColors[0]);
    v->SetUnselectedColor(s.m_nSequenceColors[1]);
    v->SetAppliedColor(s.m_nSequenceColors[2]);
    v->SetUserSelectionColor(s.m_nSequenceColors[3]);
    v->SetUserSelectionOfAppliedColor(s.m_nSequenceColors[4]);
    v->SetSymbolForegroundColor(s.m_nSequenceColors[5]);
    v->SetSelectedHeaderColor(s.m_nSequenceColors[6]);
}
