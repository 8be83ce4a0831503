// The application's commands that bring structures and alignments from elsewhere: Load from PDB
// (the public archive), the CE alignment and Marlind modelling requests to the server, structure
// alignment by pelagor, Edit alignment; and the network settings that the requests use.
#include "shell/ProteinApp.h"


#include "app/load/AlignByVantor.h"
#include "app/network/CERequest.h"
#include "app/forms/EditAlignmentDialog.h"
#include "app/io/FileDataReader.h"
#include "app/forms/LoadDialog.h"
#include "app/forms/LoadFromPDBDialog.h"
#include "app/controls/MessageSink.h"
#include "app/network/NetworkAddress.h"
#include "app/document/ProteinDoc.h"
#include "app/forms/RequestFieldRules.h"
#include "app/load/VantorCommand.h"
#include "app/tasks/WaitDialog.h"
#include "seqpanel/ISeqPanel.h"
#include "shell/MainFrame.h"
#include "shell/QtSettingsFile.h"
#include "dialogs/ChainSpecifierByCEDialog.h"
#include "dialogs/ChainSpecifierByVantorDialog.h"
#include "dialogs/NetworkSettingsDialog.h"
#include "model/Chain.h"
#include "model/DataSource.h"
#include "model/Molecule.h"
#include "model/PropertyManager.h"
#include "model/RenderingContext.h"
#include "model/align/Alignment.h"
#include "model/colour/ColorManager.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentFile.h"

using namespace ZentrioCommands;

namespace {
// The public archive's divided tree of entries in PDB format over HTTPS (the anonymous FTP service
// was retired; the same tree is served over HTTPS). "PDB archive" in the program's QSettings
// replaces it: an http, https or ftp address of such a tree.
const char* const DEFAULT_ARCHIVE = "https://files.wwpdb.org/pub/pdb/data/structures/divided/pdb/";
const char* const ARCHIVE_KEY = "PDB archive";
const char* const ERROR_CAPTION = "Error:";
}  // namespace

void CProteinApp::RegisterNetworkCommands() {
    AddCommand(ID_FILE_LOAD_FROM_PDB, [this] { OnFileLoadFromPDB(); });
    AddCommand(ID_FILE_MARLIND, [this] { OnFileMarlind(); });
    AddCommand(ID_FILE_ALIGN_CE, [this] { OnFileAlignByCE(); });
    AddCommand(ID_FILE_ALIGN_PELAGOR, [this] { OnFileAlignByPelagor(); });
    AddCommand(ID_FILE_EDIT_ALIGNMENT, [this] { OnFileEditAlignment(); });
    AddCommand(ID_SETTINGS_NETWORK, [this] { OnSettingsNetwork(); });
}

void CProteinApp::CreateNetworkDialogs() {
    QWidget* frame = m_pMainFrame.get();
    m_pNetworkSettingsDialog = new CNetworkSettingsDialog(frame, "Network settings");
    m_pNetworkSettingsDialog->SetApp(this);
    m_pLoadDialog = new CLoadDialog(frame);
    m_pCEChainsDialog = new CTwoChainsSpecifierByCEDialog();
    m_pCEChainsDialog->setParent(frame, m_pCEChainsDialog->windowFlags());
    m_pVantorChainsDialog = new CTwoChainsSpecifierByVantorDialog();
    m_pVantorChainsDialog->setParent(frame, m_pVantorChainsDialog->windowFlags());
    m_pLoadDialog->SetOKHandler([this] { return SendMarlindRequest(); });
    m_pCEChainsDialog->SetOKHandler([this] { return SendCERequest(); });
    m_pLoadFromPDBDialog = new CLoadFromPDBDialog(frame);
    m_pEditAlignmentDialog = new CEditAlignmentDialog(frame);
    if (m_strArchiveLocation.empty())
        m_strArchiveLocation = ProgramQtSettings()->value(ARCHIVE_KEY, DEFAULT_ARCHIVE).toString().toStdString();
    if (m_pszPelagorPath.empty())
        m_pszPelagorPath = m_pszExeDir + "pelagor";
}

int CProteinApp::RunDialog(CBaseDialog* dialog) {
    if (!dialog)
        return IDCANCEL;
    Broadcast("RequestDialog");
    return m_runDialog ? m_runDialog(dialog) : dialog->DoModal();
}

