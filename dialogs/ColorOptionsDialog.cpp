// The colour options window: the element grid, the element editor runs, Apply, Close and Restore.
#include "dialogs/ColorOptionsDialog.h"

#include <QLabel>
#include <QPushButton>

#include <cstring>

#include "dialogs/ColoredButton.h"
#include "dialogs/CurrentColorElementSelectorDialog.h"
#include "dialogs/DialogLayout.h"
#include "model/ElementTable.h"

using Rules = CColorOptionsRules;

namespace {
// Pixel sizes of the bottom button row: three 75-pixel buttons with two 5-pixel gaps make a
// 235-pixel row.
const int BUTTON_WIDTH = 75;
const int BUTTON_HEIGHT = 24;
const int BUTTON_GAP = 5;
// Height of each column label, which sits directly above the topmost cell of its column.
const int HEADER_HEIGHT = 16;

// Looks the symbol up in the element table; a negative index gives null, so callers treat a symbol
// without an element as colour-only.
CElement* FindElement(const char* symbol) {
    int index = CElementsManager::GetElementNo(symbol);
    return index < 0 ? nullptr : CElementsManager::GetElement(index);
}
} // namespace

// Cells are made only where the rules have a symbol; every other slot of m_pCells stays null from
// its initialiser, and GetCell, OnRestore and showEvent rely on that.
CColorOptionsDialog::CColorOptionsDialog(QWidget* parent)
    : CBaseDialog("Color dialog", false, false, WS_SYSMENU, parent),
      m_pEditor(std::make_unique<CCurrentColorElementSelectorDialog>(this)) {
    // 586 by 392 pixels: the grid plus the 30-pixel band holding the buttons.
    setFixedSize(WIDTH, GRID_HEIGHT + BAND_HEIGHT);
    for (int r = 0; r < Rules::ROWS; ++r) {
        for (int c = 0; c < Rules::COLUMNS; ++c) {
            const char* symbol = Rules::GetSymbol(r, c);
            if (!symbol)
                continue;
            auto* cell = new CColoredButton(this);
            cell->setText(QString::fromLatin1(symbol));
            // Cell (2, 12), boron, gets id 300 + 2 * 18 + 12 = 348 and is named "cell348".
            cell->setObjectName(QString("cell%1").arg(Rules::CellId(r, c)));
            // A click is the dialog's: it opens the element editor, not the colour chooser.
            cell->SetChooseOnClick(false);
            cell->setGeometry(Rules::CellLeft(c), Rules::CellTop(r), Rules::CELL_SIZE, Rules::CELL_SIZE);
            connect(cell, &QPushButton::clicked, this, [this, r, c] { EditCell(r, c); });
            m_pCells[r][c] = cell;
        }
    }
    for (int c = 0; c < Rules::COLUMNS; ++c) {
        const char* label = Rules::GetColumnLabel(c);
        // Column 0 has label "1A" and top row 1 (hydrogen): CellTop(1) is 35, so its 16-pixel
        // label spans y 19 to 35.
        int top = Rules::GetTopRow(c);
        if (!label || top < 0)
            continue;
        m_pHeaders[c] = new QLabel(QString::fromLatin1(label), this);
        m_pHeaders[c]->setAlignment(Qt::AlignCenter);
        m_pHeaders[c]->setGeometry(Rules::CellLeft(c), Rules::CellTop(top) - HEADER_HEIGHT, Rules::CELL_SIZE,
                                   HEADER_HEIGHT);
    }
    // Close, Apply, Restore: one centred row 3 pixels into the bottom band.
    int x = (WIDTH - (3 * BUTTON_WIDTH + 2 * BUTTON_GAP)) / 2;
    int y = GRID_HEIGHT + 3;
    // Captures x by reference and moves it 80 pixels per button, so the call order below is the
    // order on screen: Close at x 175, Apply at 255, Restore at 335.
    auto makeButton = [&](const char* caption, int id) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString("button%1").arg(id));
        button->setGeometry(x, y, BUTTON_WIDTH, BUTTON_HEIGHT);
        // With auto-default off on all three, focus on Close or Restore never takes Enter away
        // from Apply.
        button->setAutoDefault(false);
        x += BUTTON_WIDTH + BUTTON_GAP;
        return button;
    };
    m_pClose = makeButton("Close", IDCANCEL);
    m_pApply = makeButton("Apply", IDOK);
    m_pRestore = makeButton("Restore", ID_RESTORE);
    m_pApply->setDefault(true);
    connect(m_pClose, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pRestore, &QPushButton::clicked, this, [this] { OnRestore(); });
}

