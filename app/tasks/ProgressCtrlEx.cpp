// Painting of the progress bar.
#include "app/tasks/ProgressCtrlEx.h"

#include <QPainter>

CProgressCtrlEx::CProgressCtrlEx(QWidget* parent) : QProgressBar(parent) {
    // The 0..100 range lets value() be passed straight to FilledWidth as a percent.
    setRange(0, 100);
    setValue(0);
}

void CProgressCtrlEx::paintEvent(QPaintEvent*) {
    int position = value();
    if (position < 0) position = 0;  // a reset bar reads -1
    QRect area = rect();
    QPainter painter(this);
    painter.fillRect(area, QColor(255, 255, 255));
    // A 200-pixel bar at 37 fills 200*37/100 = 74 pixels; integer division rounds down.
    painter.fillRect(QRect(0, 0, FilledWidth(area.width(), position), area.height()), QColor(0, 0, 255));
    painter.setPen(QColor(255, 170, 0));
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, QString::number(position) + QLatin1Char('%'));
}
