// The application object: owns the scene (molecules and alignments), the tasks, the display-style
// tables, the settings record and the main window; starts and stops the program, runs the commands
// and keeps the windows consistent through the change broadcasts.
#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/Commands.h"
#include "app/tasks/CreateSurface.h"
#include "app/document/DisplayOptionsListener.h"
#include "app/document/DisplayPropertiesListener.h"
#include "app/document/OptionsHost.h"
#include "app/document/PickListener.h"
#include "app/document/SavedSelectionHost.h"
#include "app/document/SceneChangedListener.h"
#include "app/surface/SurfaceSet.h"
#include "app/document/SeqPanelHost.h"
#include "app/document/SpinDelayHost.h"
#include "app/network/LoadAlignment.h"
#include "app/load/LoadFromPDB.h"
#include "app/load/LoadLocalAlignment.h"
#include "app/load/LoadLocalData.h"
#include "app/load/LoadLocalPDBData.h"
#include "app/network/LoadMarlindData.h"
#include "app/network/LoadNetworkData.h"
#include "app/load/LoadPDBData.h"
#include "app/document/NetworkSettingsListener.h"
#include "app/io/WorkFiles.h"
#include "model/Vector.h"
#include "model/align/AlignmentStore.h"

class CAtomProximityGridDialog;
class CBaseDialog;
class CChain;
class CColorManager;
class CDisplayOptionsDialog;
class CColorOptionsDialog;
class CISeqPanel;
class CLightOptionsDialog;
class CEditAlignmentDialog;
class CLoadDialog;
class CLoadFromPDBDialog;
class CMainFrame;
class CModelOptionsDialog;
class CMoleculeTreeDialog;
class COptionsDialog;
class CNetworkSettingsDialog;
class CTwoChainsSpecifierByCEDialog;
class CTwoChainsSpecifierByVantorDialog;
class CNode;
class COpenNMRDialog;
class CPDBDialog;
class CProteinDoc;
class CProteinView;
class CRenderingContext;
class CSaveSelectionDialog;
class CSavedSelectionsDialog;
class CSetDelayDialog;
class CSettings;
class CTableView;
class CWaitDialog;
class QPrinter;
struct SFileState;

