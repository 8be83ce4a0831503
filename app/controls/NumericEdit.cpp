// The numeric field: cleans and checks what is typed, steps with the arrows, tells its parent.
#include "app/controls/NumericEdit.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

bool CNumericEdit::s_bCleaning = false;

CNumericEdit::CNumericEdit(const char* label, QWidget* owner, bool floatMode, DWORD extraStyle)
    : CBaseDialog("", false, true, extraStyle, owner),
      m_nEditColumn(label ? EDIT_COLUMN_WIDTH : 0),
      m_bFloatModeArgument(floatMode) {
    m_pLabel = new QLabel(QString::fromUtf8(label ? label : ""), this);
    m_pEdit = new CNotifyEdit(this);
    m_pEdit->SetDlgCtrlID(EDIT_ID);
    if (owner) m_pEdit->SetOwner(owner);
    m_pSpin = new QWidget(this);
    auto* arrows = new QVBoxLayout(m_pSpin);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    m_pSpinUp = new QToolButton(m_pSpin);
    m_pSpinUp->setArrowType(Qt::UpArrow);
    m_pSpinDown = new QToolButton(m_pSpin);
    m_pSpinDown->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {m_pSpinUp, m_pSpinDown}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        // Ignored lets the layout split the panel's height evenly between the two arrows, whatever
        // their own size hints.
        arrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        arrows->addWidget(arrow);
    }
    // The up arrow is a step of -1 as the arrows count it: it raises the value.
    connect(m_pSpinUp, &QToolButton::clicked, this, [this] { OnSpin(-1); });
    connect(m_pSpinDown, &QToolButton::clicked, this, [this] { OnSpin(1); });
    // Any change of the text, typed or set by code, runs Validate, so the setters below validate
    // and notify too.
    connect(m_pEdit, &QLineEdit::textChanged, this, [this] { Validate(); });
    m_pEdit->installEventFilter(this);
    // The panel showed itself before these were made: children made after a show stay hidden
    // unless shown themselves.
    m_pEdit->show();
    m_pSpin->show();
    // Validated while m_bUpdating still holds its initial true, so building the field notifies no
    // parent; clearing it next makes later changes notify.
    SetIntValue(0);
    Layout();
    m_bUpdating = false;
}

CNumericEdit::~CNumericEdit() {
    // The edit is a child destroyed after this body runs; removing the filter keeps its late
    // events from reaching this field's eventFilter.
    m_pEdit->removeEventFilter(this);
}

void CNumericEdit::ShowText(const std::string& text) {
    m_pEdit->setText(QString::fromStdString(text));
}

void CNumericEdit::SetIntValue(int value) {
    m_value.SetIntValue(value);
    ShowText(m_value.Text());
}

void CNumericEdit::SetFloatValue(float value) {
    m_value.SetFloatValue(value);
    ShowText(m_value.Text());
}

void CNumericEdit::RevertValue() {
    m_value.RevertValue();
    ShowText(m_value.Text());
}

void CNumericEdit::SetMinValue(double value) {
    m_value.SetMinValue(value);
    ApplyRangeRule();
}

void CNumericEdit::SetMaxValue(double value) {
    m_value.SetMaxValue(value);
    ApplyRangeRule();
}

void CNumericEdit::ApplyRangeRule() {
    // Nothing to do when the value was inside the range or the fallback equals it.
    if (!m_value.ApplyRange()) return;
    QString text = QString::fromStdString(m_value.Text());
    if (m_pEdit->text() != text) {
        m_pEdit->setText(text);
        m_pEdit->setFocus();
    }
}

void CNumericEdit::Validate() {
    std::string text = m_pEdit->text().toStdString();
    if (!s_bCleaning) {
        std::string cleaned = m_value.Clean(text);
        if (cleaned != text) {
            // Set before setText because the textChanged it emits re-enters Validate, which then
            // only parses.
            s_bCleaning = true;
            // Example: "0012" with the cursor at 4 cleans to "12", and the cursor moves to 4 - (4
            // - 2) = 2.
            int cursor = m_pEdit->cursorPosition() - static_cast<int>(text.size() - cleaned.size());
            m_pEdit->setText(QString::fromStdString(cleaned));
            m_pEdit->setCursorPosition(cursor < 0 ? 0 : cursor);
            s_bCleaning = false;
            text = cleaned;
        }
    }
    bool exact = m_value.Parse(text);
    // Example: an integer field with range 0 .. 100 and accepted value 50, given "150", falls back
    // to 50 and shows "50".
    ApplyRangeRule();
    // A number too long for the field was saturated: show what the field holds.
    QString shown = QString::fromStdString(m_value.Text());
    if (!exact && m_pEdit->text() != shown) m_pEdit->setText(shown);
    if (!m_bUpdating) SendUserMessage(parentWidget(), WM_NUMERIC_EDIT_CHANGED, this);
}

void CNumericEdit::OnSpin(int delta) {
    // Validated first so the step starts from the typed text, not from a value read before the
    // last keystroke.
    Validate();
    // Example: integer 5 with the up arrow, delta -1, gives 5 - (-1) = 6.
    m_value.Spin(delta);
    // Writing the text validates again and so notifies the parent; an unchanged text is validated here.
    QString text = QString::fromStdString(m_value.Text());
    if (m_pEdit->text() == text) {
        Validate();
    } else {
        m_pEdit->setText(text);
    }
    m_pEdit->setFocus();
}

bool CNumericEdit::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the field validates it once more; the event still goes on to the base class.
    if (watched == m_pEdit && event->type() == QEvent::FocusOut) Validate();
    return CBaseDialog::eventFilter(watched, event);
}

void CNumericEdit::MoveAndLayout(const QRect& rect) {
    MoveToRect(rect);
    Layout();
}

void CNumericEdit::resizeEvent(QResizeEvent* event) {
    CBaseDialog::resizeEvent(event);
    Layout();
}

void CNumericEdit::Layout() {
    int width = this->width();
    int height = this->height();
    // Example: width 200 with a label gives the label 150, the edit x 153 and width 32, and the
    // arrows x 185; without a label the edit starts at 3 and is 182 wide.
    int labelWidth = m_nEditColumn ? width - m_nEditColumn : 0;
    m_pLabel->setGeometry(0, 0, labelWidth, height);
    m_pLabel->setVisible(labelWidth > 0);
    m_pEdit->setGeometry(labelWidth + 3, 0, width - SPIN_WIDTH - (labelWidth + 3), height);
    m_pSpin->setGeometry(width - SPIN_WIDTH, 0, SPIN_WIDTH, height);
}
