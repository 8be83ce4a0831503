// Centring a dialog on a window or on the screen, and the OK and Cancel row.
#include "dialogs/DialogLayout.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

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