void CProteinApp::RunTask(CProcessControl* task) {
    m_pWaitDialog->SetProcess(task);
    Broadcast("WaitDialog");
    m_pWaitDialog->DoModal();
    const char* error = task->GetErrorMessage();
    m_pszErrorMessage = error ? error : "";
    if (task->GetProcessStatus() == CProcessControl::STATUS_FAILED) {
        // The task's stop is set only by the user's Cancel of this run (SetProcess cleared it).
        m_eLoadOutcome = task->IsStopped() ? ELoadOutcome::CANCELLED : ELoadOutcome::FAILED;
    } else if (!m_pWaitDialog->GetWorkerError().empty()) {
        m_eLoadOutcome = ELoadOutcome::FAILED;
        m_pszErrorMessage = m_pWaitDialog->GetWorkerError();
    } else {
        m_eLoadOutcome = ELoadOutcome::SUCCEEDED;
    }
}

void CProteinApp::TakeMolecules(CVector_CNode* loaded) {
    for (int i = 0; i < loaded->Size(); ++i)
        if (CNode* molecule = loaded->Get(i))
            m_pMolecules->Add(molecule);
    loaded->SetSize(0);
}

void CProteinApp::TakeAlignments(CVector_CAlignment* loaded) {
    for (int i = 0; i < loaded->Size(); ++i)
        if (CAlignment* alignment = loaded->Get(i))
            m_pAlignments->Add(alignment);
    loaded->SetSize(0);
}

// ---- Load from PDB ----

void CProteinApp::OnFileLoadFromPDB() {
    if (RunDialog(m_pLoadFromPDBDialog) != IDOK)
        return;
    std::string id;
    // A mistyped identifier costs neither the scene nor a connection.
    if (!NetworkAddress::NormalizePDBId(m_pLoadFromPDBDialog->GetPDBId().c_str(), &id)) {
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(), "Invalid PDB identifier");
        return;
    }
    m_nOpenMode = m_pLoadFromPDBDialog->GetAddToScene() ? OPEN_ADD : OPEN_REPLACE;
    m_pszErrorMessage.clear();
    m_eLoadOutcome = ELoadOutcome::SUCCEEDED;
    m_LoadPDBData.SetNMRMode(false, 1);
    // The entry arrives before anything else changes, as with File > Open: a download that fails
    // leaves the scene and its title as they were.
    const int added = LoadFromPDBArchive(id.c_str());
    LoadTail();
    // The title names what the scene holds: the entry only when molecules of it came in.
    if (added > 0)
        UpdateTitle(id.c_str(), nullptr);
    UpdateDisplayOptionsDialog();
}

int CProteinApp::LoadFromPDBArchive(const char* id) {
    m_LoadFromPDB.SetServer(m_strArchiveLocation.c_str());
    m_LoadFromPDB.SetDirectory("");
    m_LoadFromPDB.SetPDBId(id);
    m_LoadFromPDB.SetWorkingDir(m_pszTmpDir.c_str());
    m_LoadLocalPDBData.SetPDBLoader(&m_LoadPDBData);
    m_LoadFromPDB.SetLocalLoader(&m_LoadLocalPDBData);
    RunTask(&m_LoadFromPDB);
    const int added = PlaceLoadedMolecules();
    // The unpacked file stays while its molecules are in the scene (kept after a replace has let
    // go of the old scene's files).
    if (added > 0)
        m_SceneFiles.Keep(m_LoadFromPDB.GetRunDirectory());
    else
        CWorkFiles::RemoveDirectory(m_LoadFromPDB.GetRunDirectory());
    return added;
}

// ---- server requests ----

// The form sends its request on Process and closes only once the request is done with: a request
// that failed leaves it open with what was typed, so that the user can correct it and send it again,
// or cancel (SendMarlindRequest, SendCERequest).
void CProteinApp::OnFileMarlind() { RunDialog(m_pLoadDialog); }

bool CProteinApp::SendMarlindRequest() {
    m_pLoadDialog->FillRequest(&m_MarlindRequest);
    m_pszErrorMessage.clear();
    m_eLoadOutcome = ELoadOutcome::SUCCEEDED;
    m_LoadPDBData.SetNMRMode(false, 1);
    LoadMarlindStructure(&m_MarlindRequest);
    const bool placed = PlaceRequestResults(m_LoadNetworkData.GetMolecules(), m_LoadNetworkData.GetAlignments());
    NameFailedRequest("Marlind");
    LoadTail();
    if (placed) {
        UpdateDisplayOptionsDialog();
        UpdateTitle("Structure modelled by MARLIND program", nullptr);
    }
    return placed || m_eLoadOutcome == ELoadOutcome::CALLED_OFF;
}

