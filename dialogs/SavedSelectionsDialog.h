// The modal "Saved Selections" dialog: the names of the stored selections; "Set Selection" makes one
// the whole selection, "Add Selection" adds it to the current one. The dialog stays open for both.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "model/Vector.h"

class CSavedSelectionHost;
class QComboBox;
class QPushButton;

class CSavedSelectionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int COMBO_ID = 1035;
    static constexpr int SET_ID = 1033;
    static constexpr int ADD_ID = 1034;

    CSavedSelectionsDialog(CSavedSelectionHost* host, QWidget* parent);

    // The names of the document's stored selections, in order (copied).
    void SetSelections(CVector_CSelectionList* lists);
    void ClearSelections() { m_names.clear(); }
    const std::vector<std::string>& GetNames() const { return m_names; }

    // Fills the list from the names, item 0 selected (done each time the dialog is shown).
    void FillCombo();
    QComboBox* GetCombo() const { return m_pCombo; }
    QPushButton* GetSetButton() const { return m_pSet; }
    QPushButton* GetAddButton() const { return m_pAdd; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnSet(bool add);

    CSavedSelectionHost* m_pHost;
    std::vector<std::string> m_names;
    QComboBox* m_pCombo;
    QPushButton* m_pSet;
    QPushButton* m_pAdd;
};
