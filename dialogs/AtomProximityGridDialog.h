// The modeless "Matrix diagram" window: pick a loaded model, the kind of nodes (residues, atoms,
// amino-acid residues) and the relation of each triangle, see the pair matrix and the description of
// the pair under the pointer. "Clone" opens independent copies, which follow every new scene too.
#pragma once

#include <memory>
#include <vector>

#include "app/controls/BaseDialog.h"
#include "model/Vector.h"

class CAtomProximityColorGeneratorBase;
class CAtomProximityGridCtrl;
class CNotifyCombo;
class QLabel;
class QPushButton;

class CAtomProximityGridDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int TYPE_RESIDUES = 10;
    static constexpr int TYPE_ATOMS = 11;
    static constexpr int TYPE_AA_RESIDUES = 12;
    static constexpr int CLONE_ID = 61470;

    explicit CAtomProximityGridDialog(QWidget* parent = nullptr);
    ~CAtomProximityGridDialog() override;

    // The molecules offered in the model combo (elements that are not molecules are skipped); the
    // clones this window opened get them too.
    void SetMolecules(CVector_CNode* molecules);
    void AddMolecule(CNode* molecule);
    void SelectModel(int index);
    void Sync();
    void SetType(int kind);
    int GetType() const { return m_nType; }
    void ShowCellInfo(int i, int j);
    CNode* GetSelectedMolecule() const;
    // Opens a copy showing the same model, kind and modes.
    CAtomProximityGridDialog* Clone();

    CAtomProximityColorGeneratorBase* GetGenerator() const { return m_pGenerator.get(); }
    CAtomProximityGridCtrl* GetGrid() const { return m_pGrid; }
    CNotifyCombo* GetUpperModeCombo() const { return m_pUpperMode; }
    CNotifyCombo* GetLowerModeCombo() const { return m_pLowerMode; }
    CNotifyCombo* GetTypeCombo() const { return m_pTypeCombo; }
    CNotifyCombo* GetModelCombo() const { return m_pModelCombo; }
    QString GetStatusText() const;
    const std::vector<std::unique_ptr<CAtomProximityGridDialog>>& GetClones() const { return m_clones; }

protected:
    bool OnInitDialog() override;
    bool OnNotify(QWidget* from, int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int LayoutTopRow(int width);
    void Layout();
    void FitModelNames();
    void RefillNodes();
    void ShowModes();

    std::unique_ptr<CAtomProximityColorGeneratorBase> m_pGenerator;
    CAtomProximityGridCtrl* m_pGrid = nullptr;
    CVector_CNode m_nodes;
    CVector_CNode m_molecules;
    int m_nType = TYPE_RESIDUES;
    int m_nSelectedModel = -1;
    std::vector<std::unique_ptr<CAtomProximityGridDialog>> m_clones;
    QPushButton* m_pClose = nullptr;
    QLabel* m_pStatus = nullptr;
    CNotifyCombo* m_pUpperMode = nullptr;
    CNotifyCombo* m_pLowerMode = nullptr;
    CNotifyCombo* m_pTypeCombo = nullptr;
    CNotifyCombo* m_pModelCombo = nullptr;
    QLabel* m_labels[4] = {};
    QPushButton* m_pClone = nullptr;
    bool m_bShown = false;
};
