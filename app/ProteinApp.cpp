// The application object: construction and start-up, the broadcasts, the local load commands, the
// command dispatch with its update rules, and the settings file.
#include "app/ProteinApp.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <sys/stat.h>

#include "app/MainFrame.h"
#include "app/MessageSink.h"
#include "app/ProteinDoc.h"
#include "app/Settings.h"
#include "app/WaitDialog.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/RenderingContext.h"
#include "model/Residue.h"
#include "model/align/Alignment.h"
#include "view/ProteinView.h"
#include "model/align/ResidueProperties.h"
#include "model/ElementTable.h"
#include "model/colour/ColorManager.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"
#include "model/schemes/AbstractColorScheme.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"
#include "model/schemes/AbstractSecondaryColorScheme.h"

using namespace ZentrioCommands;

// Set by the constructor and cleared by the destructor only while it still points to that object.
CProteinApp* CProteinApp::s_pApp = nullptr;

namespace {
const char* const RECENT_KEY = "Recent File List";
const char* const DEFAULT_SERVER = "zentrio.quorvane.org";
} // namespace

CProteinApp::CProteinApp() {
    // The registries of the model first: the colour schemes rely on the residue property tables.
    CResidueProperties::InitStatic();
    CAbstractColorScheme::InitStatic();
    CAbstractPrimaryColorScheme::InitStatic();
    CAbstractSecondaryColorScheme::InitStatic();
    CAlignmentAbstractReader::InitStatic();
    CAlignmentAbstractWriter::InitStatic();
    // Two separate contexts: m_pRenderingContext follows the document's scene settings, and
    // m_pMoleculeContext is applied to each molecule in OnModelChanged.
    m_pRenderingContext = BuildRenderingContext();
    m_pMoleculeContext = BuildRenderingContext();
    m_pColorManager = std::make_unique<CColorManager>();
    m_pMolecules = std::make_unique<CVector_CNode>();
    m_pAlignments = std::make_unique<CVector_CAlignment>();
    // Set last, once every member exists.
    s_pApp = this;
}

CProteinApp::~CProteinApp() {
    // Windows first (they hold plain pointers into the scene), then the scene, then the registries.
    m_pMainFrame.reset();
    m_pDocument.reset();
    m_pRenderingContext.reset();
    m_pMoleculeContext.reset();
    // Frees the molecules and alignments the vectors point to; the vectors themselves are released
    // next.
    DeleteScene();
    m_pMolecules.reset();
    m_pAlignments.reset();
    m_pColorManager.reset();
    // The registries go last, when nothing that uses them is left.
    CAbstractColorScheme::DestroyStatic();
    CAbstractPrimaryColorScheme::DestroyStatic();
    CAbstractSecondaryColorScheme::DestroyStatic();
    CAlignmentAbstractReader::DestroyStatic();
    CAlignmentAbstractWriter::DestroyStatic();
    CResidueProperties::DestroyStatic();
    if (s_pApp == this)
        s_pApp = nullptr;
}

// The vectors hold owning raw pointers. Each element is deleted and the size set to zero, so later
// loops see an empty scene; a null vector is skipped.
void CProteinApp::DeleteScene() {
    if (m_pMolecules) {
        for (int i = 0; i < m_pMolecules->Size(); ++i)
            delete m_pMolecules->Get(i);
        m_pMolecules->SetSize(0);
    }
    if (m_pAlignments) {
        for (int i = 0; i < m_pAlignments->Size(); ++i)
            delete m_pAlignments->Get(i);
        m_pAlignments->SetSize(0);
    }
}

// ---- start-up ----

void CProteinApp::SetupDirectories() {
    // Read-only program files lie beside the program; the work directory is private to the user.
    QString exeDir = QCoreApplication::applicationDirPath();
    // When the program directory is unknown, m_pszExeDir keeps its value. Both directory strings
    // end in "/" so file names can be appended directly.
    if (!exeDir.isEmpty())
        m_pszExeDir = QDir(exeDir).absolutePath().toStdString() + "/";
    QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without a cache location, m_pszTmpDir stays unset.
    if (cache.isEmpty())
        return;
    QString tmp = QDir(cache).filePath("tmp");
    if (QDir().mkpath(tmp)) {
        ::chmod(QFile::encodeName(tmp).constData(), 0700);
        m_pszTmpDir = tmp.toStdString() + "/";
    }
}

