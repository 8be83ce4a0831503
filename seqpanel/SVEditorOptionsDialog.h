// The sequence editor's "Options" window: the viewer's Common and Colors pages, plus "Editor" (where a
// fragmentation drag puts new columns, the primary colour scheme and the chosen column schemes of the
// edited alignment) and "Scores" (where the scores panel stands and which scores it lists).
#pragma once

#include <string>
#include <vector>

#include "seqpanel/SVOptionsDialog.h"

class CAbstractPrimaryColorScheme;
class CAbstractSecondaryColorScheme;
class CAlignmentStore;
class QCheckBox;
class QComboBox;
class QListWidget;

class CSVEditorOptionsDialog : public CSVOptionsDialog {
    Q_OBJECT
public:
    enum : int { ID_ADD_SCHEME = 1500, ID_REMOVE_SCHEME = 1501, ID_SELECT_ALL_SCORES = 1502,
                 ID_DESELECT_ALL_SCORES = 1503 };

    CSVEditorOptionsDialog(CBaseSeqDialog* owner, CListElementProperties* target);
    ~CSVEditorOptionsDialog() override;

    // The grid whose colour schemes Apply sets (the editor's working copy; null: none).
    void SetWorkingStore(CAlignmentStore* store) { m_pWorkingStore = store; }
    CAlignmentStore* GetWorkingStore() const { return m_pWorkingStore; }
    // Appends a score name to the Scores page's list (null is ignored).
    void AddScoreName(const char* name);
    int GetVisibleScoresMask() const { return m_nVisibleScores; }
    bool IsScoresPanelAtBottom() const { return m_bScoresAtBottom; }

    void ApplyToOwner() override;
    void OnOK() override;
    void ShowPage(int index) override;
    void HidePages() override;

    // The Editor page: adds the secondary scheme selected in the drop-down list to the chosen ones,
    // removes the chosen scheme selected in the chosen list.
    void OnAddScheme();
    void OnRemoveScheme();
    // The Scores page: selects or deselects every score.
    void SetAllScores(bool selected);

    QCheckBox* GetGapInsertionCheck() const { return m_pGapInsertion; }
    QComboBox* GetPrimaryList() const { return m_pPrimaryList; }
    QComboBox* GetSecondaryList() const { return m_pSecondaryList; }
    QListWidget* GetChosenList() const { return m_pChosenList; }
    QCheckBox* GetPanelCheck() const { return m_pPanelAtBottom; }
    QListWidget* GetScoresList() const { return m_pScoresList; }
    const std::vector<CAbstractPrimaryColorScheme*>& GetPrimarySchemes() const { return m_primary; }
    const std::vector<CAbstractSecondaryColorScheme*>& GetSecondarySchemes() const { return m_secondary; }
    const std::vector<CAbstractSecondaryColorScheme*>& GetChosenSchemes() const { return m_chosen; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillSchemeLists();
    void FillScoresList();

    QCheckBox* m_pGapInsertion = nullptr;
    QComboBox* m_pPrimaryList = nullptr;
    QComboBox* m_pSecondaryList = nullptr;
    seqpanel::CNotifyButton* m_pAdd = nullptr;
    seqpanel::CNotifyButton* m_pRemove = nullptr;
    QListWidget* m_pChosenList = nullptr;
    CBaseDialog* m_pEditorPage = nullptr;
    QCheckBox* m_pPanelAtBottom = nullptr;
    QListWidget* m_pScoresList = nullptr;
    seqpanel::CNotifyButton* m_pSelectAll = nullptr;
    seqpanel::CNotifyButton* m_pDeselectAll = nullptr;
    std::vector<std::string> m_scoreNames;
    CBaseDialog* m_pScoresPage = nullptr;
    int m_nVisibleScores = 0;
    bool m_bScoresAtBottom = false;
    std::vector<CAbstractPrimaryColorScheme*> m_primary;
    std::vector<CAbstractSecondaryColorScheme*> m_secondary;
    std::vector<CAbstractSecondaryColorScheme*> m_chosen;
    CAlignmentStore* m_pWorkingStore = nullptr;
};
