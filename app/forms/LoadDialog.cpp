// The modelling request form.
#include "app/forms/LoadDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "app/network/MarlindRequest.h"
#include "app/forms/RequestFieldRules.h"

namespace {
const char* const PDB_FILTER = "*.pdb;*.ent (*.pdb *.ent);;*.pdb (*.pdb);;*.ent (*.ent);;*.* (*)";
const char* const TEXT_FILTER = "*.txt (*.txt);;*.* (*)";

// Empty kept values reach the request as null, which FillRequest uses to mean none.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

QString Q(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }
std::string S(const QString& text) { return text.toLocal8Bit().toStdString(); }

// The caret position is restored after the whole text is replaced, so typing continues where it
// was. setText does not emit textEdited, so the slot is not re-entered.
void UpperCase(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (text != text.toUpper()) {
            int caret = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(caret);
        }
    });
}
}  // namespace

CLoadDialog::CLoadDialog(QWidget* parent) : CBaseDialog("Marlind", true, false, WS_SYSMENU, parent) {}

void CLoadDialog::Build() {
    auto* grid = new QGridLayout(this);
    m_pId = new QLineEdit(this);
    m_pPDBFile = new QLineEdit(this);
    auto* browsePDB = new QPushButton("Browse...", this);
    m_pChain = new QLineEdit(this);
    // This slot is connected before the OnChainEdited one further down. Qt runs slots in
    // connection order, so the chain filter reads the already upper-cased text.
    UpperCase(m_pChain);
    m_pAlignFile = new QLineEdit(this);
    auto* browseAlign = new QPushButton("Browse...", this);
    m_pText = new QPlainTextEdit(this);
    m_pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pFormat = new QComboBox(this);
    m_pTemperature = new QLineEdit(this);
    m_pSteps = new QLineEdit(this);
    // Only digits are accepted, and an empty field is allowed.
    m_pSteps->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_pSteps));
    m_pHydrogens = new QCheckBox("Add H-atoms in the end of optimization", this);
    m_pProcess = new QPushButton("Process", this);
    m_pProcess->setDefault(true);
    m_pReset = new QPushButton("Reset", this);
    m_pCancelButton = new QPushButton("Cancel", this);

    int row = 0;
    grid->addWidget(new QLabel("Enter PDB identifier:", this), row, 0);
    grid->addWidget(m_pId, row++, 1, 1, 2);
    grid->addWidget(new QLabel("Or file in PDB format:", this), row, 0);
    grid->addWidget(m_pPDBFile, row, 1);
    grid->addWidget(browsePDB, row++, 2);
    grid->addWidget(new QLabel("Chain:", this), row, 0);
    grid->addWidget(m_pChain, row++, 1, 1, 2);
    grid->addWidget(new QLabel("Enter alignment file (from screen or from file):", this), row++, 0, 1, 3);
    grid->addWidget(m_pAlignFile, row, 0, 1, 2);
    grid->addWidget(browseAlign, row++, 2);
    grid->addWidget(m_pText, row++, 0, 1, 3);
    grid->addWidget(new QLabel("Alignment format:", this), row, 0);
    grid->addWidget(m_pFormat, row++, 1, 1, 2);
    grid->addWidget(new QLabel("Sa temperature:", this), row, 0);
    grid->addWidget(m_pTemperature, row++, 1, 1, 2);
    grid->addWidget(new QLabel("Sa max. number of steps:", this), row, 0);
    grid->addWidget(m_pSteps, row++, 1, 1, 2);
    grid->addWidget(m_pHydrogens, row++, 0, 1, 3);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_pProcess);
    buttons->addWidget(m_pReset);
    buttons->addWidget(m_pCancelButton);
    grid->addLayout(buttons, row, 0, 1, 3);

    connect(browsePDB, &QPushButton::clicked, this, [this] {
        QString path = QFileDialog::getOpenFileName(this, "Open", QString(), PDB_FILTER);
        if (!path.isEmpty()) m_pPDBFile->setText(path);
    });
    connect(browseAlign, &QPushButton::clicked, this, [this] {
        QString path = QFileDialog::getOpenFileName(this, "Open", QString(), TEXT_FILTER);
        if (!path.isEmpty()) m_pAlignFile->setText(path);
    });
    connect(m_pChain, &QLineEdit::textEdited, this, [this] { OnChainEdited(); });
    connect(m_pTemperature, &QLineEdit::textEdited, this, [this] { OnTemperatureEdited(); });
    connect(m_pProcess, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancelButton, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Reset empties the identifier, the chain, both file names and the text. The format,
    // temperature, steps and hydrogens choice stay.
    connect(m_pReset, &QPushButton::clicked, this, [this] {
        for (QLineEdit* edit : {m_pId, m_pChain, m_pPDBFile, m_pAlignFile}) edit->clear();
        m_pText->clear();
    });
    resize(460, 400);
}

