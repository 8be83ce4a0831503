// Base units measured as the classic dialog manager measures them (the 52 letters' average width, the
// font's height) rather than by the font's own average character width, which for the usual Linux
// fonts is a good deal narrower than their letters and so makes dialogs too small for their text.
#include "app/controls/DialogUnits.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <algorithm>
#include <cmath>

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetricsF metrics(font);
    m_fBaseX = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    m_fBaseY = std::ceil(metrics.height());
}

CDialogUnits::CDialogUnits(const QWidget* widget) : CDialogUnits(widget->font()) {}

int CDialogUnits::DluX(int units) const { return static_cast<int>(std::lround(units * m_fBaseX / 4.0)); }

int CDialogUnits::DluY(int units) const { return static_cast<int>(std::lround(units * m_fBaseY / 8.0)); }

int CDialogUnits::X(int pixels) const {
    return static_cast<int>(std::lround(pixels * std::max(1.0, m_fBaseX / DESIGN_BASE_X)));
}

int CDialogUnits::Y(int pixels) const {
    return static_cast<int>(std::lround(pixels * std::max(1.0, m_fBaseY / DESIGN_BASE_Y)));
}

int CaptionWidth(const QWidget* control) {
    if (!control)
        return 0;
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        // The widest item, whatever the combo's size policy has measured so far.
        const QFontMetrics metrics = combo->fontMetrics();
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), combo)
            .width();
    }
    // Buttons, check boxes, radio buttons (also push buttons drawn as either) and labels measure
    // their caption with their frame or indicator in their size hint.
    return control->sizeHint().width();
}

int AtLeastCaption(const QWidget* control, int width) { return std::max(width, CaptionWidth(control)); }
