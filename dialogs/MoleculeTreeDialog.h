// The modeless "Tree explorer": every loaded molecule with its chains, residues and atoms; the user
// marks nodes (single, add or toggle clicks, tool buttons) and Apply or OK makes the marked nodes the
// model's selection. Visibility is not touched here.
#pragma once

#include <vector>

#include "app/controls/BaseDialog.h"
#include "model/Vector.h"

class CDisplayPropertiesListener;
class CFlatButton;
class CSceneChangedListener;
class CTreeCtrlEx;
class QPushButton;
class QTreeWidgetItem;

class CMoleculeTreeDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int APPLY_ID = 61447;
    enum ToolId { MODE_SINGLE_ID = 7000, MODE_ADD_ID = 7001, MODE_TOGGLE_ID = 7002, EXPAND_ONE_ID = 7003,
                  EXPAND_TWO_ID = 7004, EXPAND_THREE_ID = 7005, COLLAPSE_ID = 7006, MARK_ALL_ID = 7007,
                  UNMARK_ALL_ID = 7008 };

    // The listeners are the application; either may be null (tests).
    CMoleculeTreeDialog(CDisplayPropertiesListener* display, CSceneChangedListener* scene, QWidget* parent = nullptr);

    void SetMolecules(CVector_CNode* molecules);
    // Repaints (the colours follow the nodes' selection) and updates the mark buttons.
    void RefreshTree();
    void RebuildTree();
    void ApplyMarks(bool disableApply);
    void EnableApply(bool enable);
    bool IsModified() const { return m_bModified; }
    int GetNodeCount() const { return m_nNodeCount; }

    CTreeCtrlEx* GetTree() const { return m_pTree; }
    CFlatButton* GetToolButton(int id) const;
    QPushButton* GetApplyButton() const { return m_pApply; }
    QPushButton* GetOKButton() const { return m_pOK; }
    // Runs a tool button's action as its click does.
    void OnToolButton(int id);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Layout();
    void UpdateMarkButtons();
    void SetModeButton(int id);
    void ClearMarks();

    CDisplayPropertiesListener* m_pDisplayListener;
    CSceneChangedListener* m_pSceneListener;
    std::vector<CNode*> m_molecules;
    int m_nNodeCount = 0;
    bool m_bModified = false;
    CTreeCtrlEx* m_pTree = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pApply = nullptr;
    QPushButton* m_pCancel = nullptr;
    std::vector<CFlatButton*> m_tools;
};
