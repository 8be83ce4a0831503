// The application's inspection windows: the tree explorer and the matrix diagram (made at start-up,
// fed after every load), the PDB text windows, the Open NMR dialog and the saved-selection dialogs,
// with their commands.
#include "shell/ProteinApp.h"

#include <QAction>

#include <algorithm>

#include "app/load/LoadPDBData.h"
#include "app/document/ProteinDoc.h"
#include "shell/MainFrame.h"
#include "dialogs/AtomProximityGridDialog.h"
#include "dialogs/MoleculeTreeDialog.h"
#include "dialogs/OpenNMRDialog.h"
#include "dialogs/PDBDialog.h"
#include "dialogs/SaveSelectionDialog.h"
#include "dialogs/SavedSelectionsDialog.h"

using namespace ZentrioCommands;

namespace {
void ShowRestored(QWidget* window) {
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void CProteinApp::CreateInspectionWindows() {
    QWidget* main = m_pMainFrame.get();
    m_pTreeDialog = std::make_unique<CMoleculeTreeDialog>(this, this, main);
    m_pMatrixDialog = std::make_unique<CAtomProximityGridDialog>(main);
    m_pOpenNMRDialog = std::make_unique<COpenNMRDialog>(main);
    m_pSaveSelectionDialog = std::make_unique<CSaveSelectionDialog>(main);
    m_pSavedSelectionsDialog = std::make_unique<CSavedSelectionsDialog>(this, main);
}

// The PDB text windows are deleted here rather than left to their parent, and a window the user
// already closed reads as null through its QPointer, so deleting it does nothing; the single
// dialogs are then released in the reverse of the order they were created.
void CProteinApp::DestroyInspectionWindows() {
    for (const QPointer<CPDBDialog>& window : m_pdbDialogs)
        delete window.data();
    m_pdbDialogs.clear();
    m_pSavedSelectionsDialog.reset();
    m_pSaveSelectionDialog.reset();
    m_pOpenNMRDialog.reset();
    m_pMatrixDialog.reset();
    m_pTreeDialog.reset();
}

// The tree and the matrix receive the same molecule collection the scene holds, so after a load
// both describe the new scene.
void CProteinApp::UpdateInspectionWindows() {
    if (m_pTreeDialog)
        m_pTreeDialog->SetMolecules(m_pMolecules.get());
    if (m_pMatrixDialog)
        m_pMatrixDialog->SetMolecules(m_pMolecules.get());
    // PDB text windows the user closed are gone; the others show the new scene.
    m_pdbDialogs.erase(std::remove_if(m_pdbDialogs.begin(), m_pdbDialogs.end(),
                                      [](const QPointer<CPDBDialog>& w) { return w.isNull(); }),
                       m_pdbDialogs.end());
    // The erase above has removed every null pointer, so each window reached here still exists and
    // can take the new molecules.
    for (const QPointer<CPDBDialog>& window : m_pdbDialogs)
        window->SetMolecules(m_pMolecules.get());
}

// Only the tree is rebuilt here; the matrix and the PDB text windows keep what they showed until
// the next load feeds them.
void CProteinApp::RefreshInspectionWindows() {
    if (m_pTreeDialog)
        m_pTreeDialog->RefreshTree();
}

// Does nothing until both the dialog and the document exist.
void CProteinApp::UpdateSavedSelections() {
    if (m_pSavedSelectionsDialog && m_pDocument)
        m_pSavedSelectionsDialog->SetSelections(m_pDocument->GetSelectionLists());
}

// A Cancel, or a dialog not yet created, returns before the loader's NMR mode or the open mode is
// touched.
void CProteinApp::OnFileOpenNMR() {
    if (!m_pOpenNMRDialog || m_pOpenNMRDialog->DoModal() != IDOK)
        return;
    OpenNMRFile(m_pOpenNMRDialog->GetFileName(), m_pOpenNMRDialog->GetLoadAll(),
                m_pOpenNMRDialog->GetStructureNumber());
}

// The NMR choice is set before the file is opened because the loader reads it during the load; an
// NMR file always replaces the scene rather than adding to it.
void CProteinApp::OpenNMRFile(const QString& path, bool loadAll, int structureNumber) {
    m_LoadPDBData.SetNMRMode(loadAll, structureNumber);
    m_nOpenMode = OPEN_REPLACE;
    OpenDocumentFile(path.toLocal8Bit().constData());
}

// Each call makes a new window, kept in the list so that later loads feed it too.
CPDBDialog* CProteinApp::OnWindowViewPDBFile() {
    auto* window = new CPDBDialog(m_pMainFrame.get());
    m_pdbDialogs.emplace_back(window);
    window->SetMolecules(m_pMolecules.get());
    window->show();
    return window;
}

// The tree and matrix commands re-show their single instance, while View PDB opens another window
// on every use.
void CProteinApp::RegisterInspectionCommands() {
    AddCommand(ID_WINDOW_TREE, [this] { ShowRestored(m_pTreeDialog.get()); });
    AddCommand(ID_WINDOW_MATRIX_VIEWER, [this] { ShowRestored(m_pMatrixDialog.get()); });
    AddCommand(ID_WINDOW_VIEW_PDB, [this] { OnWindowViewPDBFile(); });
    AddCommand(ID_FILE_OPEN_NMR, [this] { OnFileOpenNMR(); });
    AddCommand(ID_SAVE_SELECTION, [this] {
        if (m_pSaveSelectionDialog && m_pSaveSelectionDialog->exec() == QDialog::Accepted)
            SaveSelection(m_pSaveSelectionDialog->GetName().c_str());
    });
    AddCommand(ID_SAVED_SELECTIONS, [this] {
        if (m_pSavedSelectionsDialog)
            m_pSavedSelectionsDialog->exec();
    });
}
