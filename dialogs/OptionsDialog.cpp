// The options window: its fields with their typing filter, the background colour button, OK and Cancel.
#include "dialogs/OptionsDialog.h"

#include <QFormLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "app/controls/MessageSink.h"
#include "dialogs/ColoredButton.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/OptionsDialogRules.h"

using Rules = COptionsDialogRules;

namespace {
// Field order of the rules: detail level, model scale, rotation speed, scaling speed.
const int FIELD_IDS[4] = {COptionsDialog::ID_DETAIL_LEVEL, COptionsDialog::ID_MODEL_SCALE,
                          COptionsDialog::ID_ROTATION_SPEED, COptionsDialog::ID_SCALING_SPEED};

// Two digits after the point, so 1.5 shows as "1.50". QString::number ignores the user's locale,
// so the separator stays the point that ReadNumber reads back.
QString Fixed2(double value) { return QString::number(value, 'f', 2); }
} // namespace

COptionsDialog::COptionsDialog(QWidget* parent) : CBaseDialog("Options", false, false, WS_SYSMENU, parent) {
    // Field i of the rules' order takes its object name from FIELD_IDS[i]. For example, the model
    // scale (index 1) becomes "edit1073". textEdited fires only on the user's own edits, so the
    // setText calls inside OnTextEdited and ShowTexts do not run the filter again.
    for (int i = 0; i < FIELD_COUNT; ++i) {
        m_pEdit[i] = new QLineEdit(this);
        m_pEdit[i]->setObjectName(QString("edit%1").arg(FIELD_IDS[i]));
        m_pEdit[i]->setFixedWidth(105);
        connect(m_pEdit[i], &QLineEdit::textEdited, this, [this, i] { OnTextEdited(i); });
    }
    m_pBackground = new CColoredButton(this);
    m_pBackground->setObjectName(QString("button%1").arg(ID_BACKGROUND));
    m_pBackground->setFixedSize(105, 24);

    // Four boxes, labels on the left and controls on the right; the labels share one width so that
    // the controls of all boxes line up.
    auto* layout = new QVBoxLayout(this);
    // The widest of the five captions in the dialog's current font sets the width that every label
    // gets.
    int labelWidth = 0;
    for (const char* label : {"Model scale", "Detail level", "Rotation speed", "Scaling speed", "Background"})
        labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(QString::fromLatin1(label)));
    auto addBox = [&](std::initializer_list<std::pair<const char*, QWidget*>> rows) {
        auto* box = new QGroupBox(this);
        auto* form = new QFormLayout(box);
        for (const auto& [label, control] : rows) {
            auto* text = new QLabel(label, box);
            // Eight pixels more than the widest caption, so the captions do not touch their
            // controls.
            text->setMinimumWidth(labelWidth + 8);
            form->addRow(text, control);
        }
        layout->addWidget(box);
    };
    // The boxes show the model scale first, unlike the rules' order, so each row looks up its edit
    // by Rules index and not by position.
    addBox({{"Model scale", m_pEdit[Rules::MODEL_SCALE]}});
    addBox({{"Detail level", m_pEdit[Rules::DETAIL_LEVEL]}});
    addBox({{"Rotation speed", m_pEdit[Rules::ROTATION_SPEED]}, {"Scaling speed", m_pEdit[Rules::SCALING_SPEED]}});
    addBox({{"Background", m_pBackground}});

    AddOkCancelRow(this, layout);
    // The size is taken once all rows and the OK/Cancel row exist, and then fixed, so the window
    // cannot be resized.
    setFixedSize(sizeHint());
}

// Maps a control ID to its edit through FIELD_IDS. ID_BACKGROUND and unknown IDs give null.
QLineEdit* COptionsDialog::GetEdit(int id) const {
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (FIELD_IDS[i] == id)
            return m_pEdit[i];
    return nullptr;
}

void COptionsDialog::ShowTexts() {
    // Rewrites only a field whose text differs from the stored one, so the other fields keep their
    // cursor and selection.
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (m_pEdit[i]->text() != m_strText[i])
            m_pEdit[i]->setText(m_strText[i]);
}

void COptionsDialog::SetBackgroundColor(COLORREF color) { m_pBackground->SetColor(color); }

