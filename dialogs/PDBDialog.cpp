// The PDB text window: molecule choice, text, search, Save and layout.
#include "dialogs/PDBDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>


#include "app/controls/ControlNotify.h"
#include "app/controls/DialogUnits.h"
#include "app/controls/MessageSink.h"
#include "app/controls/NotifyButton.h"
#include "app/controls/NotifyCombo.h"
#include "app/controls/NotifyEdit.h"
#include "app/files/FileReplace.h"
#include "app/files/NativePath.h"
#include "basekit/AskedReplacement.h"
#include "model/Molecule.h"
#include "model/pdb/PDBSaveOver.h"

// A top-level window with no parent, deleted when closed, so each opening is a separate window.
CPDBDialog::CPDBDialog(QWidget* centreOn) : QWidget(nullptr, Qt::Window) {
    setWindowTitle("PDB data");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(400, 400);
    // The window asks about an existing file itself, once it knows what the file holds.
    m_chooseSaveFile = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, "Save", QString(), QString(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    // The outer raised panel fills the window and carries Close and Save in its bottom band. The
    // inner panel holds the combo, the text and the find row.
    m_pOuter = new QFrame(this);
    m_pOuter->setFrameShape(QFrame::Panel);
    m_pOuter->setFrameShadow(QFrame::Raised);
    m_pInner = new QFrame(m_pOuter);
    m_pInner->setFrameShape(QFrame::Panel);
    m_pInner->setFrameShadow(QFrame::Raised);
    m_pCombo = new CNotifyCombo(m_pInner);
    m_pCombo->SetDlgCtrlID(COMBO_ID);
    m_pCombo->SetOwner(this);
    m_pText = new QPlainTextEdit(m_pInner);
    m_pText->setReadOnly(true);
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The text is read-only, so its context menu offers only Copy.
    m_pText->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction("&Copy", m_pText);
    connect(copy, &QAction::triggered, m_pText, &QPlainTextEdit::copy);
    m_pText->addAction(copy);
    m_pFindLabel = new QLabel("Find: ", m_pInner);
    m_pFind = new CNotifyEdit(m_pInner);
    m_pFind->SetDlgCtrlID(FIND_ID);
    m_pFind->SetOwner(this);
    m_pClose = new CNotifyButton("Close", m_pOuter);
    m_pClose->SetDlgCtrlID(CLOSE_ID);
    m_pClose->SetOwner(this);
    m_pSave = new CNotifyButton("Save...", m_pOuter);
    m_pSave->SetDlgCtrlID(SAVE_ID);
    m_pSave->SetOwner(this);
    // Moves the window so that its centre matches centreOn's, in the coordinates of centreOn's
    // geometry.
    if (centreOn)
        move(centreOn->geometry().center() - rect().center());
    Layout();
}

CPDBDialog::~CPDBDialog() { m_molecules.RemoveAllElements(); }

// A null list leaves the window as it is.
void CPDBDialog::SetMolecules(CVector_CNode* molecules) {
    if (!molecules)
        return;
    m_molecules.RemoveAllElements();
    // Blocks the combo's signals while its rows are rebuilt.
    QSignalBlocker block(m_pCombo);
    m_pCombo->clear();
    for (int k = 0; k < molecules->Size(); ++k) {
        // A node that is not a CMolecule is stored as null with an empty row, so combo rows and
        // list indices stay aligned.
        auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(k));
        m_molecules.Add(molecule);
        m_pCombo->addItem(molecule && molecule->GetID() ? QString::fromLocal8Bit(molecule->GetID()) : QString());
    }
    ShowMolecule(0);
}

