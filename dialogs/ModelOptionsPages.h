// The five pages of the model options dialog: atoms by name (with the name buttons), residue ranges
// per chain, chains, models and elements. Each change is a pending hide or show of the molecule tree,
// settled or reverted by the dialog's OK, Apply and Cancel.
#pragma once

#include <vector>

#include "app/controls/BaseDialog.h"
#include "model/Vector.h"

class CFlatButton;
class CModelOptionsDialog;
class CMolecule;
class CNumericEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// What the pages share: the list (id 3), the molecule they show and the dialog they report to.
class CModelOptionsPage : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int LIST_ID = 3;

    CModelOptionsPage(CModelOptionsDialog* dialog, QWidget* parent);

    QListWidget* GetList() const { return m_pList; }
    CMolecule* GetMolecule() const { return m_pMolecule; }
    // Shows the molecule (the Models page lists all molecules instead and ignores it).
    virtual void SetMolecule(CMolecule* molecule) = 0;
    // Forgets the molecule and empties the list.
    virtual void ClearMolecule();
    // The ticks (and ranges) read again from the molecule tree, without notifying anybody.
    virtual void RefreshChecks() {}

    // Enter in a page does nothing; Esc in it cancels the dialog.
    void OnOK() override {}
    void OnCancel() override;

protected:
    // Commands from the page's own fields: Enter does nothing unless the page says otherwise, Esc
    // cancels the dialog.
    bool OnCommand(int id) override;
    // Fills the list with placeholder items until the first molecule arrives.
    void AddPlaceholders(std::initializer_list<const char*> texts, bool checkable);
    // Appends an item (with a value kept in it) without the change handler running.
    QListWidgetItem* AddItem(const QString& text, bool checkable, bool checked, int data = 0);
    // Sets an item's tick without the change handler running.
    void SetItemChecked(QListWidgetItem* item, bool checked);
    // Every user change of a page ends here: the dialog's statistics and its Apply button.
    void ReportChange();
    virtual void OnItemChanged(QListWidgetItem*) {}
    // The list fills the page unless the page lays it out itself.
    void resizeEvent(QResizeEvent* event) override;

    CModelOptionsDialog* m_pDialog;
    QListWidget* m_pList;
    CMolecule* m_pMolecule = nullptr;
};

class CModelOptionsDialog_Atoms : public CModelOptionsPage {
    Q_OBJECT
public:
    static constexpr int ID_ALL_NAMES = 61448;
    static constexpr int ID_BACKBONE = 61449;
    static constexpr int ID_CA_C_N = 61450;
    static constexpr int ID_CA_ONLY = 61451;
    static constexpr int ID_HYDROGEN = 61452;
    static constexpr int BUTTON_COUNT = 5;

    CModelOptionsDialog_Atoms(CModelOptionsDialog* dialog, QWidget* parent);

    void SetMolecule(CMolecule* molecule) override;
    void RefreshChecks() override;
    // Every item named exactly name (every item without a name) gets the state, and its atoms with it.
    void SetNameChecks(const char* name, bool state);
    // The action of one of the five buttons.
    void OnButton(int id);
    CFlatButton* GetButton(int id) const;

protected:
    void OnItemChanged(QListWidgetItem* item) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CFlatButton* m_pButtons[BUTTON_COUNT] = {};
};

class CModelOptionsDialog_Residues : public CModelOptionsPage {
    Q_OBJECT
public:
    static constexpr int ID_MAX = 61454;
    static constexpr int ID_MIN = 61455;

    CModelOptionsDialog_Residues(CModelOptionsDialog* dialog, QWidget* parent);

    // One line per chain with the range of its shown residues (all of its residue numbers at first).
    void SetMolecule(CMolecule* molecule) override;
    void ClearMolecule() override;
    // The ranges read again from the tree, the selected line kept, the fields' typed numbers given up
    // (after Cancel).
    void RefreshChecks() override;

    void OnChainSelected();
    // The two fields' range for the selected chain: stored and marked in the tree when it lies within
    // the chain's residue numbers and is not reversed, else the fields show the stored range again.
    void ApplyRange();
    void OnMax();
    void OnMin();
    CNumericEdit* GetFirstField() const { return m_pFirst; }
    CNumericEdit* GetLastField() const { return m_pLast; }
    QPushButton* GetMaxButton() const { return m_pMax; }
    QPushButton* GetMinButton() const { return m_pMin; }

protected:
    bool OnCommand(int id) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct CRange {
        int first, last;     // the range now set
        int lowest, highest; // the chain's residue numbers
    };
    void ReadRanges();
    void ShowRangeLine(int index);
    void Layout();

    CNumericEdit* m_pFirst;
    CNumericEdit* m_pLast;
    QLabel* m_pFromLabel;
    QLabel* m_pToLabel;
    QPushButton* m_pMax;
    QPushButton* m_pMin;
    std::vector<CRange> m_ranges;
};

class CModelOptionsDialog_Chains : public CModelOptionsPage {
    Q_OBJECT
public:
    CModelOptionsDialog_Chains(CModelOptionsDialog* dialog, QWidget* parent);
    void SetMolecule(CMolecule* molecule) override;
    void RefreshChecks() override;

protected:
    void OnItemChanged(QListWidgetItem* item) override;
};

class CModelOptionsDialog_Models : public CModelOptionsPage {
    Q_OBJECT
public:
    CModelOptionsDialog_Models(CModelOptionsDialog* dialog, QWidget* parent);
    void SetMolecule(CMolecule*) override {}
    void AddModel(CMolecule* molecule);
    void ClearModels();
    void RefreshChecks() override;

protected:
    void OnItemChanged(QListWidgetItem* item) override;

private:
    CVector_CNode m_models;
};

class CModelOptionsDialog_Elements : public CModelOptionsPage {
    Q_OBJECT
public:
    CModelOptionsDialog_Elements(CModelOptionsDialog* dialog, QWidget* parent);
    void SetMolecule(CMolecule* molecule) override;
    void RefreshChecks() override;

protected:
    void OnItemChanged(QListWidgetItem* item) override;
};
