// Real alignments and a recording host for the sequence editor's tests: stores read from testdata by
// our readers, the rows and marks of a store as text, and a host that records the editor's reports
// and answers its save-file chooser.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "app/controls/MessageSink.h"
#include "app/document/SeqPanelHost.h"
#include "dialogs/ColoredButton.h"
#include "model/align/AlignmentStore.h"
#include "model/align/ResidueProperties.h"
#include "model/formats/AlignmentFile.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"
#include "model/schemes/AbstractSecondaryColorScheme.h"
#include "tests/TestData.h"

// The registries the application fills at start-up: residue tables and the colour schemes.
inline void InitSchemeRegistries() {
    CResidueProperties::InitStatic();
    CAbstractPrimaryColorScheme::InitStatic();
    CAbstractSecondaryColorScheme::InitStatic();
}

// 1a0q's light (row 0) and heavy (row 1) chains aligned by clustalo: 224 columns, gaps in both rows.
inline const char* FabAlignmentPath() {
    static const std::string path = testdata::Aln("1a0q_LH.aln");
    return path.c_str();
}
// 4JSV's chains A and B aligned by clustalo: 1058 columns, identical rows.
inline const char* MtorAlignmentPath() {
    static const std::string path = testdata::Aln("4JSV_AB.aln");
    return path.c_str();
}

inline std::unique_ptr<CAlignmentStore> ReadStore(const char* path, const char* format = "clustal") {
    auto store = std::make_unique<CAlignmentStore>();
    std::string error;
    if (!CAlignmentFile::Read(format, path, *store, &error))
        store->Clear();
    return store;
}

// Letters of a row over [first, first + count), '-' for every gap cell whatever its character.
inline std::string RowText(const CAlignmentStore& store, int row, int first = 0, int count = -1) {
    if (count < 0)
        count = store.GetColsNum() - first;
    std::string text;
    for (int c = first; c < first + count && c < store.GetColsNum(); ++c) {
        const int word = store.GetSymbol(c, row);
        text += (word & CAlignmentStore::KIND_MASK) == CAlignmentStore::KIND_GAP
                    ? '-'
                    : static_cast<char>(word & CAlignmentStore::CHARACTER_MASK);
    }
    return text;
}

// The columns of a row whose cells are in the mark state.
inline std::vector<int> MarkedColumns(const CAlignmentStore& store, int row, int state) {
    std::vector<int> columns;
    for (int c = 0; c < store.GetColsNum(); ++c)
        if (((store.GetSymbol(c, row) & CAlignmentStore::MARK_MASK) >> CAlignmentStore::MARK_SHIFT) == state)
            columns.push_back(c);
    return columns;
}

// A host that records the editor's reports in order and answers the save-file chooser with a path and
// file type set by the test (no path: cancelled). Messages go to the program's sink, as the
// application's do.
class CEditorHost : public CSeqPanelHost {
public:
    void OnDisplayPropertiesChanged() override { m_calls.push_back("display"); }
    void OnSceneChanged(const void* sender) override {
        m_calls.push_back("scene");
        m_sender = sender;
    }
    void OnSeqPanelSettingsChanged(CISeqPanel*) override { m_calls.push_back("settings"); }
    QMessageBox::StandardButton ShowPanelMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                                 const QString& text, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) override {
        return ShowMessage(parent, icon, caption, text, buttons, defaultButton);
    }
    bool ChoosePanelColor(COLORREF initial, COLORREF* chosen) override {
        CSilenceColorDialog dialog(initial, CSilenceColorDialog::CC_FULLOPEN);
        if (dialog.DoModal() != IDOK)
            return false;
        *chosen = dialog.GetColor();
        return true;
    }
    QString ChoosePanelSaveFile(QWidget*, const QString&, const QString& folder, const QString& filters,
                                QString* chosenFilter) override {
        m_folder = folder;
        m_filters = filters;
        m_offeredFilter = chosenFilter ? *chosenFilter : QString();
        if (chosenFilter)
            *chosenFilter = m_saveFilter;
        return m_savePath;
    }

    std::vector<std::string> m_calls;
    const void* m_sender = nullptr;
    QString m_savePath;
    QString m_saveFilter;
    QString m_folder;         // the folder the chooser was opened in
    QString m_offeredFilter;  // the file type it was opened on
    QString m_filters;
};

// Answers every message with the given button while it lives, and counts them.
class CAnswerMessages {
public:
    explicit CAnswerMessages(QMessageBox::StandardButton answer) {
        m_previous = SetMessageSink([this, answer](const CMessage& message) {
            m_messages.push_back(message);
            return answer;
        });
    }
    ~CAnswerMessages() { SetMessageSink(m_previous); }
    std::vector<CMessage> m_messages;

private:
    CMessageSink m_previous;
};
