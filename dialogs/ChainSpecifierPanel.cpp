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
// The file picker's filter: entries separated by ;;, each a caption followed by its patterns in
// parentheses.
const char* const PDB_FILTER = "*.pdb;*.ent (*.pdb *.ent);;*.pdb (*.pdb);;*.ent (*.ent);;*.* (*)";
}  // namespace

// Parented to the edit, so the rule lives as long as the edit does; it starts by accepting
// whatever the edit holds.
CChainEditRule::CChainEditRule(QLineEdit* edit) : QObject(edit), m_pEdit(edit), m_strAccepted(edit->text()) {
    connect(edit, &QLineEdit::textChanged, this, &CChainEditRule::OnChanged);
}

void CChainEditRule::OnChanged(const QString& text) {
    // The text is raised to upper case first, so the rule judges the upper-case form.
    QString upper = text.toUpper();
    if (RequestFieldRules::IsChainFieldText(upper.toStdString())) {
        m_strAccepted = upper;
        // Writing the upper-case text back re-enters OnChanged, which then accepts it as it stands
        // and stops.
        if (upper != text) m_pEdit->setText(upper);
    } else {
        // Rejected text is replaced by the last accepted text, which undoes the edit.
        m_pEdit->setText(m_strAccepted);
    }
}

CChainSpecifierPanel::CChainSpecifierPanel(QWidget* parent, const char* caption, int height)
    : CBaseDialog("", false, true, 0, parent), m_units(this) {
    const int width = m_units.X(WIDTH);
    resize(width, m_units.Y(height));
    m_pGroup = new QGroupBox(QString::fromUtf8(caption), this);
    m_pGroup->setGeometry(0, 0, width, this->height());
    auto* label = new QLabel("Chain ID:", this);
    const int labelWidth = AtLeastCaption(label, m_units.X(LABEL_WIDTH));
    label->setGeometry(MARGIN_X + 3, RowTop(0), labelWidth, RowHeight());
    m_pChain = NewEdit(this, true);
    // A chain ID is a single character.
    m_pChain->setMaxLength(1);
    m_pChain->setGeometry(MARGIN_X + 3 + labelWidth, RowTop(0), width - 2 * MARGIN_X - 3 - labelWidth, RowHeight());
    // Owned by the edit through its parent, so it is not stored here.
    new CChainEditRule(m_pChain);
}

// The first row lies under the box's title and frame, whose height the style gives for the font in use.
int CChainSpecifierPanel::RowTop(int row) const {
    // Example with one pixel per unit and a box content top of 15: row 0 starts at 18, and row 2
    // at 18 + 2 × 23 = 64.
    return std::max(m_units.Y(MARGIN_Y), m_pGroup->contentsRect().top()) + row * (RowHeight() + ROW_GAP);
}

int CChainSpecifierPanel::RowHeight() const { return m_units.Y(ROW_HEIGHT); }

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
    const int right = width() - MARGIN_X;
    auto* button = new QPushButton("Select...", this);
    const int buttonWidth = AtLeastCaption(button, m_units.X(BUTTON_WIDTH));
    // The button is flush with the right margin, and the edit fills the space from left up to 3
    // pixels before it.
    edit->setGeometry(left, RowTop(row), right - buttonWidth - 3 - left, RowHeight());
    button->setGeometry(right - buttonWidth, RowTop(row), buttonWidth, RowHeight());
    connect(button, &QPushButton::clicked, this, [this, edit] {
        QString path = QFileDialog::getOpenFileName(this, "Open", QString(), PDB_FILTER);
        // A cancelled picker leaves the edit unchanged.
        if (!path.isEmpty()) edit->setText(path);
    });
    // select is optional; callers that need the button get it back through it.
    if (select) *select = button;
    return edit;
}

CTwoChainsSpecifierDialog::CTwoChainsSpecifierDialog() : CBaseDialog("Select chains:", true, false, WS_SYSMENU, nullptr) {}

CTwoChainsSpecifierDialog::~CTwoChainsSpecifierDialog() = default;

bool CTwoChainsSpecifierDialog::OnInitDialog() {
    const char* captions[2] = {"Chain 1:", "Chain 2:"};
    int width = 0, height = 0;
    for (int i = 0; i < 2; ++i) {
        // The old panel is destroyed before its replacement is created.
        m_panels[i].reset();
        m_panels[i] = CreatePanel(captions[i]);
        // The panels are stacked top to bottom, each placed by its own height; the window takes
        // the widest width and the summed height.
        m_panels[i]->move(0, i * m_panels[i]->height());
        m_panels[i]->show();
        width = std::max(width, m_panels[i]->width());
        height += m_panels[i]->height();
    }
    // The panels, then a strip of 30 pixels for the buttons (the caption is the window's own).
    const CDialogUnits units(this);
    resize(width + 15, height + units.Y(30));
    // The buttons are made only on the first run; later runs only move them to fit the new size.
    if (!m_pProcess) {
        m_pProcess = new QPushButton("Process", this);
        m_pProcess->setDefault(true);
        m_pCancel = new QPushButton("Cancel", this);
        connect(m_pProcess, &QPushButton::clicked, this, [this] { OnOK(); });
        connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    const int w = this->width(), h = this->height();
    const int buttonWidth = units.X(75), buttonHeight = units.Y(24);
    m_pProcess->setGeometry(w / 2 - buttonWidth - 2, h - 3 - buttonHeight, buttonWidth, buttonHeight);
    m_pCancel->setGeometry(w / 2 + 3, h - 3 - buttonHeight, buttonWidth, buttonHeight);
    // Called last, so subclasses see both panels already built and placed.
    OnPanelsCreated();
    return true;
}
