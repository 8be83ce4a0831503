// The application object: construction, start-up (document, main frame, view, dialogs, settings,
// directories) and shutdown. Its other concerns live in ProteinApp*.cpp beside this file.
#include "shell/ProteinApp.h"

#include <QGuiApplication>

#include "app/document/ProteinDoc.h"
#include "app/controls/MessageSink.h"
#include "app/document/Settings.h"
#include "app/files/NativePath.h"
#include "app/tasks/WaitDialog.h"
#include "basekit/FileReplacement.h"
#include "basekit/KeptCopies.h"
#include "shell/DefaultColormap.h"
#include "shell/MainFrame.h"
#include "shell/StartupPaths.h"
#include "dialogs/DisplayOptionsDialog.h"
#include "dialogs/AtomProximityGridDialog.h"
#include "dialogs/MoleculeTreeDialog.h"
#include "dialogs/OpenNMRDialog.h"
#include "dialogs/SaveSelectionDialog.h"
#include "dialogs/SavedSelectionsDialog.h"
#include "dialogs/SetDelayDialog.h"
#include "model/Molecule.h"
#include "model/RenderingContext.h"
#include "model/align/Alignment.h"
#include "model/align/ResidueProperties.h"
#include "model/colour/ColorManager.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"
#include "model/schemes/AbstractColorScheme.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"
#include "model/schemes/AbstractSecondaryColorScheme.h"
#include "view/ProteinView.h"

CProteinApp* CProteinApp::s_pApp = nullptr;


CProteinApp::CProteinApp() {
    // The registries of the model first: the colour schemes rely on the residue property tables.
    CResidueProperties::InitStatic();
    CAbstractColorScheme::InitStatic();
    CAbstractPrimaryColorScheme::InitStatic();
    CAbstractSecondaryColorScheme::InitStatic();
    CAlignmentAbstractReader::InitStatic();
    CAlignmentAbstractWriter::InitStatic();
    m_pRenderingContext = BuildRenderingContext();
    m_pMoleculeContext = BuildRenderingContext();
    m_pColorManager = std::make_unique<CColorManager>();
    m_pMolecules = std::make_unique<CVector_CNode>();
    m_pAlignments = std::make_unique<CVector_CAlignment>();
    RegisterCommands();
    s_pApp = this;
}

CProteinApp::~CProteinApp() {
    // Windows first (they hold plain pointers into the scene), then the scene, then the registries.
    m_pDisplayOptionsDialog.reset();
    DestroySequenceWindows();
    DestroyInspectionWindows();
    m_pSetDelayDialog.reset();  // a child of the main frame
    m_pMainFrame.reset();
    m_pDocument.reset();
    m_pRenderingContext.reset();
    m_pMoleculeContext.reset();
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
    // Both are named by their bytes, also where a folder's name is not UTF-8.
    const std::string exeDir = ProgramFolder();
    if (!exeDir.empty())
        m_pszExeDir = exeDir;
    const std::string tmp = UserFolder("XDG_CACHE_HOME", ".cache") + "/tmp";
    if (MakePrivateFolder(tmp)) {
        m_pszCacheTmpDir = tmp;
        // Each run works in a folder of its own there, which it locks while it runs and removes at
        // its end; the folders that runs which did not end left (killed, crashed, or at the
        // session's end) go now. Where no folder can be made, the run works in the shared one.
        CProgramRunFolder::RemoveLeftFolders(tmp);
        m_pszTmpDir = m_RunFolder.Make(tmp) ? m_RunFolder.GetPath() : tmp + "/";
    }
    // A file saved in place keeps its old contents aside here where its own folder takes no copy, and
    // the record of a copy beside it. A copy that a save which did not end leaves must outlive the
    // program, so it lives with the user's state, not in the cache that users and cleaning tools
    // empty. Where that folder cannot be made, the work folder takes them rather than the system's
    // temporary folder: it is searched at the start too, and such a save is then not refused.
    const std::string kept = UserFolder("XDG_STATE_HOME", ".local/state") + "/old-contents";
    if (MakePrivateFolder(kept)) {
        m_pszKeptDir = kept;
        CFileReplacement::SetSpareFolder(kept);
    } else if (!m_pszCacheTmpDir.empty()) {
        CFileReplacement::SetSpareFolder(tmp);
    }
}

// The copies of old contents that saves in place which did not end left, in the program's folder
// for them or beside their files: the user learns which file each held and where it is. The work
// folder, where such copies went before they were kept with the user's state and go where that
// folder cannot be made, is looked at too.
void CProteinApp::ReportKeptCopies() {
    std::vector<CKeptCopy> copies;
    for (const std::string& folder : {m_pszKeptDir, m_pszCacheTmpDir}) {
        if (folder.empty())
            continue;
        std::vector<CKeptCopy> found = FindKeptCopies(folder);
        copies.insert(copies.end(), found.begin(), found.end());
    }
    if (copies.empty())
        return;
    QString text = copies.size() == 1
                       ? QString("A save over this file did not end, and the file may hold part of the new text. "
                                 "Its old contents were kept:\n")
                       : QString("Saves over these files did not end, and the files may hold part of the new "
                                 "text. Their old contents were kept:\n");
    // A box that still fits on the screen: the first copies, then how many more.
    constexpr std::size_t MOST_LISTED = 12;
    for (std::size_t i = 0; i < copies.size() && i < MOST_LISTED; ++i) {
        const CKeptCopy& copy = copies[i];
        const QString source = copy.source.empty()
                                   ? QString("a file named %1 (its folder is not known)")
                                         .arg(DecodeNativePath(QByteArray::fromStdString(copy.name)))
                                   : DecodeNativePath(QByteArray::fromStdString(copy.source));
        text += QString("\n%1\n    kept in %2\n").arg(source, DecodeNativePath(QByteArray::fromStdString(copy.path)));
    }
    if (copies.size() > MOST_LISTED)
        text += QString("\nand %1 more copies in the same folders\n").arg(copies.size() - MOST_LISTED);
    text += copies.size() == 1 ? QString("\nThe copy stays until you remove it.")
                               : QString("\nEach copy stays until you remove it.");
    ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(), text);
}

bool CProteinApp::InitInstance(const QStringList& arguments) {
    // Before the first window: every window of the screen's visual shares its default colormap.
    UseDefaultColormapForWindows();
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
    m_pDocument->AddView(m_pMainFrame->GetUpperPane());
    m_pDocument->AddView(m_pMainFrame->GetTableView());

    UpdateTitle(nullptr, nullptr);
    SetupTableView();  // before the first sizing, which makes room for the table
    m_pMainFrame->show();
    m_bModelLoaded = false;

    m_pWaitDialog = new CWaitDialog(m_pMainFrame.get());
    CreateOptionDialogs();
    CreateSequenceWindows();
    CreateDisplayOptionsDialog();
    CreateInspectionWindows();
    CreatePickingWindows();
    SetupDirectories();
    CreateNetworkDialogs();
    LoadSettings();
    UpdateRecentFilesMenu();
    m_pMainFrame->UpdateCommandStates();
    m_pMainFrame->activateWindow();
    ReportKeptCopies();

    // A file named on the command line opens exactly as File > Open does. The arguments carry the
    // name's bytes as NativePath.h maps them (CommandLineArguments).
    if (arguments.size() > 1 && !arguments.at(1).isEmpty()) {
        m_nOpenMode = OPEN_REPLACE;
        m_LoadPDBData.SetNMRMode(false, 1);
        OpenDocumentFile(AbsoluteNativePath(arguments.at(1)).c_str());
    }
    return true;
}