// The order matters. The document exists before the frame and views, LoadSettings needs the
// document to apply lights and geometry, and the recent files menu needs the frame. Always returns
// true.
bool CProteinApp::InitInstance(const QStringList& arguments) {
    m_pDocument = std::make_unique<CProteinDoc>();
    m_pDocument->SetApp(this);
    m_pDocument->SetColorManager(m_pColorManager.get());
    m_pDocument->OnNewDocument();
    m_pMainFrame = std::make_unique<CMainFrame>(this);
    // The 3D view needs OpenGL, which the offscreen platform (widget tests) does not give.
    if (QGuiApplication::platformName() != "offscreen") {
        auto* view = new CProteinView(m_pDocument.get());
        m_pMainFrame->SetUpperPane(view);
        m_pDocument->SetView(view);
    }
    // The upper pane is registered whether or not a 3D view was placed in it, and so is the table
    // view.
    m_pDocument->AddView(m_pMainFrame->GetUpperPane());
    m_pDocument->AddView(m_pMainFrame->GetTableView());

    UpdateTitle(nullptr, nullptr);
    m_pMainFrame->show();
    m_bModelLoaded = false;

    // The wait dialog exists before any load, including the command-line load below.
    m_pWaitDialog = new CWaitDialog(m_pMainFrame.get());
    LoadSettings();
    SetupDirectories();
    UpdateRecentFilesMenu();
    m_pMainFrame->UpdateCommandStates();
    m_pMainFrame->activateWindow();

    // A file named on the command line opens exactly as File > Open does.
    if (arguments.size() > 1 && !arguments.at(1).isEmpty()) {
        // Same settings as OnFileOpen: replace mode, with NMR mode off, before opening.
        m_nOpenMode = OPEN_REPLACE;
        m_LoadPDBData.SetNMRMode(false, 1);
        OpenDocumentFile(QFileInfo(arguments.at(1)).absoluteFilePath().toLocal8Bit().constData());
    }
    return true;
}

// ---- broadcasts ----

void CProteinApp::Broadcast(const char* name) {
    // Without a listener the broadcast is dropped; listeners match on the plain name string.
    if (m_onBroadcast)
        m_onBroadcast(name);
}

