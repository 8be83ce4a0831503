// The Save selection dialog.
#include "dialogs/SaveSelectionDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CSaveSelectionDialog::CSaveSelectionDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Save selection");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Selection name", this));
    m_pEdit = new QLineEdit(this);
    layout->addWidget(m_pEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is routed through the overridden accept, which stores the name before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CSaveSelectionDialog::accept() {
    // Copied before closing so GetName holds the name after exec returns; Cancel leaves the
    // previous name untouched.
    m_strName = m_pEdit->text().toStdString();
    QDialog::accept();
}