void CProteinApp::LoadMarlindStructure(CMarlindRequest* request) {
    m_LoadMarlindData.SetRequest(request);
    RunServerRequest(m_LoadMarlindData, m_szMarlindCGI);
}

void CProteinApp::OnFileAlignByCE() { RunDialog(m_pCEChainsDialog); }

bool CProteinApp::SendCERequest() {
    m_pszErrorMessage.clear();
    CCERequest request;
    m_pCEChainsDialog->FillRequest(&request);
    m_eLoadOutcome = ELoadOutcome::SUCCEEDED;
    m_LoadPDBData.SetNMRMode(false, 1);
    LoadCEAlignment(&request);
    const bool placed = PlaceRequestResults(m_LoadNetworkData.GetMolecules(), m_LoadNetworkData.GetAlignments());
    NameFailedRequest("CE");
    LoadTail();
    if (placed)
        FinishAlignmentLoad("CE Alignment ");
    return placed || m_eLoadOutcome == ELoadOutcome::CALLED_OFF;
}

// Either request may have been sent, and the reason alone ("Could not resolve host: ...", the
// server's own error) does not say which failed. A cancel is the user's own and says so already.
void CProteinApp::NameFailedRequest(const char* request) {
    if (m_eLoadOutcome == ELoadOutcome::FAILED)
        m_pszErrorMessage = std::string("The ") + request + " request failed:\n" + m_pszErrorMessage;
}

void CProteinApp::LoadCEAlignment(CCERequest* request) {
    m_LoadAlignment.SetRequest(request);
    RunServerRequest(m_LoadAlignment, m_szCECGI);
    m_LoadAlignment.SetRequest(nullptr);
}

// A request to a script of the server with the network settings; its results wait in the network
// loader.
void CProteinApp::RunServerRequest(CServerRequestTask& task, const std::string& cgi) {
    task.SetServer(m_szServer.c_str());
    task.SetPort(m_nPort);
    task.SetCGI(cgi.c_str());
    task.SetNetworkLoader(&m_LoadNetworkData);
    m_LoadNetworkData.SetServer(m_szServer.c_str());
    m_LoadNetworkData.SetPort(m_nPort);
    m_LoadNetworkData.SetCGI(m_szGetDataCGI.c_str());
    m_LoadNetworkData.SetPDBLoader(&m_LoadPDBData);
    task.Clear();
    RunTask(&task);
}

// The results of a request or of the alignment program replace the scene only once they are there:
// a run that failed (no server, an error reply, no program or a failing one, Cancel) leaves the scene,
// its title and the sequence editor's alignment as they were, as a failed File > Open does. A run that
// ended well without a structure has nothing to show either and keeps the scene too.
bool CProteinApp::PlaceRequestResults(CVector_CNode* molecules, CVector_CAlignment* alignments) {
    if (m_eLoadOutcome == ELoadOutcome::SUCCEEDED && molecules->Size() == 0) {
        m_eLoadOutcome = ELoadOutcome::FAILED;
        m_pszErrorMessage = "The result holds no structure to show.";
    }
    // Clearing the scene asks about the editor's edits not applied yet: keeping them calls the
    // results off.
    if (m_eLoadOutcome == ELoadOutcome::SUCCEEDED && !ClearScene())
        m_eLoadOutcome = ELoadOutcome::CALLED_OFF;
    if (m_eLoadOutcome != ELoadOutcome::SUCCEEDED) {
        // The alignments point into the molecules: they go first.
        for (int i = 0; i < alignments->Size(); ++i)
            delete alignments->Get(i);
        alignments->SetSize(0);
        CLoadPDBData::DeleteMolecules(*molecules);
        return false;
    }
    SetSurfaceLoadMode(false);
    TakeMolecules(molecules);
    TakeAlignments(alignments);
    return true;
}

// The end of both structure alignments: every molecule as a solid trace coloured by molecule, the
// title after the first alignment.
void CProteinApp::FinishAlignmentLoad(const char* titlePrefix) {
    SetAlignmentDisplayPreset(m_pRenderingContext.get());
    ApplyRenderingContextToMolecules(m_pRenderingContext.get());
    std::string title = titlePrefix;
    if (m_pAlignments->Size() > 0 && m_pAlignments->Get(0))
        title += m_pAlignments->Get(0)->m_caption;
    UpdateTitle(title.c_str(), nullptr);
    if (m_pDocument)
        m_pDocument->UpdateScene();
    UpdateDisplayOptionsDialog();
}

