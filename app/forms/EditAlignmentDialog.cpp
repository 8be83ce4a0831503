// The alignment editing request dialog.
#include "app/forms/EditAlignmentDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/io/FileDataReader.h"
#include "app/io/TextDataReader.h"

namespace {
const char* const PDB_FILTER = "*.pdb;*.ent (*.pdb *.ent);;*.pdb (*.pdb);;*.ent (*.ent);;*.* (*)";
const char* const ALIGNMENT_FILTER = "*.* (*);;*.txt (*.txt)";
const char* const FORMATS[] = {"FASTA", "PIR", "QUORVANE", "CLUSTAL", "POSTAL", "MSF",
                               "BLC",   "PFAM", "SIMPLE",  "CE",      "LOCAL"};

// Texts cross between QString and std::string in the local 8-bit encoding, both ways.
QString Q(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }
std::string S(const QString& text) { return text.toLocal8Bit().toStdString(); }
}  // namespace

CEditAlignmentDialog::CEditAlignmentDialog(QWidget* parent) : CBaseDialog("Edit alignment", true, false, WS_SYSMENU, parent) {}

std::string CEditAlignmentDialog::GetChain() const {
    // A leading '_' counts as no chain, just as an empty field does; both give one blank.
    if (m_strChain.empty() || m_strChain[0] == '_') return " ";
    return m_strChain;
}

std::unique_ptr<CDataSource> CEditAlignmentDialog::CreateAlignmentSource(std::string* error) const {
    // The text reader's Open result is not examined, so only the file case can return null.
    if (IsAlignmentFromText()) {
        auto reader = std::make_unique<CTextDataReader>();
        reader->Open(m_strText.c_str());
        return reader;
    }
    auto reader = std::make_unique<CFileDataReader>();
    // The reader opens the path kept at the last Process, not the live field.
    if (!reader->Open(m_strAlignFile.c_str())) {
        if (error) *error = reader->GetErrorText();
        return nullptr;
    }
    return reader;
}

void CEditAlignmentDialog::Build() {
    auto* grid = new QGridLayout(this);
    m_pPDBFile = new QLineEdit(this);
    auto* browsePDB = new QPushButton("Browse...", this);
    m_pChain = new QLineEdit(this);
    m_pFromFile = new QRadioButton("Alignment from file:", this);
    m_pAlignFile = new QLineEdit(this);
    auto* browseAlign = new QPushButton("Browse...", this);
    m_pFromText = new QRadioButton("Alignment from text area:", this);
    m_pText = new QPlainTextEdit(this);
    m_pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pFormat = new QComboBox(this);
    m_pLocal = new QCheckBox("Local alignment", this);
    m_pProcess = new QPushButton("Process", this);
    m_pProcess->setDefault(true);
    m_pReset = new QPushButton("Reset", this);
    auto* cancel = new QPushButton("Cancel", this);

    int row = 0;
    grid->addWidget(new QLabel("PDB file:", this), row, 0);
    grid->addWidget(m_pPDBFile, row, 1);
    grid->addWidget(browsePDB, row++, 2);
    grid->addWidget(new QLabel("Chain:", this), row, 0);
    grid->addWidget(m_pChain, row++, 1);
    grid->addWidget(m_pFromFile, row++, 0, 1, 3);
    grid->addWidget(m_pAlignFile, row, 0, 1, 2);
    grid->addWidget(browseAlign, row++, 2);
    grid->addWidget(m_pFromText, row++, 0, 1, 3);
    grid->addWidget(m_pText, row++, 0, 1, 3);
    grid->addWidget(new QLabel("Alignment format:", this), row, 0);
    grid->addWidget(m_pFormat, row, 1);
    grid->addWidget(m_pLocal, row++, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_pProcess);
    buttons->addWidget(m_pReset);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 3);

    // Each user edit is replaced by its upper-case form. setText does not emit textEdited, so this
    // slot is not re-entered.
    connect(m_pChain, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) m_pChain->setText(text.toUpper());
    });
    connect(browsePDB, &QPushButton::clicked, this, [this] {
        QString path = QFileDialog::getOpenFileName(this, "Open", QString(), PDB_FILTER);
        if (!path.isEmpty()) m_pPDBFile->setText(path);
    });
    connect(browseAlign, &QPushButton::clicked, this, [this] {
        QString path = QFileDialog::getOpenFileName(this, "Open", QString(), ALIGNMENT_FILTER);
        if (!path.isEmpty()) m_pAlignFile->setText(path);
    });
    connect(m_pFromFile, &QRadioButton::clicked, this, [this] { ApplyMode(MODE_FILE); });
    connect(m_pFromText, &QRadioButton::clicked, this, [this] { ApplyMode(MODE_TEXT); });
    connect(m_pProcess, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Reset returns to file mode and empties the chain, both file names and the text. The format
    // and the local choice stay as they are.
    connect(m_pReset, &QPushButton::clicked, this, [this] {
        ApplyMode(MODE_FILE);
        for (QLineEdit* edit : {m_pChain, m_pPDBFile, m_pAlignFile}) edit->clear();
        m_pText->clear();
    });
    resize(460, 330);
}

// The two radios act as one choice: the chosen source's field is enabled and the other is
// disabled.
void CEditAlignmentDialog::ApplyMode(int mode) {
    m_pAlignFile->setEnabled(mode == MODE_FILE);
    m_pText->setEnabled(mode == MODE_TEXT);
    m_pFromFile->setChecked(mode == MODE_FILE);
    m_pFromText->setChecked(mode == MODE_TEXT);
}

bool CEditAlignmentDialog::OnInitDialog() {
    // The widgets are made on the first opening only; later openings refill the same widgets.
    if (!m_pPDBFile) Build();
    // The list is cleared first so that a repeated opening does not append the formats a second
    // time.
    m_pFormat->clear();
    QStringList names;
    for (const char* name : FORMATS) names << name;
    // After sorting, m_nFormatIndex is a position in the sorted list, not in FORMATS.
    names.sort();  // the list shows its items sorted
    m_pFormat->addItems(names);
    m_pFormat->setCurrentIndex(m_pFormat->findText("SIMPLE"));
    // SIMPLE stays selected unless a kept index lies within the list. The initial -1 (nothing kept
    // yet) keeps SIMPLE.
    if (m_nFormatIndex >= 0 && m_nFormatIndex < m_pFormat->count()) m_pFormat->setCurrentIndex(m_nFormatIndex);
    m_pLocal->setChecked(m_bLocal);
    m_pAlignFile->setText(Q(m_strAlignFile));
    m_pPDBFile->setText(Q(m_strPDBFile));
    m_pChain->setText(Q(m_strChain));
    m_pText->setPlainText(Q(m_strText));
    ApplyMode(m_nMode);
    return true;
}

void CEditAlignmentDialog::OnOK() {
    // Before the first opening there are no widgets, and the kept values stay unchanged.
    if (m_pPDBFile) {
        m_strPDBFile = S(m_pPDBFile->text());
        m_strChain = S(m_pChain->text());
        m_strAlignFile = S(m_pAlignFile->text());
        m_nFormatIndex = m_pFormat->currentIndex();
        // currentIndex is -1 only when nothing is selected; the format then reads as empty.
        m_strFormat = m_nFormatIndex >= 0 ? S(m_pFormat->currentText()) : std::string();
        m_strText = S(m_pText->toPlainText());
        m_bLocal = m_pLocal->isChecked();
        // The mode follows the file radio; anything else counts as text.
        m_nMode = m_pFromFile->isChecked() ? MODE_FILE : MODE_TEXT;
    }
    CBaseDialog::OnOK();
}