CColorOptionsDialog::~CColorOptionsDialog() = default;

CColoredButton* CColorOptionsDialog::GetCell(int row, int column) const {
    if (row < 0 || row >= Rules::ROWS || column < 0 || column >= Rules::COLUMNS)
        return nullptr;
    return m_pCells[row][column];
}

QPushButton* CColorOptionsDialog::GetButton(int id) const {
    switch (id) {
    case IDCANCEL:
        return m_pClose;
    case IDOK:
        return m_pApply;
    case ID_RESTORE:
        return m_pRestore;
    default:
        return nullptr;
    }
}

void CColorOptionsDialog::SetElementColor(const char* symbol, COLORREF color) {
    int row = 0, column = 0;
    // FindSymbol matches exactly and only on cells that exist, so "He" finds nothing while "HE"
    // finds row 1, column 17.
    if (Rules::FindSymbol(symbol, &row, &column))
        m_pCells[row][column]->SetColor(color);
}

COLORREF CColorOptionsDialog::GetElementColor(const char* symbol) const {
    int row = 0, column = 0;
    if (!Rules::FindSymbol(symbol, &row, &column))
        return 0xFFFFFF;
    return m_pCells[row][column]->GetColor();
}

// The editor starts from the cell's colour; only OK changes anything, writing the radius straight
// into the element and the colour into the cell, from where it reaches the application on Apply or
// Close.
void CColorOptionsDialog::EditCell(int row, int column) {
    CColoredButton* cell = GetCell(row, column);
    if (!cell)
        return;
    m_pEditor->GetColorButton()->SetColor(cell->GetColor());
    // A symbol missing from the element table edits the colour only.
    CElement* element = FindElement(Rules::GetSymbol(row, column));
    m_pEditor->SetCaptionText(element ? element->m_name : nullptr);
    m_pEditor->SetRadius(element ? element->m_radius : -1.0);
    if (m_pEditor->DoModal() != IDOK)
        return;
    if (element)
        element->m_radius = static_cast<float>(m_pEditor->GetRadius());
    cell->SetColor(m_pEditor->GetColorButton()->GetColor());
}

// The base OnOK is not called, so the window stays open.
void CColorOptionsDialog::OnOK() {
    if (m_pHost)
        m_pHost->ApplyElementColors();
}

void CColorOptionsDialog::OnCancel() {
    if (m_pHost)
        m_pHost->ApplyElementColors();
    CBaseDialog::OnCancel();
}

// Radii are reset in the element table at once; the cells' own colours are not touched here, only
// through the host call below.
void CColorOptionsDialog::OnRestore() {
    for (int r = 0; r < Rules::ROWS; ++r)
        for (int c = 0; c < Rules::COLUMNS; ++c)
            if (CElement* element = m_pCells[r][c] ? FindElement(Rules::GetSymbol(r, c)) : nullptr)
                element->m_radius = element->m_defaultRadius;
    if (m_pHost)
        m_pHost->ResetElementColors();
}

void CColorOptionsDialog::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    // Every showing records each cell's current colour as its accepted one.
    for (auto& row : m_pCells)
        for (CColoredButton* cell : row)
            if (cell)
                cell->Accept();
    CenterOnWindow(this, parentWidget());
    m_pClose->setFocus();
    raise();
    activateWindow();
}
