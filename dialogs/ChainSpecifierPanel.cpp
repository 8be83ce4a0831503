// The chain panel and the two-chain dialog.
#include "dialogs/ChainSpecifierPanel.h"

#include <algorithm>

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/forms/RequestFieldRules.h"

namespace {
const int MARGIN_X = 3;
const int MARGIN_Y = 18;
const int ROW_HEIGHT = 20;
const int ROW_GAP = 3;
const int BUTTON_WIDTH = 60;
const char* const PDB_FILTER = "*.pdb;*.ent (*.pdb *.ent);;*.pdb (*.pdb);;*.ent (*.ent);;*.* (*)";
}  // namespace

CChainEditRule::CChainEditRule(QLineEdit* edit) : QObject(edit), m_pEdit(edit), m_strAccepted(edit->text()) {
    connect(edit, &QLineEdit::textChanged, this, &CChainEditRule::OnChanged);
}

void CChainEditRule::OnChanged(const QString& text) {
    QString upper = text.toUpper();
    if (RequestFieldRules::IsChainFieldText(upper.toStdString())) {
        m_strAccepted = upper;
        if (upper != text) m_pEdit->setText(upper);
    } else {
        m_pEdit->setText(m_strAccepted);
    }
}

CChainSpecifierPanel::CChainSpecifierPanel(QWidget* parent, const char* caption, int height)
    : CBaseDialog("", false, true, 0, parent) {
    resize(WIDTH, height);
    m_pGroup = new QGroupBox(QString::fromUtf8(caption), this);
    m_pGroup->setGeometry(0, 0, WIDTH, height);
    auto* label = new QLabel("Chain ID:", this);
    label->setGeometry(MARGIN_X + 3, RowTop(0), LABEL_WIDTH, ROW_HEIGHT);
    m_pChain = NewEdit(this, true);
    m_pChain->setMaxLength(1);
    m_pChain->setGeometry(MARGIN_X + 3 + LABEL_WIDTH, RowTop(0), WIDTH - 2 * MARGIN_X - 3 - LABEL_WIDTH, ROW_HEIGHT);
    new CChainEditRule(m_pChain);
}

int CChainSpecifierPanel::RowTop(int row) { return MARGIN_Y + row * (ROW_HEIGHT + ROW_GAP); }

QLineEdit* CChainSpecifierPanel::NewEdit(QWidget* parent, bool upperCase) {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(true);
    if (upperCase)
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            if (text != text.toUpper()) edit->setText(text.toUpper());
        });
    return edit;
}

QLineEdit* CChainSpecifierPanel::AddFileRow(int row, int left, QPushButton** select) {
    QLineEdit* edit = NewEdit(this, false);
    const int right = WIDTH - MARGIN_X;
    edit->setGeometry(left, RowTop(row), right - BUTTON_WIDTH - 3 - left, ROW_HEIGHT);
    auto* button = new QPushButton("Select...", this);
    button->setGeometry(right - BUTTON_WIDTH, RowTop(row), BUTTON_WIDTH, ROW_HEIGHT);
    connect(button, &QPushButton::clicked, this, [this, edit] {
        QString path = QFileDialog::getOpenFileName(this, "Open", QString(), PDB_FILTER);
        if (!path.isEmpty()) edit->setText(path);
    });
    if (select) *select = button;
    return edit;
}

CTwoChainsSpecifierDialog::CTwoChainsSpecifierDialog() : CBaseDialog("Select chains:", true, false, WS_SYSMENU, nullptr) {}

CTwoChainsSpecifierDialog::~CTwoChainsSpecifierDialog() = default;

bool CTwoChainsSpecifierDialog::OnInitDialog() {
    const char* captions[2] = {"Chain 1:", "Chain 2:"};
    int width = 0, height = 0;
    for (int i = 0; i < 2; ++i) {
        m_panels[i].reset();
        m_panels[i] = CreatePanel(captions[i]);
        m_panels[i]->move(0, i * m_panels[i]->height());
        m_panels[i]->show();
        width = std::max(width, m_panels[i]->width());
        height += m_panels[i]->height();
    }
    // The panels, then a strip of 30 pixels for the buttons (the caption is the window's own).
    resize(width + 15, height + 30);
    if (!m_pProcess) {
        m_pProcess = new QPushButton("Process", this);
        m_pProcess->setDefault(true);
        m_pCancel = new QPushButton("Cancel", this);
        connect(m_pProcess, &QPushButton::clicked, this, [this] { OnOK(); });
        connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    const int w = this->width(), h = this->height();
    m_pProcess->setGeometry(w / 2 - 75 - 2, h - 3 - 24, 75, 24);
    m_pCancel->setGeometry(w / 2 + 3, h - 3 - 24, 75, 24);
    OnPanelsCreated();
    return true;
}
