// The modal "Save selection" dialog: asks for the name under which the current selection is stored.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

class CSaveSelectionDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int NAME_EDIT_ID = 1036;

    explicit CSaveSelectionDialog(QWidget* parent);

    // The name of the last OK (any text, an empty one included).
    const std::string& GetName() const { return m_strName; }
    QLineEdit* GetEdit() const { return m_pEdit; }

    void accept() override;

private:
    std::string m_strName;
    QLineEdit* m_pEdit;
};
