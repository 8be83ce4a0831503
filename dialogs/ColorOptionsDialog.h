// The modeless "Color dialog": a periodic table of colour buttons, one per element, holding the colours
// of the "By element" scheme, and the element editor for one element's colour and van der Waals radius.
// The dialog only holds the colours: the application copies them into the colour manager (Apply and
// Close) and puts the built-in ones back (Restore). Radii go straight into the element table.
#pragma once

#include <memory>

#include "app/controls/BaseDialog.h"
#include "app/document/OptionsHost.h"
#include "dialogs/ColorOptionsRules.h"

class CColoredButton;
class CCurrentColorElementSelectorDialog;
class QLabel;
class QPushButton;

class CColorOptionsDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int ID_RESTORE = 61456;
    static constexpr int WIDTH = 586;
    static constexpr int GRID_HEIGHT = 362;
    static constexpr int BAND_HEIGHT = 30;

    explicit CColorOptionsDialog(QWidget* parent);
    ~CColorOptionsDialog() override;

    void SetApp(COptionsHost* host) { m_pHost = host; }

    // The first cell showing the symbol takes the colour; nothing when no cell does.
    void SetElementColor(const char* symbol, COLORREF color);
    // The colour of the first cell showing the symbol; white when no cell does.
    COLORREF GetElementColor(const char* symbol) const;

    CColoredButton* GetCell(int row, int column) const;
    CCurrentColorElementSelectorDialog* GetEditor() const { return m_pEditor.get(); }
    QPushButton* GetButton(int id) const;

    // Runs the element editor for the cell with id 300 + i.
    void EditCell(int row, int column);

    // Apply (also Enter): the colours go to the application; the window stays.
    void OnOK() override;
    // Close (also Esc and the close box): the colours go to the application, then the window hides.
    void OnCancel() override;
    // Restore: every element of the grid gets its table's default radius back, the application its
    // built-in colours.
    void OnRestore();

protected:
    void showEvent(QShowEvent* event) override;

private:
    COptionsHost* m_pHost = nullptr;
    CColoredButton* m_pCells[CColorOptionsRules::ROWS][CColorOptionsRules::COLUMNS] = {};
    QLabel* m_pHeaders[CColorOptionsRules::COLUMNS] = {};
    QPushButton* m_pClose = nullptr;
    QPushButton* m_pApply = nullptr;
    QPushButton* m_pRestore = nullptr;
    std::unique_ptr<CCurrentColorElementSelectorDialog> m_pEditor;
};
