// Drawing of the tool button icons.
#include "dialogs/ToolIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {
// Example for two levels: level 1 has x=10, y=13, a line from (10,9) to (10,16) then to (14,16),
// and a box at (14,13). Level 2 has x=15, y=20, a line from (15,16) down to (15,23), and a box at
// (19,20).
void DrawTree(QPainter& p, int levels) {
    // A root box and, per level, a branch line with a smaller box further right.
    p.drawRect(7, 6, 6, 6);
    for (int level = 1; level <= levels; ++level) {
        const int x = 10 + (level - 1) * 5;
        const int y = 6 + level * 7;
        p.drawLine(x, y - 4, x, y + 3);
        p.drawLine(x, y + 3, x + 4, y + 3);
        p.drawRect(x + 4, y, 5, 5);
    }
}
} // namespace

QIcon MakeToolIcon(CToolIcon kind, bool unavailable) {
    QPixmap pixmap(32, 32);
    // A new QPixmap's contents are undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Without antialiasing the 2-pixel lines stay on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The same ink is used for every outline and fill, so the grey variant differs only in colour.
    const QColor ink = unavailable ? QColor(160, 160, 160) : QColor(20, 40, 110);
    p.setPen(QPen(ink, 2));
    switch (kind) {
    case CToolIcon::MarkSingle:
        p.drawRect(10, 10, 12, 12);
        break;
    case CToolIcon::MarkAdd:
        p.drawRect(8, 8, 12, 12);
        p.drawLine(22, 16, 28, 16);
        p.drawLine(25, 13, 25, 19);
        break;
    case CToolIcon::MarkToggle:
        p.drawRect(10, 10, 12, 12);
        // Fills the left half of the box's inside, columns 11 to 15 of 11 to 21.
        p.fillRect(11, 11, 5, 10, ink);
        break;
    case CToolIcon::CollapseAll:
        p.drawRect(9, 9, 14, 14);
        p.drawLine(12, 16, 20, 16);
        break;
    case CToolIcon::ExpandOne:
        DrawTree(p, 1);
        break;
    case CToolIcon::ExpandTwo:
        DrawTree(p, 2);
        break;
    case CToolIcon::ExpandThree:
        DrawTree(p, 3);
        break;
    case CToolIcon::MarkAll:
        p.drawLine(9, 16, 14, 22);
        p.drawLine(14, 22, 24, 9);
        break;
    case CToolIcon::UnmarkAll:
        p.drawLine(10, 10, 22, 22);
        p.drawLine(22, 10, 10, 22);
        break;
    }
    return QIcon(pixmap);
}