bool CLoadDialog::OnInitDialog() {
    // The widgets are built once, and m_pId stands for all of them.
    if (!m_pId) Build();
    m_pFormat->clear();
    // The format list is rebuilt at each opening in this fixed order, which is the order
    // m_nFormatIndex refers to.
    m_pFormat->addItems({"SIMPLE", "LOCAL", "FASTA", "CE"});
    m_pFormat->setCurrentIndex(0);
    // These defaults apply only when nothing was kept, so the first opening shows 2.0 and 100 and
    // later openings show the kept text.
    if (m_strTemperature.empty()) m_strTemperature = "2.0";
    if (m_strSteps.empty()) m_strSteps = "100";
    m_pId->setText(Q(m_strPDBId));
    m_pPDBFile->setText(Q(m_strPDBFile));
    m_pChain->setText(Q(m_strChain));
    m_pAlignFile->setText(Q(m_strAlignFile));
    m_pText->setPlainText(Q(m_strAlignText));
    m_pTemperature->setText(Q(m_strTemperature));
    m_pSteps->setText(Q(m_strSteps));
    // A kept index replaces the default SIMPLE only when it lies within 0..3; -1 keeps SIMPLE.
    if (m_nFormatIndex >= 0 && m_nFormatIndex < m_pFormat->count()) m_pFormat->setCurrentIndex(m_nFormatIndex);
    m_pHydrogens->setChecked(m_bAddHydrogens);
    return true;
}

void CLoadDialog::OnChainEdited() {
    std::string text = S(m_pChain->text());
    // The cursor position goes to the filter along with the text. The field is rewritten only when
    // the filter changed something.
    std::string filtered = RequestFieldRules::FilterMarlindChain(text, m_pChain->cursorPosition());
    if (filtered != text) m_pChain->setText(Q(filtered));
}

void CLoadDialog::OnTemperatureEdited() {
    std::string text = S(m_pTemperature->text());
    // The field is rewritten only when the temperature filter changed the text.
    std::string filtered = RequestFieldRules::FilterTemperature(text);
    if (filtered != text) m_pTemperature->setText(Q(filtered));
}

void CLoadDialog::Store() {
    // Nothing is built before the first opening, so the kept values stay as they are.
    if (!m_pId) return;
    m_strPDBId = S(m_pId->text());
    m_strPDBFile = S(m_pPDBFile->text());
    m_strChain = S(m_pChain->text());
    m_strAlignFile = S(m_pAlignFile->text());
    m_strAlignText = S(m_pText->toPlainText());
    m_strTemperature = S(m_pTemperature->text());
    m_strSteps = S(m_pSteps->text());
    m_nFormatIndex = m_pFormat->currentIndex();
    m_strFormat = S(m_pFormat->currentText());
    m_bAddHydrogens = m_pHydrogens->isChecked();
}

void CLoadDialog::OnOK() {
    Store();
    CBaseDialog::OnOK();
}

void CLoadDialog::OnCancel() {
    // Cancel keeps what was typed, as Process does, so the next opening shows it again.
    Store();
    CBaseDialog::OnCancel();
}

void CLoadDialog::FillRequest(CMarlindRequest* request) const {
    if (!request) return;
    request->SetPDBId(OrNull(m_strPDBId));
    request->SetSAMaxSteps(OrNull(m_strSteps));
    request->SetPDBFile(OrNull(m_strPDBFile));
    // An empty chain goes as "_", unlike the other empty fields, which go as null.
    request->SetChain(m_strChain.empty() ? "_" : m_strChain.c_str());
    request->SetSATemperature(OrNull(m_strTemperature));
    request->SetAlignFormat(OrNull(m_strFormat));
    request->SetAlignmentFile(OrNull(m_strAlignFile));
    request->SetAlignmentText(OrNull(m_strAlignText));
    // The check box goes into the request as 1 or 0.
    request->SetAddHydrogens(m_bAddHydrogens ? 1 : 0);
}
