// The "PDB data" window: the PDB text a loaded molecule keeps, a choice of molecule, a search that
// ignores case and wraps around, and Save. Each use of its command opens a new window, which is
// freed when the user closes it.
#pragma once

#include <QWidget>
#include <functional>

#include "dialogs/TextSearch.h"
#include "model/Vector.h"

class CNotifyButton;
class CNotifyCombo;
class CNotifyEdit;
class QFrame;
class QLabel;
class QPlainTextEdit;
struct SFileState;

class CPDBDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int CLOSE_ID = 1025;
    static constexpr int COMBO_ID = 1026;
    static constexpr int FIND_ID = 1027;
    static constexpr int TEXT_ID = 1028;
    static constexpr int SAVE_ID = 1029;

    // centreOn: the main window to centre on (may be null).
    explicit CPDBDialog(QWidget* centreOn = nullptr);
    ~CPDBDialog() override;

    void SetMolecules(CVector_CNode* molecules);
    void ShowMolecule(int index);
    // Enter in the find field: selects the next match, or says that there is none.
    void Search();
    // Writes the shown text to a file, one line per shown line (ReplaceFileContents on the bytes
    // EncodeNativePath gives: through a symbolic link, the old file kept on failure); false (with a
    // message naming the path) on failure. With expected, only while the file is still in that state
    // (see basekit/AskedReplacement.h); where it is not, false without a message, changed set.
    bool SaveTo(const QString& path, const SFileState* expected = nullptr, bool* changed = nullptr);

    // The save-file chooser (tests answer without a window); an empty text cancels. It does not ask
    // about an existing file: Save... asks, naming what the entry's own file holds that the text does
    // not, and asks again where another program changes the file before it is replaced.
    std::function<QString(QWidget* parent)> m_chooseSaveFile;

    QPlainTextEdit* GetTextEdit() const { return m_pText; }
    CNotifyEdit* GetFindEdit() const { return m_pFind; }
    CNotifyCombo* GetCombo() const { return m_pCombo; }
    CNotifyButton* GetSaveButton() const { return m_pSave; }
    int GetMoleculeCount() const { return m_molecules.Size(); }

protected:
    // Esc closes the window, as it ends every other window of the program: pressed on the text, the
    // molecule list or a button, or (by the rule of app/controls/EscapeKey.h) on the find field.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void OnSave();
    // The bytes a save writes: the shown lines, each with its line end.
    QByteArray SavedText() const;
    // The question before a save over the existing file at path.
    QString ReplaceQuestion(const QString& path) const;

    CVector_CNode m_molecules;
    CTextSearch m_search;
    bool m_bSearching = false;
    QFrame* m_pOuter = nullptr;
    QFrame* m_pInner = nullptr;
    CNotifyCombo* m_pCombo = nullptr;
    QPlainTextEdit* m_pText = nullptr;
    QLabel* m_pFindLabel = nullptr;
    CNotifyEdit* m_pFind = nullptr;
    CNotifyButton* m_pClose = nullptr;
    CNotifyButton* m_pSave = nullptr;
};