void CPDBDialog::ShowMolecule(int index) {
    // Ignores an index that is out of range.
    if (index < 0 || index >= m_molecules.Size())
        return;
    // The search starts over on the new text.
    m_search.Restart();
    {
        // Setting the index with signals blocked keeps the selection from calling ShowMolecule
        // again.
        QSignalBlocker block(m_pCombo);
        m_pCombo->setCurrentIndex(index);
    }
    auto* molecule = static_cast<CMolecule*>(m_molecules.Get(index));
    CVector_char* lines = molecule ? molecule->GetData() : nullptr;
    // A molecule without text shows none: the text of the one shown before would be saved as its own.
    QString text;
    if (!lines || lines->Size() == 0) {
        m_pText->setPlainText(text);
        return;
    }
    // Lines are joined with '\n' and no final line end. A null line counts as empty, and bytes are
    // read as Latin-1.
    for (int k = 0; k < lines->Size(); ++k) {
        if (k)
            text += QChar('\n');
        text += QString::fromLatin1(lines->Get(k) ? lines->Get(k) : "");
    }
    m_pText->setPlainText(text);
}

void CPDBDialog::Search() {
    // Guards against a second search starting while one runs, for example during the message box's
    // own event loop.
    if (m_bSearching)
        return;
    const QString raw = m_pFind->text();
    if (raw.isEmpty())
        return;
    m_bSearching = true;
    const QString cleaned = CTextSearch::Clean(raw);
    // When cleaning changes the typed text, the field shows the cleaned text with the cursor at
    // its end, and the search uses it.
    if (cleaned != raw) {
        m_pFind->setText(cleaned);
        m_pFind->setCursorPosition(static_cast<int>(cleaned.size()));
    }
    const int hit = m_search.FindNext(m_pText->toPlainText(), cleaned);
    if (hit >= 0) {
        // Selects the match from hit to hit plus its length and scrolls it into view.
        QTextCursor cursor(m_pText->document());
        cursor.setPosition(hit);
        cursor.setPosition(hit + static_cast<int>(cleaned.size()), QTextCursor::KeepAnchor);
        m_pText->setTextCursor(cursor);
        m_pText->ensureCursorVisible();
    } else {
        ShowMessage(nullptr, QMessageBox::Information, "Information", "Search finished. No ocurreces found");
        m_pFind->setFocus();
    }
    m_bSearching = false;
}

// The text is encoded as Latin-1, as ShowMolecule decoded it, with one final '\n'. For example,
// shown lines "A" and "B" are saved as "A\nB\n".
QByteArray CPDBDialog::SavedText() const { return m_pText->toPlainText().toLatin1() + '\n'; }

bool CPDBDialog::SaveTo(const QString& path, const SFileState* expected, bool* changed) {
    // The old file, if any, is kept whole on failure: the text goes to a temporary file renamed only
    // on success.
    QString error;
    bool otherFile = false;
    if (ReplaceFileContents(EncodeNativePath(path), SavedText(), &error, expected, &otherFile))
        return true;
    // changed is written only on failure.
    if (changed)
        *changed = otherFile;
    // The file changed since it was inspected: there is no message, and the caller asks again.
    if (otherFile)
        return false;
    ShowMessage(this, QMessageBox::Warning, "Error:", QString("Cannot save %1:\n%2").arg(path, error));
    return false;
}

QString CPDBDialog::ReplaceQuestion(const QString& path) const {
    // Over the file of an entry the window holds, the text may be less than the file (one model of
    // an ensemble, lines the reader left out): the question names what the file would lose.
    std::vector<std::string> entryFiles;
    // The file names of the held entries, so that Describe can tell whether path is one of them.
    for (int k = 0; k < m_molecules.Size(); ++k) {
        const auto* molecule = static_cast<const CMolecule*>(m_molecules.Get(k));
        if (molecule && molecule->GetFileName())
            entryFiles.emplace_back(molecule->GetFileName());
    }
    SPDBSaveOver saveOver;
    // When Describe recognises the file, its question names what would be lost. Otherwise, or when
    // that question is empty, the generic replace question is asked.
    const std::string question =
        CPDBSaveOver::Describe(EncodeNativePath(path).toStdString(), entryFiles, SavedText().toStdString(), &saveOver)
            ? CPDBSaveOver::Question(saveOver)
            : std::string();
    return question.empty() ? ReplaceExistingFileQuestion(path)
                            : DecodeNativePath(QByteArray::fromStdString(question));
}

