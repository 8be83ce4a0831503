// The Saved Selections dialog.
#include "dialogs/SavedSelectionsDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/document/SavedSelectionHost.h"
#include "model/SelectionList.h"

CSavedSelectionsDialog::CSavedSelectionsDialog(CSavedSelectionHost* host, QWidget* parent)
    : QDialog(parent), m_pHost(host) {
    setWindowTitle("Saved Selections");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Selections", this));
    m_pCombo = new QComboBox(this);
    m_pCombo->setMinimumWidth(280);
    layout->addWidget(m_pCombo);
    auto* row = new QHBoxLayout;
    m_pSet = new QPushButton("Set Selection", this);
    // Enter triggers Set Selection; the other buttons are not auto-default, so focus cannot move
    // Enter onto them.
    m_pSet->setDefault(true);
    m_pAdd = new QPushButton("Add Selection", this);
    m_pAdd->setAutoDefault(false);
    auto* close = new QPushButton("Close", this);
    close->setAutoDefault(false);
    row->addWidget(m_pSet);
    row->addWidget(m_pAdd);
    row->addWidget(close);
    layout->addLayout(row);
    connect(m_pSet, &QPushButton::clicked, this, [this] { OnSet(false); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] { OnSet(true); });
    // Only Close ends the dialog; Set and Add act without closing it.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Null lists are skipped, and a null ID becomes an empty name, so the combo can hold fewer items
// than there are lists.
void CSavedSelectionsDialog::SetSelections(CVector_CSelectionList* lists) {
    m_names.clear();
    if (!lists)
        return;
    for (int k = 0; k < lists->Size(); ++k)
        if (CSelectionList* list = lists->Get(k))
            m_names.emplace_back(list->GetID() ? list->GetID() : "");
}

void CSavedSelectionsDialog::FillCombo() {
    m_pCombo->clear();
    for (const std::string& name : m_names)
        m_pCombo->addItem(QString::fromStdString(name));
    // Index -1 on an empty list makes OnSet do nothing.
    m_pCombo->setCurrentIndex(m_names.empty() ? -1 : 0);
}

void CSavedSelectionsDialog::showEvent(QShowEvent* event) {
    // Refilled on each show, so names given by SetSelections while the dialog is hidden appear at
    // the next show; the dialog is then centred on its parent.
    FillCombo();
    if (QWidget* main = parentWidget())
        move(main->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void CSavedSelectionsDialog::OnSet(bool add) {
    const int item = m_pCombo->currentIndex();
    // The bounds test guards against a stale combo index when m_names changed after the combo was
    // filled.
    if (m_names.empty() || item < 0 || item >= static_cast<int>(m_names.size()) || !m_pHost)
        return;
    add ? m_pHost->AddSelection(m_names[item].c_str()) : m_pHost->SetSelection(m_names[item].c_str());
}