void COptionsDialog::SetText(int field, const QString& text) {
    // The other fields still show what was typed in them, because OnTextEdited copies every field
    // into m_strText.
    m_strText[field] = m_strInForce[field] = text;
    ShowTexts();
}

void COptionsDialog::SetDetailLevel(int level) { SetText(Rules::DETAIL_LEVEL, QString::number(level)); }

void COptionsDialog::SetModelScale(double scale) { SetText(Rules::MODEL_SCALE, Fixed2(scale)); }

void COptionsDialog::SetRotationSpeed(double speed) { SetText(Rules::ROTATION_SPEED, Fixed2(speed)); }

void COptionsDialog::SetScalingSpeed(double speed) { SetText(Rules::SCALING_SPEED, Fixed2(speed)); }

COLORREF COptionsDialog::GetBackgroundColor() const { return m_pBackground->GetColor(); }

// The getters convert the stored texts with the rules, so an empty or non-numeric text reads as 0.
int COptionsDialog::GetDetailLevel() const { return Rules::ReadInt(m_strText[Rules::DETAIL_LEVEL].toStdString()); }

double COptionsDialog::GetModelScale() const {
    return Rules::ReadNumber(m_strText[Rules::MODEL_SCALE].toStdString());
}

double COptionsDialog::GetRotationSpeed() const {
    return Rules::ReadNumber(m_strText[Rules::ROTATION_SPEED].toStdString());
}

double COptionsDialog::GetScalingSpeed() const {
    return Rules::ReadNumber(m_strText[Rules::SCALING_SPEED].toStdString());
}

// The filter works on the whole text, and the cursor is moved back by the number of characters
// removed. For example, typing 'a' at the end of "1.5" gives "1.5a", which is filtered to "1.5",
// and the cursor goes from 4 to 3.
void COptionsDialog::OnTextEdited(int field) {
    QLineEdit* edit = m_pEdit[field];
    QString typed = edit->text();
    QString kept = QString::fromStdString(Rules::Filter(typed.toStdString(), field == Rules::DETAIL_LEVEL));
    if (kept != typed) {
        // The characters removed were typed at the cursor: it moves back by as many.
        int cursor = edit->cursorPosition() - static_cast<int>(typed.size() - kept.size());
        edit->setText(kept);
        // Clamped in case more characters were removed than stood before the cursor.
        edit->setCursorPosition(cursor < 0 ? 0 : cursor);
    }
    // The fields are the texts: what is typed stays when a setter shows the texts anew.
    for (int i = 0; i < FIELD_COUNT; ++i)
        m_strText[i] = m_pEdit[i]->text();
}

void COptionsDialog::OnOK() {
    // The fields are read afresh, so the check sees exactly what is shown.
    std::string texts[FIELD_COUNT];
    for (int i = 0; i < FIELD_COUNT; ++i) {
        m_strText[i] = m_pEdit[i]->text();
        texts[i] = m_strText[i].toStdString();
    }
    int field = -1;
    // Check stops at the first unusable field. On failure the dialog stays open with that field
    // focused and selected, and nothing comes into force.
    std::string problem = Rules::Check(texts, &field);
    if (!problem.empty()) {
        ShowMessage(this, QMessageBox::Warning, "Error:", QString::fromStdString(problem));
        if (field >= 0) {
            m_pEdit[field]->setFocus();
            m_pEdit[field]->selectAll();
        }
        return;
    }
    // The texts come into force only after every field has passed.
    for (int i = 0; i < FIELD_COUNT; ++i)
        m_strInForce[i] = m_strText[i];
    // The base OK runs before the host and listener are told.
    CBaseDialog::OnOK();
    // The values reach the document and the view before the listener writes config.dat.
    if (m_pHost)
        m_pHost->ApplyViewOptions();
    if (m_pListener)
        m_pListener->OnDisplayPropertiesChanged();
}

void COptionsDialog::OnCancel() {
    // Puts back the texts in force, drops the typed ones and shows the result before hiding.
    for (int i = 0; i < FIELD_COUNT; ++i)
        m_strText[i] = m_strInForce[i];
    ShowTexts();
    CBaseDialog::OnCancel();
}

void COptionsDialog::showEvent(QShowEvent* event) {
    // Centred on the parent at each showing, after the base class has handled the event.
    CBaseDialog::showEvent(event);
    CenterOnWindow(this, parentWidget());
}