// ---- structure alignment by pelagor ----

void CProteinApp::OnFileAlignByPelagor() {
    if (RunDialog(m_pVantorChainsDialog) != IDOK)
        return;
    std::string files[2], chains[2];
    for (int i = 0; i < 2; ++i) {
        files[i] = m_pVantorChainsDialog->GetFileName(i);
        // One character of [A-Za-z0-9_ ] ("_" for none): nothing else reaches the program.
        if (!RequestFieldRules::NormalizeChain(m_pVantorChainsDialog->GetChain(i), &chains[i])) {
            ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, ERROR_CAPTION,
                        QString("Invalid chain identifier: %1").arg(QString::fromStdString(m_pVantorChainsDialog->GetChain(i))));
            return;
        }
    }
    // A fresh directory for this run: the results read below are the ones this run wrote.
    const std::string runDir = CWorkFiles::CreateRunDirectory(m_pszTmpDir, "pelagor");
    if (runDir.empty()) {
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                    QString("Cannot create a work directory in %1").arg(QString::fromStdString(m_pszTmpDir)));
        return;
    }
    const std::string stem = runDir + "result";
    CVantorCommand command;
    command.SetProgram(m_pszPelagorPath.c_str());
    command.SetAlignment(files[0], chains[0], files[1], chains[1], stem);
    command.SetWorkingDir(runDir.c_str());
    command.SetProcessListener(m_pWaitDialog);
    CAlignByVantor task;
    task.SetCommand(&command);
    RunTask(&task);
    if (m_eLoadOutcome == ELoadOutcome::SUCCEEDED) {
        m_LoadPDBData.SetNMRMode(false, 1);
        m_LoadLocalAlignment.SetLoader(&m_LoadLocalData);
        m_LoadLocalData.SetPDBLoader(&m_LoadPDBData);
        m_LoadLocalAlignment.Clear();
        m_LoadLocalData.AddStructure((stem + ".file1").c_str(), chains[0].c_str());
        m_LoadLocalData.AddOriginalFile(files[0].c_str());
        m_LoadLocalData.AddStructure((stem + ".file2").c_str(), chains[1].c_str());
        m_LoadLocalData.AddOriginalFile(files[1].c_str());
        m_LoadLocalData.AddAlignmentFile((stem + ".align").c_str());
        LoadLocalAlignmentData();
    }
    const bool placed = PlaceRequestResults(m_LoadLocalData.GetMolecules(), m_LoadLocalData.GetAlignments());
    // The result files stay while their molecules are in the scene (kept after the replace has let go
    // of the old scene's files).
    if (placed)
        m_SceneFiles.Keep(runDir);
    else
        CWorkFiles::RemoveDirectory(runDir);
    LoadTail();
    if (!placed)
        return;
    if (m_pAlignments->Size() == 0)
        ShowMessage(m_pMainFrame.get(), QMessageBox::Information, "Information:",
                    "The alignment program's result names no chains of the two structures: they are shown "
                    "without an alignment.");
    FinishAlignmentLoad("pelagor alignment ");
}

void CProteinApp::LoadLocalAlignmentData() {
    RunTask(&m_LoadLocalAlignment);
}

// ---- Edit alignment ----

namespace {

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

QString Local(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

// Why the first two rows read are no pair of sequences (empty when they are): too few rows, or a
// residue cell holding a blank or a digit, which no sequence has.
std::string PairProblem(const CAlignmentStore& store) {
    if (store.GetRowsNum() < 2)
        return store.GetRowsNum() == 0 ? "no sequence found" : "one sequence found, two needed";
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < store.GetColsNum(); ++column) {
            int kind = 0;
            const char c = store.GetCharacter(column, row, &kind);
            if (kind != CAlignmentStore::KIND_GAP && (c == ' ' || (c >= '0' && c <= '9')))
                return "sequence " + std::to_string(row + 1) + " holds '" + std::string(1, c) + "'";
        }
    return std::string();
}

}  // namespace

