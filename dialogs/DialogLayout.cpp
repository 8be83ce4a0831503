// Centring a dialog on a window or on the screen, cascading a copy, and the OK and Cancel row.
#include "dialogs/DialogLayout.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "app/controls/BaseDialog.h"

void CenterOnWindow(QWidget* dialog, const QWidget* window) {
    if (!dialog)
        return;
    QRect area;
    if (window && window->isVisible())
        area = window->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

void CascadeFrom(QWidget* window, const QWidget* original) {
    if (!window || !original)
        return;
    // The window manager's title bar (the frame's top above the client area); the style's title bar
    // height where the frame is thinner than that (no window manager, or one without title bars).
    const int step = std::max(original->geometry().top() - original->frameGeometry().top(),
                              original->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, original));
    QPoint corner = original->frameGeometry().topLeft() + QPoint(step, step);
    QScreen* screen = original->screen() ? original->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        const QSize frame = window->frameGeometry().size();
        if (corner.x() + frame.width() > area.x() + area.width())
            corner.setX(area.x());
        if (corner.y() + frame.height() > area.y() + area.height())
            corner.setY(area.y());
    }
    window->move(corner);
}

void AddOkCancelRow(CBaseDialog* dialog, QBoxLayout* layout) {
    auto* row = new QHBoxLayout();
    auto* ok = new QPushButton("OK", dialog);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", dialog);
    cancel->setObjectName("cancel");
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->OnCancel(); });
}