// The chooser's empty answer cancels the save.
void CPDBDialog::OnSave() {
    const QString path = m_chooseSaveFile ? m_chooseSaveFile(this) : QString();
    if (path.isEmpty())
        return;
    SAskedReplacement save;
    // Both lambdas capture path by reference, so they must not be kept past ReplaceAfterAsking's
    // return.
    save.ask = [this, &path] {
        // No is the default button, so a hasty Enter keeps the file.
        return ShowMessage(this, QMessageBox::Question, "Save", ReplaceQuestion(path),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    save.write = [this, &path](const SFileState& expected, bool* changed) { return SaveTo(path, &expected, changed); };
    ReplaceAfterAsking(EncodeNativePath(path).toStdString(), save);
}

bool CPDBDialog::event(QEvent* e) {
    // Notifications from the child controls are dispatched by control ID and code. Every
    // notification is consumed, including ones no branch handles.
    if (e->type() == CNotifyEvent::EventType()) {
        auto* notify = static_cast<CNotifyEvent*>(e);
        if (notify->m_id == COMBO_ID && notify->m_code == NOTIFY_CODE_SELCHANGE)
            ShowMolecule(m_pCombo->currentIndex());
        else if (notify->m_id == FIND_ID && notify->m_code == NOTIFY_CODE_ENTER)
            Search();
        else if (notify->m_id == CLOSE_ID && notify->m_code == NOTIFY_CODE_CLICK)
            close();
        else if (notify->m_id == SAVE_ID && notify->m_code == NOTIFY_CODE_CLICK)
            OnSave();
        return true;
    }
    // The find field's Esc comes as the cancel of the window that holds it.
    if (e->type() == CCommandEvent::EventType()) {
        // Any other command is consumed as well.
        if (static_cast<CCommandEvent*>(e)->m_id == IDCANCEL)
            close();
        return true;
    }
    return QWidget::event(e);
}

void CPDBDialog::keyPressEvent(QKeyEvent* event) {
    // As a dialog takes Esc: alone or with Shift (a keypad key's too), not with Ctrl or Alt.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CPDBDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Below 165 pixels the width becomes 200, and Layout is left to the resize event this causes.
    if (width() < 165) {
        resize(200, height());
        return;
    }
    Layout();
}

void CPDBDialog::Layout() {
    // The drawn-up pixels, with rows, buttons and the Find label scaled by the font in use.
    const CDialogUnits units(this);
    const int w = width(), h = height();
    const int margin = 5;
    // Rows and buttons are scaled by dialog units of the current font. band is the strip below the
    // inner frame that holds the buttons.
    const int band = units.Y(30), rowHeight = units.Y(20), buttonHeight = units.Y(24);
    m_pOuter->setGeometry(0, 0, w, h);
    m_pInner->setGeometry(margin, margin, w - 2 * margin, h - margin - band);
    const int fw = m_pInner->width(), fh = m_pInner->height();
    const int comboHeight = m_pCombo->sizeHint().height();
    m_pCombo->setGeometry(5, 5, fw - 10, comboHeight);
    // The text starts at least 30 pixels down, lower if the combo is taller.
    const int textTop = std::max(30, 5 + comboHeight + 5);
    // The text leaves room for the find row and 45 more pixels, but is never under 10 pixels high.
    m_pText->setGeometry(5, textTop, fw - 10, std::max(10, fh - textTop - 5 - rowHeight - 45));
    const int findTop = textTop + m_pText->height() + 5;
    const int labelWidth = AtLeastCaption(m_pFindLabel, 40);
    m_pFindLabel->setGeometry(5, findTop, labelWidth, rowHeight);
    m_pFind->setGeometry(5 + labelWidth, findTop, std::max(10, fw - 10 - labelWidth), rowHeight);
    const int buttonWidth = units.X(75);
    // The buttons are centred vertically in the band, and horizontally around w/2 with a 4-pixel
    // gap. For example, with w = 400 and 100-pixel buttons, Close starts at 98 and Save at 202.
    const int buttonTop = margin + m_pInner->height() + (band - buttonHeight) / 2;
    m_pClose->setGeometry(w / 2 - 2 - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    m_pSave->setGeometry(w / 2 + 2, buttonTop, buttonWidth, buttonHeight);
}