// Runs after each load or clear. Each molecule gets the molecule context's properties, the colour
// manager and document are pointed at the molecule list, and the command states are refreshed.
void CProteinApp::OnModelChanged() {
    Broadcast("OnModelChanged");
    SetDefaultDisplayPreset();
    for (int i = 0; i < m_pMolecules->Size(); ++i)
        if (CNode* molecule = m_pMolecules->Get(i))
            molecule->SetProperties(m_pMoleculeContext.get());
    if (m_pDocument) {
        m_pDocument->SetColorManager(m_pColorManager.get());
        m_pColorManager->SetData(m_pDocument->GetMolecules());
        m_pDocument->SetMolecules(m_pMolecules.get());
    }
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

// The sender is compared with the document, so a change that came from the document is not passed
// back to it. The scene state is then read into m_pRenderingContext before the selection text and
// commands update.
void CProteinApp::OnSceneChanged(const void* sender) {
    Broadcast("OnSceneChanged");
    if (!m_pDocument)
        return;
    if (sender != m_pDocument.get())
        m_pDocument->OnSceneChanged(sender);
    m_pDocument->ExtractSceneContext(m_pRenderingContext.get());
    m_pRenderingContext->ApplyChanges();
    UpdateSelectionStatus();
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

void CProteinApp::OnDisplayPropertiesChanged() {
    Broadcast("OnDisplayPropertiesChanged");
    if (!m_pDocument)
        return;
    m_pDocument->ApplyRenderingContext(m_pRenderingContext.get());
    // A nonzero changed-group mask makes the document rebuild with the context; with no changed
    // groups, a redraw is enough.
    if (m_pRenderingContext->GetChangedGroupMask() != 0)
        m_pDocument->ApplyRenderingContextAndUpdate(m_pRenderingContext.get());
    else
        m_pDocument->UpdateScene();
    // Every display change is written to the settings file at once.
    SaveSettings();
}

void CProteinApp::ApplyViewOptions() {}

// Resets the load flags and status and frees the scene before OnModelChanged, so the views see an
// empty molecule list. The info and context nodes are cleared afterwards because they could point
// into the freed molecules.
void CProteinApp::ClearScene() {
    m_AlignmentStore.Clear();
    m_bModelLoaded = false;
    m_nStatus = STATUS_SUCCESS;
    DeleteScene();
    if (m_pDocument)
        m_pDocument->RemoveAllSelections();
    OnModelChanged();
    m_pInfoNode = nullptr;
    m_pContextNode = nullptr;
    m_bAlignmentLoaded = false;
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

void CProteinApp::UpdateScene() {
    if (m_pDocument)
        m_pDocument->UpdateScene();
}

// With molecules loaded, the title is the name, " - ", then the part; for example, "a.pdb - "
// followed by the application title. With no molecules, only the part is shown. A null name gives
// "Untitled", and a null title gives the application title.
void CProteinApp::UpdateTitle(const char* name, const char* title) {
    std::string part = title ? title : GetAppTitle();
    std::string text;
    if (m_pMolecules->Size() > 0) {
        text = name ? name : "Untitled";
        if (!part.empty())
            text += " - ";
        text += part;
    } else {
        text = part;
    }
    if (m_pMainFrame)
        m_pMainFrame->setWindowTitle(QString::fromLocal8Bit(text.c_str()));
}

void CProteinApp::UpdateSelectionStatus() {
    // Pane 2 of the status bar shows the document's selection text.
    if (m_pMainFrame && m_pDocument)
        m_pMainFrame->SetPaneText(2, QString::fromLatin1(m_pDocument->GetSelectionText()));
}

void CProteinApp::UpdateDisplayOptionsDialog() {
    if (m_pDocument) {
        m_pDocument->ExtractSceneContext(m_pRenderingContext.get());
        m_pRenderingContext->ApplyChanges();
    }
}

void CProteinApp::UpdateOptionsDialog() {}

void CProteinApp::ApplyRenderingContextToMolecules(CRenderingContext* context) {
    for (int i = 0; i < m_pMolecules->Size(); ++i)
        if (CNode* molecule = m_pMolecules->Get(i))
            molecule->SetProperties(context);
}

void CProteinApp::SetDetailLevel(int level) {
    // The same level does nothing, which avoids a scene rebuild.
    if (m_pDocument && level != m_pDocument->m_nDetailLevel) {
        m_pDocument->SetDetailLevel(level);
        m_pDocument->UpdateScene();
    }
}

void CProteinApp::SetLightIntensity(int lightBit, float intensity) {
    if (m_pDocument)
        m_pDocument->SetLightIntensity(lightBit, intensity);
}

void CProteinApp::EnableLight(int lightBit, bool on) {
    if (m_pDocument)
        m_pDocument->EnableLight(lightBit, on);
}

void CProteinApp::SetSelectionMode() {
    if (m_pDocument)
        m_pDocument->SetSelectionMode();
}

void CProteinApp::ClearSelectionMode() {
    if (m_pDocument)
        m_pDocument->ClearSelectionMode();
}

// Returns -1 when there is no document.
int CProteinApp::GetSelectionOperation() const { return m_pDocument ? m_pDocument->GetSelectionOperation() : -1; }

void CProteinApp::SetSelectionOperation(int operation) {
    if (m_pDocument)
        m_pDocument->SetSelectionOperation(operation);
}

void CProteinApp::SaveSelection(const char* id) {
    if (m_pDocument)
        m_pDocument->SaveSelection(id);
}

void CProteinApp::SetSelection(const char* id) {
    if (m_pDocument)
        m_pDocument->SetSelection(id);
}

void CProteinApp::AddSelection(const char* id) {
    if (m_pDocument)
        m_pDocument->AddSelection(id);
}

void CProteinApp::SetSpinDelay(int milliseconds) {
    if (m_pDocument)
        m_pDocument->SetSpinDelay(milliseconds);
    // The settings are saved even without a document.
    SaveSettings();
}

// ---- local loads ----

CProteinDoc* CProteinApp::OpenDocumentFile(const char* path) {
    // A null path becomes an empty string.
    std::string file = path ? path : "";
    m_pszErrorMessage.clear();
    // The file joins the recent list before loading, so a file that fails to load is listed too.
    AddToRecentFileList(QString::fromLocal8Bit(file.c_str()));
    // In add mode, the newly loaded molecules join the existing scene.
    if (m_nOpenMode == OPEN_REPLACE)
        ClearScene();
    LoadLocalPDB(file.c_str());
    LoadTail();
    UpdateDisplayOptionsDialog();
    UpdateOptionsDialog();
    UpdateTitle(file.c_str(), nullptr);
    return m_pDocument.get();
}

// DoModal blocks while the wait dialog runs the local loader, which fills m_LoadPDBData.
void CProteinApp::LoadLocalPDB(const char* path) {
    m_LoadLocalPDBData.SetFileName(path);
    m_LoadLocalPDBData.SetPDBLoader(&m_LoadPDBData);
    m_pWaitDialog->SetProcess(&m_LoadLocalPDBData);
    Broadcast("WaitDialog");
    m_pWaitDialog->DoModal();
    // The molecules pass to the scene, which owns them from now on.
    CVector_CNode* loaded = m_LoadPDBData.GetMolecules();
    // Null entries are skipped.
    for (int i = 0; i < loaded->Size(); ++i)
        if (CNode* molecule = loaded->Get(i))
            m_pMolecules->Add(molecule);
    // ClearMolecules empties the loader's list, so only m_pMolecules holds the molecules
    // afterwards.
    m_LoadPDBData.ClearMolecules();
    m_nStatus = m_LoadLocalPDBData.GetProcessStatus();
    const char* error = m_LoadLocalPDBData.GetErrorMessage();
    m_pszErrorMessage = error ? error : "";
    // A worker error overrides only a status that is not already a failure, so the loader's own
    // failure text wins.
    if (m_nStatus != STATUS_FAILURE && !m_pWaitDialog->GetWorkerError().empty()) {
        m_nStatus = STATUS_FAILURE;
        m_pszErrorMessage = m_pWaitDialog->GetWorkerError();
    }
}

void CProteinApp::LoadTail() {
    // On failure the warning is shown and OnModelChanged is skipped; molecules from earlier loads
    // still count for m_bModelLoaded below.
    if (m_nStatus == STATUS_FAILURE) {
        Broadcast("LoadFailed");
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                    QString::fromLocal8Bit(m_pszErrorMessage.c_str()));
    } else {
        OnModelChanged();
    }
    // This only ever sets the flag; ClearScene is what resets it.
    if (m_pMolecules->Size() > 0)
        m_bModelLoaded = true;
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

// The filters offer both extensions together, each one alone, then all files. An empty result
// means the dialog was cancelled.
static QString AskPDBFile(QWidget* parent, const QString& caption) {
    return QFileDialog::getOpenFileName(parent, caption, QString(),
                                        "*.pdb;*.ent (*.pdb *.ent);;*.pdb (*.pdb);;*.ent (*.ent);;*.* (*)");
}

void CProteinApp::OnFileOpen() {
    QString path = AskPDBFile(m_pMainFrame.get(), "Open");
    if (path.isEmpty())
        return;
    m_nOpenMode = OPEN_REPLACE;
    m_LoadPDBData.SetNMRMode(false, 1);
    OpenDocumentFile(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData());
}

void CProteinApp::OnFileAdd() {
    QString path = AskPDBFile(m_pMainFrame.get(), "Add");
    if (path.isEmpty())
        return;
    m_nOpenMode = OPEN_ADD;
    m_LoadPDBData.SetNMRMode(false, 1);
    OpenDocumentFile(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData());
}

void CProteinApp::OnOpenRecentFile(int id) {
    QStringList files = GetRecentFiles();
    // Menu ids map to list positions, so ID_FILE_MRU_FIRST + 2 opens the third file. An index
    // outside the stored list is ignored.
    int index = id - ID_FILE_MRU_FIRST;
    if (index < 0 || index >= files.size())
        return;
    m_nOpenMode = OPEN_REPLACE;
    m_LoadPDBData.SetNMRMode(false, 1);
    OpenDocumentFile(files.at(index).toLocal8Bit().constData());
}

QStringList CProteinApp::GetRecentFiles() const {
    QSettings settings;
    return settings.value(RECENT_KEY).toStringList();
}

void CProteinApp::AddToRecentFileList(const QString& path) {
    if (path.isEmpty())
        return;
    QSettings settings;
    // Moves the path to the front without duplicates and trims the list to RECENT_FILE_COUNT: the
    // list b, a, c plus a gives a, b, c.
    QStringList files = settings.value(RECENT_KEY).toStringList();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > RECENT_FILE_COUNT)
        files.removeLast();
    settings.setValue(RECENT_KEY, files);
    UpdateRecentFilesMenu();
}

void CProteinApp::UpdateRecentFilesMenu() {
    if (!m_pMainFrame)
        return;
    QMenu* menu = m_pMainFrame->GetRecentFilesMenu();
    menu->clear();
    QStringList files = GetRecentFiles();
    for (int i = 0; i < files.size() && i < RECENT_FILE_COUNT; ++i) {
        int id = ID_FILE_MRU_FIRST + i;
        // "&1" makes the number the menu mnemonic. Triggers go through OnCommand, so the
        // availability checks apply to them as well.
        QAction* action = menu->addAction(QString("&%1 %2").arg(i + 1).arg(files.at(i)));
        action->setStatusTip("Open this document");
        QObject::connect(action, &QAction::triggered, this, [this, id]() { OnCommand(id); });
    }
    // An empty list disables the submenu.
    menu->setEnabled(!files.isEmpty());
}

// ---- commands ----

bool CProteinApp::IsCommandAvailable(int id) {
    // Any command not listed here, apart from the recent file range, is unavailable, and OnCommand
    // ignores it.
    switch (id) {
    case ID_FILE_OPEN: case ID_FILE_ADD: case ID_APP_EXIT:
    case ID_DETAIL_VERY_LOW: case ID_DETAIL_LOW: case ID_DETAIL_NORMAL: case ID_DETAIL_HIGH: case ID_DETAIL_VERY_HIGH:
    case ID_VIEW_FULLSCREEN: case ID_HELP: case ID_APP_ABOUT:
    case ID_INVERSE_SELECTION: case ID_SELECT_ALL: case ID_DESELECT_ALL:
    case ID_RESET_MODEL_POSITION: case ID_FIT_TO_WINDOW: case ID_RESET_ROTATION_CENTER: case ID_TRANSFORMATION_MODE:
    case ID_POPUP_SELECT_ALL: case ID_POPUP_DESELECT_ALL:
    case ID_POPUP_SELECT_ATOM: case ID_POPUP_SELECT_RESIDUE: case ID_POPUP_SELECT_CHAIN:
    case ID_POPUP_SELECT_STRUCTURE: case ID_POPUP_DESELECT_ATOM: case ID_POPUP_DESELECT_RESIDUE:
    case ID_POPUP_DESELECT_CHAIN: case ID_POPUP_DESELECT_STRUCTURE:
        return true;
    default:
        return id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST;
    }
}

CCommandState CProteinApp::GetCommandState() const {
    CCommandState s;
    s.hasDocument = m_pDocument != nullptr;
    s.loaded = m_bModelLoaded;
    s.alignmentLoaded = m_bAlignmentLoaded;
    s.selectionMode = m_bSelectionMode;
    s.rotationCenterMode = m_bRotationCenterMode;
    s.transformationMode = m_bTransformationMode;
    if (m_pDocument) {
        s.allSelected = m_pDocument->IsAllSelected();
        s.partiallySelected = m_pDocument->IsPartiallySelected();
        s.spin = m_pDocument->IsSpinOn();
        s.detailLevel = m_pDocument->m_nDetailLevel;
        s.selectionOperation = m_pDocument->GetSelectionOperation();
    }
    s.fullScreen = m_pMainFrame && m_pMainFrame->IsFullScreen();
    return s;
}

CCommandUI CProteinApp::GetCommandUI(int id) const {
    // The shared rules give the state from GetCommandState. This method adds the availability
    // check and, for the view commands, requires a document with a 3D view.
    CCommandUI ui = ::GetCommandUI(id, GetCommandState());
    bool needsView = id == ID_RESET_MODEL_POSITION || id == ID_FIT_TO_WINDOW || id == ID_RESET_ROTATION_CENTER ||
                     id == ID_TRANSFORMATION_MODE;
    // This check also ensures that m_pDocument is non-null whenever OnCommand runs the four view
    // cases.
    if (!IsCommandAvailable(id) || (needsView && !(m_pDocument && m_pDocument->GetView())))
        ui.enabled = false;
    return ui;
}

void CProteinApp::OnCommand(int id) {
    // Every command passes the same availability and enabled checks as its menu item, whatever
    // source it comes from.
    if (!IsCommandAvailable(id) || !GetCommandUI(id).enabled)
        return;
    // Resolves the remembered node. For an atom, the code climbs level parents (level 2 gives
    // atom, then residue, then chain). For a residue, level 1 is the residue itself and each
    // higher level is one more parent. Level 0 on a residue, or any other kind of node, does
    // nothing.
    auto onNode = [this](bool select, int level) {
        // level 0 atom, 1 residue, 2 chain, 3 molecule of the remembered node.
        CNode* node = m_pContextNode;
        if (!node)
            return;
        CNode* target = nullptr;
        if (auto* atom = dynamic_cast<CAtom*>(node)) {
            CNode* n = atom;
            // A missing parent stops the walk with a null target, and nothing changes.
            for (int i = 0; i < level && n; ++i)
                n = n->GetParent();
            target = n;
        } else if (dynamic_cast<CResidue*>(node) && level >= 1) {
            CNode* n = node;
            for (int i = 1; i < level && n; ++i)
                n = n->GetParent();
            target = n;
        }
        if (!target)
            return;
        select ? target->Select() : target->Deselect();
        // Reported with the application as sender, so the document is told of the change.
        OnSceneChanged(this);
    };
    switch (id) {
    case ID_FILE_OPEN: OnFileOpen(); break;
    case ID_FILE_ADD: OnFileAdd(); break;
    case ID_APP_EXIT: if (m_pMainFrame) m_pMainFrame->close(); break;
    case ID_DETAIL_VERY_LOW: SetDetailLevel(2); break;
    case ID_DETAIL_LOW: SetDetailLevel(5); break;
    case ID_DETAIL_NORMAL: SetDetailLevel(15); break;
    case ID_DETAIL_HIGH: SetDetailLevel(25); break;
    case ID_DETAIL_VERY_HIGH: SetDetailLevel(40); break;
    case ID_VIEW_FULLSCREEN: if (m_pMainFrame) m_pMainFrame->ToggleFullScreen(); break;
    case ID_HELP: if (m_pMainFrame) m_pMainFrame->ShowHelp(); break;
    case ID_APP_ABOUT: OnAppAbout(); break;
    case ID_SELECT_ALL: case ID_POPUP_SELECT_ALL: OnSelectAll(); break;
    case ID_DESELECT_ALL: case ID_POPUP_DESELECT_ALL: OnDeselectAll(); break;
    case ID_INVERSE_SELECTION: OnInverseSelection(); break;
    case ID_RESET_MODEL_POSITION: m_pDocument->ResetModelPosition(); break;
    case ID_FIT_TO_WINDOW: m_pDocument->FitToWindow(); break;
    case ID_RESET_ROTATION_CENTER: m_pDocument->ResetRotationCenter(); break;
    case ID_TRANSFORMATION_MODE:
        // The flag lives on the application and is pushed to the document; GetCommandState reports
        // it back.
        m_bTransformationMode = !m_bTransformationMode;
        m_pDocument->SetTransformationMode(m_bTransformationMode);
        break;
    case ID_POPUP_SELECT_ATOM: onNode(true, 0); break;
    case ID_POPUP_SELECT_RESIDUE: onNode(true, 1); break;
    case ID_POPUP_SELECT_CHAIN: onNode(true, 2); break;
    case ID_POPUP_SELECT_STRUCTURE: onNode(true, 3); break;
    case ID_POPUP_DESELECT_ATOM: onNode(false, 0); break;
    case ID_POPUP_DESELECT_RESIDUE: onNode(false, 1); break;
    case ID_POPUP_DESELECT_CHAIN: onNode(false, 2); break;
    case ID_POPUP_DESELECT_STRUCTURE: onNode(false, 3); break;
    default:
        if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST)
            OnOpenRecentFile(id);
        break;
    }
    // Every command that passed the checks ends with a refresh of the command states.
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

// Applies op to every molecule of the scene, then reports the change with the application as sender.
void CProteinApp::ChangeSelection(void (CNode::*op)()) {
    for (int i = 0; i < m_pMolecules->Size(); ++i)
        if (CNode* m = m_pMolecules->Get(i))
            (m->*op)();
    OnSceneChanged(this);
}

void CProteinApp::OnSelectAll() { ChangeSelection(&CNode::Select); }
void CProteinApp::OnDeselectAll() { ChangeSelection(&CNode::Deselect); }
void CProteinApp::OnInverseSelection() { ChangeSelection(&CNode::InverseSelection); }

void CProteinApp::OnAppAbout() {
    QDialog box(m_pMainFrame.get());
    box.setWindowTitle(QString("About %1").arg(GetAppTitle()));
    // Product name in cyan on a blue ground, then the version texts.
    box.setStyleSheet("QDialog, QLabel { background-color: #0000FF; color: white; }");
    auto* layout = new QVBoxLayout(&box);
    auto* name = new QLabel("Zentrio", &box);
    name->setStyleSheet("color: #00FFFF; font-weight: bold;");
    layout->addWidget(name);
    for (const char* text : {"Version 1.0.12", "Build: 31", "Date: 12.04.2005"})
        layout->addWidget(new QLabel(text, &box));
    auto* ok = new QPushButton("OK", &box);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    layout->addWidget(ok);
    // Broadcast before exec, because exec blocks until the dialog closes.
    Broadcast("About");
    box.exec();
}

void CProteinApp::UpdateContextMenu(CNode* picked) {
    if (!m_pDocument)
        return;
    CPopupNodeState state;
    // Slots hold the atom, residue, chain and molecule above the picked node. A picked residue
    // leaves the atom slot null, and any other node leaves all slots null.
    CNode* levels[4] = {nullptr, nullptr, nullptr, nullptr};
    if (auto* atom = dynamic_cast<CAtom*>(picked)) {
        state.kind = CPopupNodeState::ATOM;
        levels[0] = atom;
    } else if (dynamic_cast<CResidue*>(picked)) {
        state.kind = CPopupNodeState::RESIDUE;
        levels[1] = picked;
    } else if (picked) {
        state.kind = CPopupNodeState::OTHER;
    }
    if (levels[0])
        levels[1] = levels[0]->GetParent();
    if (levels[1]) {
        levels[2] = levels[1]->GetParent();
        // Each parent is read only when the level below it exists.
        levels[3] = levels[2] ? levels[2]->GetParent() : nullptr;
    }
    for (int i = 0; i < 4; ++i) {
        state.selected[i] = levels[i] && levels[i]->IsSelected();
        state.partial[i] = levels[i] && levels[i]->IsPartialSelected();
    }
    // Fills m_popupEnabled with one enabled flag per popup command, which the loop below reads.
    UpdatePopupStates(true, m_pDocument->IsAllSelected(), m_pDocument->IsPartiallySelected(), state, m_popupEnabled);
    if (!m_pMainFrame)
        return;
    // The ten popup commands are taken as consecutive ids from ID_POPUP_SELECT_ALL, in the same
    // order as m_popupEnabled.
    for (int i = 0; i < 10; ++i)
        if (QAction* a = m_pMainFrame->GetPopupAction(ID_POPUP_SELECT_ALL + i))
            a->setEnabled(m_popupEnabled[i]);
    // Saved selections need their dialogs.
    for (int id : {ID_SAVED_SELECTIONS, ID_SAVE_SELECTION})
        if (QAction* a = m_pMainFrame->GetPopupAction(id))
            a->setEnabled(false);
}

void CProteinApp::ShowContextMenu(CNode* picked) {
    // No menu is shown over an empty scene. The picked node is remembered for the popup commands
    // that OnCommand runs later.
    if (m_pMolecules->Size() == 0 || !m_pMainFrame)
        return;
    m_pContextNode = picked;
    UpdateContextMenu(picked);
    m_pMainFrame->GetPopupMenu()->popup(QCursor::pos());
}

// ---- settings ----

std::string CProteinApp::GetConfigPath() {
    // Computed once and cached. When no config location exists it stays empty, and SaveSettings
    // and LoadSettings then do nothing.
    if (m_pszConfigPath.empty()) {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        if (!dir.isEmpty())
            m_pszConfigPath = QDir(dir).filePath("config.dat").toStdString();
    }
    return m_pszConfigPath;
}

bool CProteinApp::SaveSettings() {
    std::string path = GetConfigPath();
    if (path.empty())
        return false;
    if (!m_pSettings)
        m_pSettings = std::make_unique<CSettings>();
    CSettings& s = *m_pSettings;
    CProteinDoc* doc = m_pDocument.get();
    if (doc) {
        // Lights, background and spin delay live in the 3D view; without one the record keeps
        // what it holds.
        if (doc->GetView()) {
            s.m_nLightMask = 0;
            for (int i = 0; i < 6; ++i) {
                s.m_fLightIntensity[i] = doc->GetLightIntensity(CSettings::LIGHT_BITS[i]);
                if (doc->IsLightEnabled(CSettings::LIGHT_BITS[i]))
                    s.m_nLightMask |= CSettings::LIGHT_BITS[i];
            }
            // The returned array is owned here and freed with delete[] by the unique_ptr.
            std::unique_ptr<float[]> background(doc->GetBackgroundColor());
            for (int i = 0; i < 4; ++i)
                s.m_fBackground[i] = background[i];
            s.m_nSpinDelay = static_cast<int>(doc->GetSpinDelay() & 0xFFFFFFFF);
        }
        s.m_nDetailLevel = doc->m_nDetailLevel;
        s.m_fRotationSpeed = doc->m_fRotationSpeed;
        s.m_fScalingSpeed = doc->m_fScalingSpeed;
        // This order must match the pointer array in LoadSettings, which reads the same slots
        // back.
        const float geometry[CSettings::GEOMETRY_COUNT] = {
            doc->m_fStickSize, doc->m_fBallSize, doc->m_fCPKScale, doc->m_fStarSize, doc->m_fRibbonWidth,
            doc->m_fStrandWidth, doc->m_fHelixRadius, doc->m_fTraceRadius, doc->m_fWormRadius};
        std::copy(std::begin(geometry), std::end(geometry), s.m_fGeometry);
        s.m_fSolventRadius = doc->m_fSolventRadius;
        s.m_fSmoothFactor = doc->m_fSmoothFactor;
        s.m_fVoxelCount = static_cast<float>(doc->m_nVoxelCount);
    }
    StoreColors(s);
    s.m_szCECGI = m_szCECGI;
    s.m_szServer = m_szServer;
    s.m_szMarlindCGI = m_szMarlindCGI;
    s.m_szGetDataCGI = m_szGetDataCGI;
    s.m_nPort = m_nPort;
    m_strSettingsError.clear();
    if (s.WriteFile(path, &m_strSettingsError))
        return true;
    // A failure that leaves no error text is reported as "unknown error".
    if (m_strSettingsError.empty())
        m_strSettingsError = "unknown error";
    // Reported without stopping the program: the settings live on in memory.
    if (m_pMainFrame)
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                    QString("Cannot write the settings file %1:\n%2")
                        .arg(QString::fromStdString(path), QString::fromStdString(m_strSettingsError)));
    return false;
}

void CProteinApp::LoadSettings() {
    std::string path = GetConfigPath();
    if (path.empty())
        return;
    auto record = std::make_unique<CSettings>();
    std::string error;
    if (!record->ReadFile(path, &error)) {
        // Missing, unreadable or damaged: the defaults, written at once.
        m_pSettings = std::make_unique<CSettings>();
        SetDefaultLights();
        SetDefaultViewOptions();
        SetDefaultColors();
        SetDefaultNetworkSettings();
        // The defaults are written right away, so the next start finds a readable file unless this
        // write fails too.
        SaveSettings();
        return;
    }
    m_pSettings = std::move(record);
    const CSettings& s = *m_pSettings;
    // Intensities are set for each bit in this fixed order, and then the lights are enabled in the
    // same order.
    const int order[6] = {2, 1, 4, 8, 16, 32};
    // Finds a bit's slot in LIGHT_BITS; a bit missing from the table gets intensity 0.
    auto intensity = [&s](int bit) {
        for (int i = 0; i < 6; ++i)
            if (CSettings::LIGHT_BITS[i] == bit)
                return s.m_fLightIntensity[i];
        return 0.0f;
    };
    for (int bit : order)
        SetLightIntensity(bit, intensity(bit));
    for (int bit : order)
        EnableLight(bit, (s.m_nLightMask & bit) != 0);
    if (CProteinDoc* doc = m_pDocument.get()) {
        doc->SetBackgroundColor(s.m_fBackground[0], s.m_fBackground[1], s.m_fBackground[2], s.m_fBackground[3]);
        doc->SetDetailLevel(s.m_nDetailLevel);
        doc->m_fRotationSpeed = s.m_fRotationSpeed;
        doc->m_fScalingSpeed = s.m_fScalingSpeed;
        float* geometry[CSettings::GEOMETRY_COUNT] = {
            &doc->m_fStickSize, &doc->m_fBallSize, &doc->m_fCPKScale, &doc->m_fStarSize, &doc->m_fRibbonWidth,
            &doc->m_fStrandWidth, &doc->m_fHelixRadius, &doc->m_fTraceRadius, &doc->m_fWormRadius};
        for (int i = 0; i < CSettings::GEOMETRY_COUNT; ++i)
            *geometry[i] = s.m_fGeometry[i];
        doc->SetSpinDelay(s.m_nSpinDelay);
        doc->m_fSolventRadius = s.m_fSolventRadius;
        doc->m_fSmoothFactor = s.m_fSmoothFactor;
        // The record stores the voxel count as a float, which is truncated back to int here.
        doc->m_nVoxelCount = static_cast<int>(s.m_fVoxelCount);
    }
    ApplyColors(s);
    // The network fields are taken as read; SaveSettings writes them back on every save.
    m_szCECGI = s.m_szCECGI;
    m_szServer = s.m_szServer;
    m_szMarlindCGI = s.m_szMarlindCGI;
    m_szGetDataCGI = s.m_szGetDataCGI;
    m_nPort = s.m_nPort;
}

void CProteinApp::SetDefaultLights() {
    // Does nothing without a document. Intensities are set before the lights are switched on or
    // off.
    if (!m_pDocument)
        return;
    m_pDocument->SetLightIntensity(4, 0.85f);
    m_pDocument->SetLightIntensity(8, 0.4f);
    m_pDocument->SetLightIntensity(16, 0.5f);
    m_pDocument->SetLightIntensity(32, 0.5f);
    m_pDocument->SetLightIntensity(2, 0.0f);
    for (int bit : {1, 4, 8})
        m_pDocument->EnableLight(bit, true);
    for (int bit : {16, 32})
        m_pDocument->EnableLight(bit, false);
}

// The options and spin-delay dialogs show these once they exist; the document keeps its values.
void CProteinApp::SetDefaultViewOptions() {}

void CProteinApp::SetDefaultColors() {
    // Every custom group of the colour manager gets white.
    float white[3] = {1.0f, 1.0f, 1.0f};
    int* groups = m_pColorManager->GetGroups();
    for (int i = 0; i < CColorManager::CUSTOM_GROUPS; ++i)
        m_pColorManager->SetCustomColor(groups[i], white);
}

void CProteinApp::StoreColors(CSettings& s) const {
    // Each loop stops at the smaller of the two counts, so a record and a table of different sizes
    // never index past either one.
    for (int i = 0; i < CSettings::ELEMENT_COUNT && i < CElementsManager::ELEMENT_COUNT; ++i)
        m_pColorManager->GetColorByElement(CElementsManager::elements[i].m_symbol, s.m_fElementColors[i]);
    int* groups = m_pColorManager->GetGroups();
    for (int i = 0; i < CSettings::GROUP_COUNT && i < CColorManager::CUSTOM_GROUPS; ++i)
        m_pColorManager->GetCustomColor(groups[i], s.m_fGroupColors[i]);
}

void CProteinApp::ApplyColors(const CSettings& s) {
    for (int i = 0; i < CSettings::ELEMENT_COUNT && i < CElementsManager::ELEMENT_COUNT; ++i)
        m_pColorManager->SetColorByElement(CElementsManager::elements[i].m_symbol, s.m_fElementColors[i]);
    int* groups = m_pColorManager->GetGroups();
    for (int i = 0; i < CSettings::GROUP_COUNT && i < CColorManager::CUSTOM_GROUPS; ++i) {
        float rgb[3] = {s.m_fGroupColors[i][0], s.m_fGroupColors[i][1], s.m_fGroupColors[i][2]};
        m_pColorManager->SetCustomColor(groups[i], rgb);
    }
}

// Also used when no settings file could be read; port 80 pairs with the default server.
void CProteinApp::SetDefaultNetworkSettings() {
    m_szCECGI = "/cgi-bin/programs/zentrio/cce.pl";
    m_szServer = DEFAULT_SERVER;
    m_szMarlindCGI = "/cgi-bin/programs/qarn/marlind.pl";
    m_szGetDataCGI = "/cgi-bin/getfile";
    m_nPort = 80;
}