class CProteinApp : public QObject,
                    public CDisplayPropertiesListener,
                    public CSceneChangedListener,
                    public CDisplayOptionsListener,
                    public CSavedSelectionHost,
                    public COptionsHost,
                    public CSeqPanelHost,
                    public CNetworkSettingsListener,
                    public CPickListener,
                    public CSpinDelayHost {
    Q_OBJECT
public:
    static constexpr int RECENT_FILE_COUNT = 15;
    // How a load ended. One that FAILED, or that the user CANCELLED under the wait dialog, changed
    // nothing and says why; a cancel says nothing about the file, which keeps its place in the
    // recent-file list. CALLED_OFF: the user kept the sequence editor's edits not applied yet at the
    // question before the new scene; nothing changed, and there is nothing to report.
    enum class ELoadOutcome { SUCCEEDED, FAILED, CANCELLED, CALLED_OFF };
    static constexpr int OPEN_REPLACE = 1;
    static constexpr int OPEN_ADD = 2;

    CProteinApp();
    ~CProteinApp() override;

    // The one running application object (null before construction and after destruction).
    static CProteinApp* GetApp() { return s_pApp; }
    static const char* GetAppTitle() { return "Quorvane Zentrio"; }

    // Start-up: document, main frame, dialogs, settings, directories; then the file named on the
    // command line (the first argument after the program name), opened as File > Open does.
    bool InitInstance(const QStringList& arguments);

    // ---- broadcasts ----
    void OnModelChanged();
    // The report of changed selection, visibility or alignment; sender is the reporting object.
    void OnSceneChanged(const void* sender) override;
    void ApplyViewOptions() override;
    void OnDisplayPropertiesChanged() override;
    // Empties the scene, the editor's alignment first. False, with nothing changed, when the user keeps
    // edits of the editor not applied yet (they hold on to the scene's chain).
    bool ClearScene();
    void UpdateScene() override;
    void UpdateTitle(const char* name, const char* title);
    void UpdateSelectionStatus();
    void UpdateDisplayOptionsDialog();
    void UpdateOptionsDialog();
    void ApplyRenderingContextToMolecules(CRenderingContext* context);
    void SetDetailLevel(int level);
    void SetLightIntensity(int lightBit, float intensity) override;
    void EnableLight(int lightBit, bool on) override;
    void ApplyElementColors() override;
    void ResetElementColors() override;
    void UpdateModelOptionsDialog();
    void SetSelectionMode();
    void ClearSelectionMode();
    int GetSelectionOperation() const;
    void SetSelectionOperation(int operation);
    void SaveSelection(const char* id);
    void SetSelection(const char* id) override;
    void AddSelection(const char* id) override;
    void UpdateSavedSelections();
    // The delay into the document, then config.dat (the "Set delay" dialog's OK).
    void SetSpinDelay(int milliseconds) override;

    // ---- surfaces and the display options dialog (ProteinAppSurfaces.cpp) ----
    // Builds the missing surfaces of shown molecules (all of them after RecomputeSurfaces) with their
    // potentials under the wait dialog, then hands them to the view; a surface left without the
    // potentials its colouring needs takes its custom colour, in the display options too. False when
    // refused because a task is running (nothing is changed then).
    bool ComputeSurfacePotentials();
    bool RecomputeSurfaces();
    // Before a load: a new scene rebuilds every surface at the next run; an added molecule gets its
    // own surface and the others are kept.
    void SetSurfaceLoadMode(bool add);
    void OnMoleculeDisplayPropertiesChanged(CNode* molecule) override;
    void ExtractMoleculeDisplayProperties(CNode* molecule) override;
    void ExtractSceneDisplayProperties() override;
    // View > Display: the display options window, made when missing, shown.
    void OnViewDisplay();
    CDisplayOptionsDialog* GetDisplayOptionsDialog() const { return m_pDisplayOptionsDialog.get(); }
    CSurfaceSet& GetSurfaceSet() { return m_SurfaceSet; }
    CCreateSurface& GetSurfaceTask() { return m_CreateSurface; }
    // ---- sequence windows (ProteinAppSequence.cpp) ----
    void OnSeqPanelSettingsChanged(CISeqPanel* panel) override;
    // The residue of a node picked in the 3D view (an atom's residue, or a residue) is highlighted in
    // the sequence viewer; other nodes and null clear the highlight.
    void HighlightPickedResidue(CNode* picked);
    // The boxes of the sequence windows go through the program's message sink and choosers.
    QMessageBox::StandardButton ShowPanelMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                                 const QString& text, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) override;
    bool ChoosePanelColor(COLORREF initial, COLORREF* chosen) override;
    QString ChoosePanelSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filters, QString* chosenFilter) override;
    bool IsProgramEnding() override { return m_bProgramEnding; }
    // The save-file chooser of the sequence editor's Save; a test answers it without a window.
    std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filters,
                          QString* chosenFilter)>
        m_chooseSeqPanelSaveFile;
    CISeqPanel* m_pSequenceViewer = nullptr;
    CISeqPanel* m_pSequenceEditor = nullptr;

    // ---- display groups and presets ----
    static std::unique_ptr<CRenderingContext> BuildRenderingContext();
    // True when the table of display groups is built (it needs the colour manager's schemes).
    static bool HasDisplayGroups();
    void SetDefaultDisplayPreset();
    void SetDefaultRenderingContext(CRenderingContext* context);
    void SetAlignmentEditorDisplayPreset(CRenderingContext* context);
    void SetAlignmentDisplayPreset(CRenderingContext* context);

    // ---- local loads ----
    CProteinDoc* OpenDocumentFile(const char* path);
    void LoadLocalPDB(const char* path);
    void OnFileOpen();
    void OnFileAdd();
    void OnOpenRecentFile(int id);
    // The recent files, newest first, each name as DecodeNativePath gives it (EncodeNativePath gives
    // back the bytes that name the file).
    QStringList GetRecentFiles() const;

    // ---- archive, server and alignment commands, network settings (ProteinAppNetwork.cpp) ----
    void OnFileLoadFromPDB();
    void OnFileMarlind();
    void OnFileAlignByCE();
    void OnFileAlignByPelagor();
    void OnFileEditAlignment();
    void OnSettingsNetwork();
    // Fetches the entry and puts its molecules into the scene by the open mode (PlaceLoadedMolecules);
    // the number of molecules added.
    int LoadFromPDBArchive(const char* id);
    // The Marlind and CE requests as their forms' Process sends them, the form still open: true when
    // the form may close (the results replaced the scene, or the user called them off); after a
    // failure or a cancel the form stays open with what was typed.
    bool SendMarlindRequest();
    bool SendCERequest();
    // A failed request's message names the request, before the reason the request gave.
    void NameFailedRequest(const char* request);
    // The Marlind and CE requests and the load of the alignment program's results, each under the
    // wait dialog; their results wait in the loader (m_LoadNetworkData, m_LoadLocalData) until
    // PlaceRequestResults moves them into the scene.
    void LoadMarlindStructure(CMarlindRequest* request);
    void LoadCEAlignment(CCERequest* request);
    void LoadLocalAlignmentData();
    void ApplyNetworkSettings() override;
    void UpdateNetworkSettingsDialog();
    // Hands the alignment store (null: none) to the sequence editor; the one place where the
    // editor is wired once it exists. False when the user keeps the editor's edits not applied yet,
    // and with them its binding: the caller then calls off what was to replace them.
    bool SetEditorAlignmentStore(CAlignmentStore* store);
    // As the program ends (the main window closes): the sequence editor offers to save edits not
    // applied to a file and lets go of the alignment. False when the user keeps the program running.
    bool SaveAllModified();
    // Runs a request dialog modally; tests set m_runDialog to drive it without a modal loop.
    int RunDialog(CBaseDialog* dialog);
    std::function<int(CBaseDialog*)> m_runDialog;

    // ---- commands ----
    void OnCommand(int id);
    // Whether the command has a handler; commands without one stay disabled.
    bool IsCommandAvailable(int id) const;
    // Sets the handler of a command (each concern of the application registers its own).
    void AddCommand(int id, std::function<void()> handler);
    CCommandUI GetCommandUI(int id) const;
    CCommandState GetCommandState() const;
    void OnSelectAll();
    void OnDeselectAll();
    void OnInverseSelection();
    void OnAppAbout();
    // The popup menu on the 3D view for a picked node (null allowed).
    void ShowContextMenu(CNode* picked) override;
    void UpdateContextMenu(CNode* picked);

    // ---- picking, spin, scene image and printing ----
    // The property table of the atom or residue under the pointer in the table view (nothing for
    // null or for the node already shown).
    void ShowPickedObjectInfo(CNode* picked) override;
    void OnViewSpin();
    void OnSetSpinDelay();
    // View > Save scene to Bitmap: asks for a file, then SaveSceneImage.
    void OnSaveSceneImage();
    // Writes the picture of the view to the path (format by extension); a failure is reported in
    // a message naming the path. With expected, only while the file is still in that state (see
    // basekit/AskedReplacement.h); where it is not, false without a message, changed set.
    bool SaveSceneImage(const QString& path, const SFileState* expected = nullptr, bool* changed = nullptr);
    // Print (Ctrl+P, with the print dialog), direct print (the default printer) and print preview
    // of the view's picture, fitted to the page.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // Paints the view's picture onto the printer's page; false (and a message) when it cannot.
    bool PrintScene(QPrinter* printer);
    CProteinView* GetProteinView() const;
    CTableView* GetTableView() const;
    CSetDelayDialog* GetSetDelayDialog() const { return m_pSetDelayDialog.get(); }
    // Choosers of the scene-image file (with the filter entry 1..5 chosen) and of the printer, and
    // the preview's run: on screen by default, answered at once by tests.
    std::function<QString(QWidget* parent, int* filterIndex)> m_chooseImageFile;
    std::function<bool(QPrinter* printer, QWidget* parent)> m_choosePrinter;
    std::function<void(QPrinter* printer, QWidget* parent)> m_runPrintPreview;

    // ---- settings ----
    // config.dat in the user's configuration directory unless set otherwise (tests).
    std::string GetConfigPath();
    void SetConfigPath(const std::string& path) { m_pszConfigPath = path; }
    void LoadSettings();
    // Writes config.dat; false (and a message to the user) when the file could not be written, or
    // was not because it could not be read at start-up.
    bool SaveSettings();
    void SetDefaultLights();
    void SetDefaultViewOptions();
    void SetDefaultColors();
    void SetDefaultNetworkSettings();
    // Where the last failed write went wrong (bytes, as CSettings gives them); empty after a good one.
    const std::string& GetSettingsError() const { return m_strSettingsError; }

    // ---- inspection windows ----
    void OnFileOpenNMR();
    // Opens all models of an NMR entry, or the one with the structure number, replacing the scene.
    void OpenNMRFile(const QString& path, bool loadAll, int structureNumber);
    // Opens a new PDB text window on the scene (freed when the user closes it).
    CPDBDialog* OnWindowViewPDBFile();
    CMoleculeTreeDialog* GetTreeDialog() const { return m_pTreeDialog.get(); }
    CAtomProximityGridDialog* GetMatrixDialog() const { return m_pMatrixDialog.get(); }
    COpenNMRDialog* GetOpenNMRDialog() const { return m_pOpenNMRDialog.get(); }
    CSavedSelectionsDialog* GetSavedSelectionsDialog() const { return m_pSavedSelectionsDialog.get(); }
    CSaveSelectionDialog* GetSaveSelectionDialog() const { return m_pSaveSelectionDialog.get(); }

    // ---- access ----
    CProteinDoc* GetDocument() const { return m_pDocument.get(); }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CWaitDialog* GetWaitDialog() const { return m_pWaitDialog; }
    CColorOptionsDialog* GetColorOptionsDialog() const { return m_pColorOptionsDialog; }
    CModelOptionsDialog* GetModelOptionsDialog() const { return m_pModelOptionsDialog; }
    COptionsDialog* GetOptionsDialog() const { return m_pOptionsDialog; }
    CLightOptionsDialog* GetLightOptionsDialog() const { return m_pLightOptionsDialog; }
    CVector_CNode* GetMolecules() const { return m_pMolecules.get(); }
    CVector_CAlignment* GetAlignments() const { return m_pAlignments.get(); }
    CRenderingContext* GetRenderingContext() const { return m_pRenderingContext.get(); }
    CColorManager* GetColorManager() const { return m_pColorManager.get(); }
    CSettings* GetSettings() const { return m_pSettings.get(); }

    // Hooks for observers of the broadcasts (tests, later panels): called with the broadcast name.
    std::function<void(const char*)> m_onBroadcast;

    // State, as the commands and the rules read it.
    std::unique_ptr<CRenderingContext> m_pRenderingContext;
    std::unique_ptr<CRenderingContext> m_pMoleculeContext;
    std::unique_ptr<CSettings> m_pSettings;
    CAlignmentStore m_AlignmentStore;
    CSurfaceSet m_SurfaceSet;
    CCreateSurface m_CreateSurface;
    CLoadPDBData m_LoadPDBData;
    CLoadLocalPDBData m_LoadLocalPDBData;
    std::unique_ptr<CColorManager> m_pColorManager;  // shared with the document and the view
    std::unique_ptr<CVector_CNode> m_pMolecules;        // owns every loaded molecule
    std::unique_ptr<CVector_CAlignment> m_pAlignments;  // owns every loaded alignment
    std::string m_pszConfigPath;
    bool m_bSelectionMode = false;
    bool m_bRotationCenterMode = false;
    bool m_bTransformationMode = false;
    std::string m_szServer;
    std::string m_szMarlindCGI;
    std::string m_szGetDataCGI;
    std::string m_szCECGI;
    int m_nPort = 80;
    CNode* m_pContextNode = nullptr;
    std::string m_pszErrorMessage;
    ELoadOutcome m_eLoadOutcome = ELoadOutcome::SUCCEEDED;
    bool m_bModelLoaded = false;
    int m_nOpenMode = 0;
    CNode* m_pInfoNode = nullptr;
    std::string m_pszExeDir;   // read-only program files (with a trailing '/')
    std::string m_pszTmpDir;   // the private work directory (with a trailing '/')
    std::string m_pszKeptDir;  // the copies of old contents that saves in place keep aside
    bool m_bAlignmentLoaded = false;
    bool m_bProgramEnding = false;  // while SaveAllModified asks the editor about its unapplied edits
    // Archive, server and alignment commands.
    std::string m_strArchiveLocation;  // the PDB archive's tree (http, https or ftp URL)
    std::string m_pszPelagorPath;      // the structure-alignment program
    CMarlindRequest m_MarlindRequest;
    CLoadMarlindData m_LoadMarlindData;
    CLoadFromPDB m_LoadFromPDB;
    CLoadNetworkData m_LoadNetworkData;
    CLoadLocalData m_LoadLocalData;
    CLoadAlignment m_LoadAlignment;
    CLoadLocalAlignment m_LoadLocalAlignment;
    CWorkFiles m_SceneFiles;  // downloads and results that molecules of the scene were read from
    CLoadFromPDBDialog* m_pLoadFromPDBDialog = nullptr;  // dialogs: children of the main frame
    CLoadDialog* m_pLoadDialog = nullptr;
    CEditAlignmentDialog* m_pEditAlignmentDialog = nullptr;
    CTwoChainsSpecifierByCEDialog* m_pCEChainsDialog = nullptr;
    CTwoChainsSpecifierByVantorDialog* m_pVantorChainsDialog = nullptr;
    CNetworkSettingsDialog* m_pNetworkSettingsDialog = nullptr;
    bool m_popupEnabled[10] = {true, true, true, true, true, true, true, true, true, true};

