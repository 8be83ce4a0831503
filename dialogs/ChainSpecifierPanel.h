// What the chain dialogs of both structure alignments share: a one-chain panel (a group box with the
// chain field, which takes only letters and '_', in upper case) and the two-chain dialog "Select
// chains:" that makes two such panels anew at each opening and ends on "Process" or "Cancel".
#pragma once

#include <memory>
#include <string>

#include "app/controls/BaseDialog.h"
#include "app/controls/DialogUnits.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

// The chain field: every change is checked; a text with anything but letters and '_' is set back
// to the last accepted text.
class CChainEditRule : public QObject {
    Q_OBJECT
public:
    CChainEditRule(QLineEdit* edit);

private:
    void OnChanged(const QString& text);

    QLineEdit* m_pEdit;
    QString m_strAccepted;
};

class CChainSpecifierPanel : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int CHAIN_EDIT_ID = 12345;
    static constexpr int SELECT_ID = 61462;
    // Drawn-up pixels, scaled by the font in use: the panel's width, and the least width of the
    // labels and radio buttons at the left of a row (wider where their captions need it).
    static constexpr int WIDTH = 300;
    static constexpr int LABEL_WIDTH = 64;
    static constexpr int RADIO_WIDTH = 80;

    CChainSpecifierPanel(QWidget* parent, const char* caption, int height);
    // Reads the controls into the panel's texts.
    virtual void ReadControls() = 0;
    QLineEdit* GetChainEdit() const { return m_pChain; }

protected:
    // A row of the panel (0 = the chain row): its top and height in pixels.
    int RowTop(int row) const;
    int RowHeight() const;
    const CDialogUnits& Units() const { return m_units; }
    // An edit with a sunken edge and a "Select..." button at the right margin of row; the button
    // puts a chosen structure file into the edit.
    QLineEdit* AddFileRow(int row, int left, QPushButton** select);
    static QLineEdit* NewEdit(QWidget* parent, bool upperCase);

    CDialogUnits m_units;
    QGroupBox* m_pGroup = nullptr;
    QLineEdit* m_pChain = nullptr;
};

class CTwoChainsSpecifierDialog : public CBaseDialog {
    Q_OBJECT
public:
    CTwoChainsSpecifierDialog();
    ~CTwoChainsSpecifierDialog() override;

    // Deletes the panels of a previous opening, makes two new ones and lays the dialog out.
    bool OnInitDialog() override;

    int CountPanels() const { return m_panels[0] ? 2 : 0; }
    QPushButton* GetProcessButton() const { return m_pProcess; }
    QPushButton* GetCancelButton() const { return m_pCancel; }

protected:
    virtual std::unique_ptr<CChainSpecifierPanel> CreatePanel(const char* caption) = 0;
    // After the panels were made: the dialog fills them.
    virtual void OnPanelsCreated() {}
    CChainSpecifierPanel* Panel(int index) const { return m_panels[index].get(); }

    std::unique_ptr<CChainSpecifierPanel> m_panels[2];
    QPushButton* m_pProcess = nullptr;
    QPushButton* m_pCancel = nullptr;
};
