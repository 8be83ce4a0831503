// The local load commands of the application: File > Open and Add, the recent-file list and the
// load under the wait dialog.
#include "shell/ProteinApp.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <sys/stat.h>

#include <cerrno>

#include "app/controls/MessageSink.h"
#include "app/document/ProteinDoc.h"
#include "app/files/NativePath.h"
#include "app/io/FileDataReader.h"
#include "app/tasks/WaitDialog.h"
#include "shell/MainFrame.h"
#include "shell/QtSettingsFile.h"

using namespace ZentrioCommands;

CProteinDoc* CProteinApp::OpenDocumentFile(const char* path) {
    std::string file = path ? path : "";
    m_pszErrorMessage.clear();
    // The file is read before anything else changes: one that fails to open leaves the scene, the
    // title and the recent-file list as they were. Molecules that a failed Add delivered before it
    // failed still join the scene.
    RunLocalPDBLoad(file.c_str());
    PlaceOpenedFile(file);
    return m_pDocument.get();
}

void CProteinApp::PlaceOpenedFile(const std::string& file) {
    const int added = PlaceLoadedMolecules();
    const bool opened = m_eLoadOutcome == ELoadOutcome::SUCCEEDED;
    if (opened)
        AddToRecentFileList(DecodeNativePath(QByteArray::fromStdString(file)));
    LoadTail();
    // A file that opened with damaged lines says how many were left out.
    if (opened && !m_LoadPDBData.GetSkippedLinesText().empty())
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                    QString("%1:\n%2 and were left out.")
                        .arg(QString::fromLocal8Bit(file.c_str()),
                             QString::fromStdString(m_LoadPDBData.GetSkippedLinesText())));
    UpdateDisplayOptionsDialog();
    UpdateOptionsDialog();
    // The title names what the scene holds: the new file only when molecules of it came in.
    if (added > 0)
        UpdateTitle(file.c_str(), nullptr);
}

void CProteinApp::LoadLocalPDB(const char* path) {
    RunLocalPDBLoad(path);
    TakeLoadedMolecules();
}

void CProteinApp::RunLocalPDBLoad(const char* path) {
    m_LoadLocalPDBData.SetFileName(path);
    m_LoadLocalPDBData.SetPDBLoader(&m_LoadPDBData);
    RunTask(&m_LoadLocalPDBData);
}

int CProteinApp::TakeLoadedMolecules() {
    // The molecules pass to the scene, which owns them from now on.
    CVector_CNode* loaded = m_LoadPDBData.GetMolecules();
    int taken = 0;
    for (int i = 0; i < loaded->Size(); ++i)
        if (CNode* molecule = loaded->Get(i)) {
            m_pMolecules->Add(molecule);
            ++taken;
        }
    m_LoadPDBData.ClearMolecules();
    return taken;
}

int CProteinApp::PlaceLoadedMolecules() {
    const bool loaded = !LoadFailed();
    // Clearing the scene asks about the editor's edits not applied yet; the user who keeps them
    // calls the load off, and what it read is dropped.
    if (loaded && m_nOpenMode == OPEN_REPLACE && !ClearScene()) {
        DropLoadedMolecules();
        m_eLoadOutcome = ELoadOutcome::CALLED_OFF;
        return 0;
    }
    // A new scene rebuilds every surface; an added file keeps the surfaces there are.
    if (loaded)
        SetSurfaceLoadMode(m_nOpenMode == OPEN_ADD);
    int added = 0;
    if (loaded || m_nOpenMode != OPEN_REPLACE)
        added = TakeLoadedMolecules();
    else
        DropLoadedMolecules();
    m_LoadPDBData.ClearMolecules();
    return added;
}

void CProteinApp::DropLoadedMolecules() {
    CLoadPDBData::DeleteMolecules(*m_LoadPDBData.GetMolecules());
    m_LoadPDBData.ClearMolecules();
}