private:
    // The handler tables of each concern, filled by the constructor.
    void RegisterCommands();
    void RegisterFileCommands();
    void RegisterViewCommands();
    void RegisterSelectionCommands();
    void RegisterSurfaceCommands();
    void CreateDisplayOptionsDialog();
    // Display properties applied to the scene (node null) or to one molecule.
    void ApplyDisplayProperties(CNode* node);
    // The display options read back from what the panel works on (the chosen molecule or the scene).
    void ReadBackDisplayProperties();
    void RegisterOptionCommands();
    // The option dialogs (children of the main frame), created before the settings are read.
    void CreateOptionDialogs();
    // What config.dat holds for lights, view options and element colours, shown in their dialogs.
    void ShowSettingsInOptionDialogs(const CSettings& settings);
    // The colour manager's built-in element colours, shown in the colour dialog.
    void ShowDefaultElementColors();
    void RegisterSequenceCommands();
    void CreateSequenceWindows();
    void DestroySequenceWindows();
    // The scene's molecules and alignments into the viewer (after every load and clearing).
    void ShowSceneInSequenceViewer();
    void StoreSequenceColors(CSettings& settings) const;
    void ApplySequenceColors(const CSettings& settings);
    void RegisterInspectionCommands();
    void RegisterPickingCommands();
    // The property table's font, colours and margins, and the height it opens with (before the
    // main frame is shown).
    void SetupTableView();
    // The spin-delay dialog and the view's pick listener (start-up).
    void CreatePickingWindows();
    // The table view emptied and redrawn (clearing the scene).
    void ClearPickedObjectInfo();
    void CreateInspectionWindows();
    void DestroyInspectionWindows();
    // The scene to the tree, the matrix and the PDB text windows after a load; their refresh after a
    // scene change.
    void UpdateInspectionWindows();
    void RefreshInspectionWindows();
    void RegisterNetworkCommands();
    void CreateNetworkDialogs();
    void FinishAlignmentLoad(const char* titlePrefix);
    // Runs a task under the wait dialog; the outcome and the error text come from the task.
    void RunTask(CProcessControl* task);
    // Whether the last load failed or was cancelled: what it read does not replace the scene.
    bool LoadFailed() const {
        return m_eLoadOutcome == ELoadOutcome::FAILED || m_eLoadOutcome == ELoadOutcome::CANCELLED;
    }
    void RunServerRequest(CServerRequestTask& task, const std::string& cgi);
    // After a request or an alignment run: results that came (one structure at least) replace the
    // scene; after a failure, without a structure, or when the user keeps the editor's edits, they
    // are deleted and the scene stays as it was. True when the scene was replaced.
    bool PlaceRequestResults(CVector_CNode* molecules, CVector_CAlignment* alignments);
    // Moves loaded molecules or alignments into the scene, which owns them from then on.
    void TakeMolecules(CVector_CNode* loaded);
    void TakeAlignments(CVector_CAlignment* loaded);
    // The steps of Edit alignment; false when one failed (it said why) or the user kept the editor's
    // edits, the scene unchanged.
    bool EditAlignment();
    // Reads the dialog's alignment into store, cut to two rows and named after its file; false after
    // telling the user why it could not.
    bool ReadEditedAlignment(CAlignmentStore& store);
    // The chain of the structure just read (not yet in the scene) whose residues row 1 of store
    // holds, bound to store; null after telling the user which row was compared with which chain.
    CChain* MatchEditedChain(CAlignmentStore& store, bool local);
    void ChangeContextNodeSelection(bool select, int level);
    void LoadTail();
    // Runs the local PDB task under the wait dialog; the outcome and error text from it. The molecules
    // stay with the reading task until TakeLoadedMolecules moves them into the scene (their count).
    void RunLocalPDBLoad(const char* path);
    int TakeLoadedMolecules();
    // After a load by the open mode: a load that worked replaces the scene (only now, so that a
    // failed one leaves it as it was) or adds to it; the molecules a failed Add delivered still
    // join, those of a failed replace are dropped, and so are those of a replace the user called off
    // to keep the editor's edits (CALLED_OFF). The number of molecules added.
    int PlaceLoadedMolecules();
    // The end of a local open after RunLocalPDBLoad: the molecules placed by the open mode, the
    // recent-file list, the load's messages and the title.
    void PlaceOpenedFile(const std::string& file);
    // Deletes the molecules the reading task holds, so that none of them reaches the scene.
    void DropLoadedMolecules();
    void ChangeSelection(void (CNode::*op)());
    void AddToRecentFileList(const QString& path);
    void RemoveFromRecentFileList(const QString& path);
    void UpdateRecentFilesMenu();
    void Broadcast(const char* name);
    void DeleteScene();
    void SetupDirectories();
    void ReportKeptCopies();
    // The colour manager's element and custom group colours into a record, and back.
    void StoreColors(CSettings& settings) const;
    void ApplyColors(const CSettings& settings);

    std::map<int, std::function<void()>> m_commandHandlers;
    std::unique_ptr<CProteinDoc> m_pDocument;
    std::unique_ptr<CMoleculeTreeDialog> m_pTreeDialog;
    std::unique_ptr<CAtomProximityGridDialog> m_pMatrixDialog;
    std::unique_ptr<COpenNMRDialog> m_pOpenNMRDialog;
    std::unique_ptr<CSaveSelectionDialog> m_pSaveSelectionDialog;
    std::unique_ptr<CSavedSelectionsDialog> m_pSavedSelectionsDialog;
    std::unique_ptr<CSetDelayDialog> m_pSetDelayDialog;
    QFont m_BoldFont;  // the property table's font
    std::vector<QPointer<CPDBDialog>> m_pdbDialogs;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CDisplayOptionsDialog> m_pDisplayOptionsDialog;  // a window of its own
    CWaitDialog* m_pWaitDialog = nullptr;  // child of the main frame
    // The option dialogs, children of the main frame.
    CColorOptionsDialog* m_pColorOptionsDialog = nullptr;
    CModelOptionsDialog* m_pModelOptionsDialog = nullptr;
    COptionsDialog* m_pOptionsDialog = nullptr;
    CLightOptionsDialog* m_pLightOptionsDialog = nullptr;
    std::string m_strSettingsError;
    // config.dat could not be read at start-up: it is left as it is for the run (SaveSettings writes
    // nothing), and the user is told so once more at the first save.
    bool m_bSettingsFileUnread = false;
    bool m_bUnreadSettingsFileSaid = false;

    static CProteinApp* s_pApp;
};