void CProteinApp::OnFileEditAlignment() {
    if (RunDialog(m_pEditAlignmentDialog) != IDOK)
        return;
    EditAlignment();
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

// The structure is read first but joins the scene only once the alignment was read and its second
// row matched the chosen chain, as a failed File > Open leaves the scene: a failure at any step keeps
// the scene, its title and the editor's alignment as they were.
bool CProteinApp::EditAlignment() {
    const bool local = m_pEditAlignmentDialog->IsLocalAlignment();
    const std::string pdbFile = m_pEditAlignmentDialog->GetPDBFile();
    m_nOpenMode = OPEN_REPLACE;
    m_LoadPDBData.SetNMRMode(false, 1);
    m_pszErrorMessage.clear();
    RunLocalPDBLoad(pdbFile.c_str());
    if (LoadFailed()) {
        PlaceOpenedFile(pdbFile);  // says why and lets go of what was read
        return false;
    }
    CAlignmentStore alignment;
    CChain* chain = nullptr;
    if (!ReadEditedAlignment(alignment) || !(chain = MatchEditedChain(alignment, local))) {
        DropLoadedMolecules();
        return false;
    }
    PlaceOpenedFile(pdbFile);
    if (m_eLoadOutcome == ELoadOutcome::CALLED_OFF)
        return false;
    // The checked alignment becomes the application's, keeping the colour schemes and edit settings
    // the editor gave the store.
    alignment.SetProperies(m_AlignmentStore.GetProperies());
    alignment.SetPrimaryColorScheme(m_AlignmentStore.GetPrimaryColorScheme());
    for (int i = 0; i < m_AlignmentStore.GetSecondaryColorSchemesCount(); ++i)
        alignment.AddSecondaryColorScheme(m_AlignmentStore.GetSecondaryColorScheme(i));
    m_AlignmentStore.AssignFrom(&alignment);
    m_AlignmentStore.CheckConformity(local);  // the matched stretch, which a copy does not carry
    if (chain->m_property)
        chain->m_property->m_flags |= local ? CPropertyManager::LOCAL_ALIGNED : CPropertyManager::ALIGNED;
    m_pRenderingContext->SetGroup(CPropertyManager::PROTEIN_STRUCTURE_GROUP, CPropertyManager::ON,
                                  CPropertyManager::PROTEIN_STRUCTURE_TRACE_SOLID, CColorManager::SCHEME_ALIGNMENT_EDIT,
                                  -1);
    m_AlignmentStore.UpdateSymbolsProperties(local ? CPropertyManager::ALIGNED : 0);
    SetAlignmentEditorDisplayPreset(m_pRenderingContext.get());
    ApplyRenderingContextToMolecules(m_pRenderingContext.get());
    if (m_pDocument)
        m_pDocument->UpdateScene();
    SetEditorAlignmentStore(&m_AlignmentStore);
    m_bAlignmentLoaded = true;
    return true;
}

bool CProteinApp::ReadEditedAlignment(CAlignmentStore& store) {
    CEditAlignmentDialog* dialog = m_pEditAlignmentDialog;
    const std::string file = dialog->GetAlignmentFile();
    std::string reason;
    std::unique_ptr<CDataSource> source = dialog->CreateAlignmentSource(&reason);
    if (!source) {
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, ERROR_CAPTION,
                    Local(CannotOpenFileMessage(file, reason)));
        return false;
    }
    const std::string format = dialog->GetAlignmentFormat();
    CAlignmentAbstractReader* reader = CAlignmentAbstractReader::GetAlignmentReader(format.c_str());
    if (!reader) {
        ShowMessage(m_pMainFrame.get(), QMessageBox::NoIcon, ERROR_CAPTION, "Can't read format");
        return false;
    }
    std::string error;
    CAlignmentAbstractReader::EError kind = CAlignmentAbstractReader::EError::NONE;
    // A file is known to the store as it was when it was opened (typed text is no file): a save over it
    // later tells whether another program changed it since, during the read included.
    const bool typed = dialog->IsAlignmentFromText();
    try {
        CAlignmentFile::ReadFrom(*reader, *source, typed ? std::string() : file, store);
        error = reader->GetErrorText();
        kind = reader->GetErrorKind();
    } catch (...) {
        reader->SetSource(nullptr);
        reader->SetData(nullptr);
        error = "the reader gave up";
    }
    const std::string readError = source->GetReadError();
    source->Close();
    // A read that failed part way is the file's fault, not the format's: the system's reason.
    if (kind == CAlignmentAbstractReader::EError::READ_FAILED) {
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, ERROR_CAPTION,
                    Local(CannotReadFileMessage(file, readError)));
        return false;
    }
    // A file in another format mostly fails in the reader. Formats that take any text (SIMPLE
    // takes each line as a row) pass it, but then fewer than the two rows the check needs, or a
    // row with blanks or digits in it, show that the file is not in that format.
    if (error.empty())
        error = PairProblem(store);
    if (!error.empty()) {
        const QString what = typed ? QString("The alignment text") : Local(FileNameOf(file));
        if (typed && kind == CAlignmentAbstractReader::EError::EMPTY_INPUT)
            error = "the text area is empty";
        ShowMessage(m_pMainFrame.get(), QMessageBox::NoIcon, ERROR_CAPTION,
                    QString("Can't read format\n%1 could not be read as %2 (%3).")
                        .arg(what, QString::fromStdString(format), Local(error)));
        return false;
    }
    // Every row stays: the editor shows and edits the first two, and a save writes the others back as
    // they were read. The chain match, the scores and the 3D colouring read rows 0 and 1 only.
    store.SetName(FileNameOf(file).c_str());
    store.SetFormat(format.c_str());
    return true;
}