void CProteinApp::LoadTail() {
    if (m_eLoadOutcome == ELoadOutcome::CALLED_OFF)
        return;
    if (LoadFailed()) {
        Broadcast("LoadFailed");
        ShowMessage(m_pMainFrame.get(), QMessageBox::Warning, GetAppTitle(),
                    QString::fromLocal8Bit(m_pszErrorMessage.c_str()));
    } else {
        OnModelChanged();
    }
    if (m_pMolecules->Size() > 0)
        m_bModelLoaded = true;
    if (m_pMainFrame)
        m_pMainFrame->UpdateCommandStates();
}

namespace {
const char* const RECENT_KEY = "Recent File List";

// The recent files are kept as DecodeNativePath gives their names, so that a name that is not UTF-8
// opens the file it named. The settings file holds text as UTF-8, which has no form for such a name's
// stray bytes: an entry is stored as text when its name is UTF-8 (as every entry of an earlier list
// was), as the name's bytes when it is not.
QStringList ReadRecentFiles() {
    const QVariant stored = ProgramQtSettings()->value(RECENT_KEY);
    QVariantList entries;
    if (stored.typeId() == QMetaType::QVariantList)
        entries = stored.toList();
    else
        for (const QString& name : stored.toStringList())
            entries << name;
    QStringList files;
    for (const QVariant& entry : entries)
        files << (entry.typeId() == QMetaType::QByteArray ? DecodeNativePath(entry.toByteArray()) : entry.toString());
    return files;
}

void WriteRecentFiles(const QStringList& files) {
    QVariantList entries;
    bool allText = true;
    for (const QString& name : files) {
        const QByteArray bytes = EncodeNativePath(name);
        if (QString::fromUtf8(bytes) == name) {
            entries << name;
        } else {
            entries << bytes;
            allText = false;
        }
    }
    // A list of text alone is stored as the list of strings it always was.
    const std::unique_ptr<QSettings> settings = ProgramQtSettings();
    if (allText)
        settings->setValue(RECENT_KEY, files);
    else
        settings->setValue(RECENT_KEY, entries);
}
} // namespace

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
    int index = id - ID_FILE_MRU_FIRST;
    if (index < 0 || index >= files.size())
        return;
    m_nOpenMode = OPEN_REPLACE;
    m_LoadPDBData.SetNMRMode(false, 1);
    QString path = files.at(index);
    const QByteArray name = EncodeNativePath(path);
    // A file moved or removed since is no longer found under the stored name, and the message says
    // so rather than giving the system's bare "No such file".
    struct stat info;
    if (::stat(name.constData(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        m_eLoadOutcome = ELoadOutcome::FAILED;
        m_pszErrorMessage =
            CannotOpenFileMessage(name.toStdString(), "its name in the recent-file list no longer matches a file");
        LoadTail();
    } else {
        OpenDocumentFile(name.constData());
    }
    // An entry that no longer opens leaves the list; the message said why. A load the user
    // cancelled or called off says nothing about the file, which stays.
    if (m_eLoadOutcome == ELoadOutcome::FAILED)
        RemoveFromRecentFileList(path);
}

QStringList CProteinApp::GetRecentFiles() const { return ReadRecentFiles(); }

void CProteinApp::AddToRecentFileList(const QString& path) {
    if (path.isEmpty())
        return;
    QStringList files = ReadRecentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > RECENT_FILE_COUNT)
        files.removeLast();
    WriteRecentFiles(files);
    UpdateRecentFilesMenu();
}

void CProteinApp::RemoveFromRecentFileList(const QString& path) {
    QStringList files = ReadRecentFiles();
    if (files.removeAll(path) == 0)
        return;
    WriteRecentFiles(files);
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
        QAction* action = menu->addAction(QString("&%1 %2").arg(i + 1).arg(files.at(i)));
        action->setStatusTip("Open this document");
        QObject::connect(action, &QAction::triggered, this, [this, id]() { OnCommand(id); });
    }
    menu->setEnabled(!files.isEmpty());
}

void CProteinApp::RegisterFileCommands() {
    AddCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    AddCommand(ID_FILE_ADD, [this] { OnFileAdd(); });
    for (int id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
        AddCommand(id, [this, id] { OnOpenRecentFile(id); });
    AddCommand(ID_APP_EXIT, [this] {
        if (m_pMainFrame)
            m_pMainFrame->close();
    });
}
