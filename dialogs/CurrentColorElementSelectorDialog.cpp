// The element editor: its controls in three rows, the radius check on OK, and the modal run.
#include "dialogs/CurrentColorElementSelectorDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "app/controls/DialogUnits.h"
#include "app/controls/MessageSink.h"
#include "dialogs/ColorOptionsRules.h"
#include "dialogs/ColoredButton.h"
#include "dialogs/DialogLayout.h"

namespace {
CCurrentColorElementSelectorDialog::CRunner& Runner() {
    static CCurrentColorElementSelectorDialog::CRunner runner;
    return runner;
}

const int WIDTH = 180;
const int HEIGHT = 110;
const int MARGIN = 3;
} // namespace

CCurrentColorElementSelectorDialog::CCurrentColorElementSelectorDialog(QWidget* parent)
    : CBaseDialog("Element", true, false, WS_SYSMENU, parent) {
    m_pColorLabel = new QLabel("Color:", this);
    m_pColor = new CColoredButton(this);
    m_pColor->setObjectName("color");
    m_pRadiusLabel = new QLabel("VDW Radius:", this);
    m_pRadius = new QLineEdit(this);
    m_pRadius->setObjectName("radius");
    m_pOk = new QPushButton("OK", this);
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton("Cancel", this);
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    // Inside a 3-pixel margin the window is cut into three rows; the first two hold a label (left
    // half) and a control (right half), the last the two buttons side by side at the centre. The
    // drawn-up size is scaled by the font in use, and widened where a caption needs more.
    const CDialogUnits units(this);
    const int buttonWidth = AtLeastCaption(m_pCancel, AtLeastCaption(m_pOk, units.X(50)));
    const int half = std::max({units.X(WIDTH - 2 * MARGIN) / 2, CaptionWidth(m_pColorLabel),
                               CaptionWidth(m_pRadiusLabel), buttonWidth + 2});
    const int width = 2 * half, height = units.Y(HEIGHT);
    setFixedSize(width + 2 * MARGIN, height);
    const int row = (height - 2 * MARGIN) / 3;
    m_pColorLabel->setGeometry(MARGIN, MARGIN, half, row - 2);
    m_pColor->setGeometry(MARGIN + half, MARGIN, width - half, row - 2);
    m_pRadiusLabel->setGeometry(MARGIN, MARGIN + row, half, row - 2);
    m_pRadius->setGeometry(MARGIN + half, MARGIN + row, width - half, row - 2);
    const int centre = MARGIN + half;
    m_pOk->setGeometry(centre - 2 - buttonWidth, MARGIN + 2 * row, buttonWidth, row - 2);
    m_pCancel->setGeometry(centre + 2, MARGIN + 2 * row, buttonWidth, row - 2);
}

void CCurrentColorElementSelectorDialog::SetCaptionText(const char* text) {
    m_bHasCaption = text != nullptr;
    m_caption = text ? text : "";
}

CCurrentColorElementSelectorDialog::CRunner CCurrentColorElementSelectorDialog::SetRunner(CRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

bool CCurrentColorElementSelectorDialog::OnInitDialog() {
    setWindowTitle(m_bHasCaption ? QString::fromLatin1(m_caption.c_str()) : QString());
    bool known = m_dRadius >= 0.0;
    m_pRadius->setText(known ? QString::number(m_dRadius, 'f', 6) : QString());
    m_pRadius->setEnabled(known);
    m_pRadiusLabel->setEnabled(known);
    CenterOnWindow(this, parentWidget() ? parentWidget()->window() : nullptr);
    m_pOk->setFocus();
    return true;
}

int CCurrentColorElementSelectorDialog::DoModal() {
    if (!Runner())
        return CBaseDialog::DoModal();
    setWindowModality(Qt::ApplicationModal);
    OnInitDialog();
    show();
    int result = Runner()(*this);
    hide();
    return result;
}

void CCurrentColorElementSelectorDialog::OnOK() {
    if (m_dRadius >= 0.0) {
        // An unreadable, zero, negative or implausible radius is refused: the element table must never
        // receive it (a radius of 0 makes the element's atoms vanish from every space-filling model).
        double radius = 0.0;
        if (!CColorOptionsRules::ParseRadius(m_pRadius->text().toStdString(), &radius)) {
            ShowMessage(this, QMessageBox::Warning, "Error:", QString::fromStdString(CColorOptionsRules::RadiusMessage()));
            m_pRadius->setFocus();
            m_pRadius->selectAll();
            return;
        }
        m_dRadius = radius;
    }
    SetCaptionText(nullptr);
    EndDialog(IDOK);
}

void CCurrentColorElementSelectorDialog::OnCancel() {
    SetCaptionText(nullptr);
    EndDialog(IDCANCEL);
}