CChain* CProteinApp::MatchEditedChain(CAlignmentStore& store, bool local) {
    CVector_CNode* loaded = m_LoadPDBData.GetMolecules();
    auto* molecule = loaded->Size() > 0 ? dynamic_cast<CMolecule*>(loaded->Get(0)) : nullptr;
    const char id = m_pEditAlignmentDialog->GetChain()[0];
    CChain* chain = molecule ? molecule->GetChain(id, 0) : nullptr;
    // Row 1 is the one matched against the chain; row 0 is the other sequence of the pair.
    store.SetConformity(1);
    store.SetChain(chain);
    if (chain && store.CheckConformity(local) == 1)
        return chain;
    store.SetChain(nullptr);
    const QString structure = Local(FileNameOf(m_pEditAlignmentDialog->GetPDBFile()));
    // The dialog gives a blank for a chain without an ID.
    const QString named = id == ' ' ? QString("chain without an ID") : QString("chain %1").arg(QLatin1Char(id));
    const QString chainOf = (id == ' ' ? "the " : "") + named + " of " + structure;
    const char* rowId = store.GetSequenceIDPointer(1);
    QString why;
    if (!chain)
        why = QString("%1 has no %2 to compare with the second row of the alignment.").arg(structure, named);
    else
        why = QString("The second row of the alignment (%1) was compared with %2.")
                  .arg(QString::fromLatin1(rowId ? rowId : ""), chainOf);
    ShowMessage(m_pMainFrame.get(), QMessageBox::NoIcon, ERROR_CAPTION, "Chains do not match!\n" + why);
    return nullptr;
}

bool CProteinApp::SetEditorAlignmentStore(CAlignmentStore* store) {
    // The editor works on its own copy and copies its edits back into the store on Apply; edits not
    // applied yet it offers for saving to a file, or to keep (-1: the binding and the edits stay).
    return !m_pSequenceEditor || m_pSequenceEditor->SetAlignmentStore(store) >= 0;
}

bool CProteinApp::SaveAllModified() {
    // Nothing outlives the program but files: the editor's question names the program's end.
    m_bProgramEnding = true;
    const bool ends = SetEditorAlignmentStore(nullptr);
    m_bProgramEnding = false;
    return ends;
}

// ---- network settings ----

void CProteinApp::OnSettingsNetwork() {
    UpdateNetworkSettingsDialog();
    if (m_pNetworkSettingsDialog) {
        m_pNetworkSettingsDialog->show();
        m_pNetworkSettingsDialog->raise();
    }
}

void CProteinApp::UpdateNetworkSettingsDialog() {
    if (!m_pNetworkSettingsDialog)
        return;
    m_pNetworkSettingsDialog->SetCECGIPath(m_szCECGI.c_str());
    m_pNetworkSettingsDialog->SetServer(m_szServer.c_str());
    m_pNetworkSettingsDialog->SetMarlindCGIPath(m_szMarlindCGI.c_str());
    m_pNetworkSettingsDialog->SetDataCGIPath(m_szGetDataCGI.c_str());
    m_pNetworkSettingsDialog->SetPort(m_nPort);
}

void CProteinApp::ApplyNetworkSettings() {
    if (!m_pNetworkSettingsDialog)
        return;
    auto text = [](const char* value) { return std::string(value ? value : ""); };
    m_szCECGI = text(m_pNetworkSettingsDialog->GetCECGIPath());
    m_szServer = text(m_pNetworkSettingsDialog->GetServer());
    m_szMarlindCGI = text(m_pNetworkSettingsDialog->GetMarlindCGIPath());
    m_szGetDataCGI = text(m_pNetworkSettingsDialog->GetDataCGIPath());
    m_nPort = m_pNetworkSettingsDialog->GetPort();
    SaveSettings();
}
