// The sequence editor's grid driven from outside the library, where only its widgets are seen: the
// cells measured as the grid measures them, and mouse gestures over them.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

// The editor grid's cells, measured as the grid measures them: cells of "W" by a line of its font,
// the label column the widest row name plus 28 pixels, the caption line above the two rows.
struct CGridCells {
    QWidget* grid;
    int width, height, label;
    CGridCells(QWidget* g, const char* id0, const char* id1) : grid(g) {
        const QFontMetrics metrics(g->font());
        width = metrics.horizontalAdvance(QLatin1Char('W'));
        height = metrics.height();
        label = std::max(metrics.horizontalAdvance(id0), metrics.horizontalAdvance(id1)) + 28;
    }
    QPoint At(int column, int line) const {
        return QPoint(label + column * width + width / 2, height + line * height + height / 2);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers keys) const {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), grid->mapToGlobal(QPointF(at)), button, buttons, keys);
        QApplication::sendEvent(grid, &event);
    }
    void Drag(int line, int from, int to, Qt::KeyboardModifiers keys = Qt::NoModifier) const {
        Mouse(QEvent::MouseButtonPress, At(from, line), keys);
        for (int c = from + (to > from ? 1 : -1); c != to + (to > from ? 1 : -1); c += to > from ? 1 : -1)
            Mouse(QEvent::MouseMove, At(c, line), keys);
        Mouse(QEvent::MouseButtonRelease, At(to, line), keys);
    }
};
