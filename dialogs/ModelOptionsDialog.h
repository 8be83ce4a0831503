// The modeless "Model options" window: hides and shows parts of the loaded molecules (atoms by name,
// residues outside a number range, chains, models, elements) as pending changes of the molecule tree.
// OK and Apply settle them for every molecule and have the application rebuild the scene; Cancel
// reverts them. A statistics text counts chains, residues, atoms and shown atoms.
#pragma once

#include <QFrame>

#include "app/controls/BaseDialog.h"
#include "app/document/OptionsHost.h"
#include "model/Vector.h"

class CModelOptionsDialog;
class CModelOptionsDialog_Atoms;
class CModelOptionsDialog_Chains;
class CModelOptionsDialog_Elements;
class CModelOptionsDialog_Models;
class CModelOptionsDialog_Residues;
class CModelOptionsPage;
class CMolecule;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The raised box under the tabs holding the statistics and the molecule combo, whose choice it passes
// to the dialog.
class CMoleculeStatic : public QFrame {
    Q_OBJECT
public:
    CMoleculeStatic(CModelOptionsDialog* dialog, QWidget* parent);

    QLabel* GetStatistics() const { return m_pStatistics; }
    QComboBox* GetCombo() const { return m_pCombo; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CModelOptionsDialog* m_pDialog;
    QLabel* m_pStatistics;
    QComboBox* m_pCombo;
};

class CModelOptionsDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int ID_APPLY = 61447;
    static constexpr int ID_MOLECULE_COMBO = 61453;
    static constexpr int ID_BOX = 62446;
    static constexpr int TAB_HEADER = 30;
    static constexpr int PAGE_HEIGHT = 180;
    static constexpr int PAGE_INSET = 2;
    static constexpr int BUTTON_STRIP = 30;
    static constexpr int STATISTICS_HEIGHT = 70;
    static constexpr int COMBO_STRIP = 30;
    enum Page { ATOMS = 0, RESIDUES = 1, CHAINS = 2, MODELS = 3, ELEMENTS = 4 };

    CModelOptionsDialog(QWidget* parent, COptionsHost* host);

    // The molecules offered (the application passes an empty list after clearing the scene); the
    // first becomes the chosen one.
    void SetMolecules(CVector_CNode* molecules);
    // The chosen molecule's statistics and pages.
    void UpdatePages();

    void AddMolecule(CMolecule* molecule);
    void SelectMolecule(int index);
    void OnMoleculeSelected();
    int GetSelectedMolecule() const { return m_nSelectedMolecule; }
    CMolecule* GetMolecule() const;

    void EnableApply(bool enable);
    bool IsModified() const { return m_bModified; }
    // Settles (apply) or reverts the pending changes of every molecule, then the scene is rebuilt.
    void ApplyOrCancel(bool apply);
    void UpdateStatistics();
    // A page changed the tree: statistics, the ticks that follow the change, and Apply.
    void OnPageChanged();

    // OK: apply and hide; Apply: apply only; Cancel, Esc and the close box: revert and hide.
    void OnOK() override;
    void OnApply();
    void OnCancel() override;

    CModelOptionsPage* GetPage(int page) const;
    CModelOptionsDialog_Atoms* GetAtomsPage() const { return m_pAtoms; }
    CModelOptionsDialog_Residues* GetResiduesPage() const { return m_pResidues; }
    CModelOptionsDialog_Chains* GetChainsPage() const { return m_pChains; }
    CModelOptionsDialog_Models* GetModelsPage() const { return m_pModels; }
    CModelOptionsDialog_Elements* GetElementsPage() const { return m_pElements; }
    QTabWidget* GetTabs() const { return m_pTabs; }
    QLabel* GetStatistics() const { return m_pBox->GetStatistics(); }
    QComboBox* GetCombo() const { return m_pBox->GetCombo(); }
    QPushButton* GetOkButton() const { return m_pOk; }
    QPushButton* GetApplyButton() const { return m_pApply; }
    QPushButton* GetCancelButton() const { return m_pCancel; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    COptionsHost* m_pHost;
    bool m_bModified = false;
    CMoleculeStatic* m_pBox;
    QTabWidget* m_pTabs;
    QPushButton* m_pOk;
    QPushButton* m_pApply;
    QPushButton* m_pCancel;
    CModelOptionsDialog_Atoms* m_pAtoms;
    CModelOptionsDialog_Residues* m_pResidues;
    CModelOptionsDialog_Chains* m_pChains;
    CModelOptionsDialog_Models* m_pModels;
    CModelOptionsDialog_Elements* m_pElements;
    CVector_CNode m_molecules;  // not owned
    int m_nSelectedMolecule = -1;
};
