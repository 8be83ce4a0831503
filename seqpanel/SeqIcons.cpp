// Toolbar pictures: small drawings centred in a 32 x 32 square, of which a 22 x 22 button shows the
// middle.
#include "seqpanel/SeqIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {
// Every icon starts from a transparent 32 x 32 square, so that only what is drawn shows over the
// button.
QPixmap Canvas() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon TextIcon(const char* text, const QColor& color) {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    QFont font = p.font();
    // Text of three or more characters gets 7 pixels and shorter text gets 10: "XOR" has a third
    // character and is drawn at 7, while "OR" stops at text[2] and is drawn at 10. For one
    // character, text[1] is already the terminator, so text[2] is never read.
    font.setPixelSize(text[1] && text[2] ? 7 : 10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    // The 20 x 20 text box runs from 6 to 26 on both axes, inside the middle of the square that a
    // 22 x 22 button shows.
    p.drawText(QRect(6, 6, 20, 20), Qt::AlignCenter, QString::fromLatin1(text));
    return QIcon(pixmap);
}

// A 4 x 3 grid of cells, some of them filled.
QIcon GridIcon(bool filled, const QColor& fill, bool band, bool columns) {
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The four columns start at x 8, 12, 16 and 20, and the three rows start at y 10, 14
            // and 18, so the grid spans x 8 to 24 and y 10 to 22.
            QRect cell(8 + c * 4, 10 + r * 4, 4, 4);
            // When filled is set, every cell takes the fill colour. Otherwise a band colours the
            // middle two columns (c 1 and 2) or the middle row (r 1), depending on columns.
            bool on = filled || (band && (columns ? c == 1 || c == 2 : r == 1));
            p.fillRect(cell, on ? fill : Qt::white);
            p.setPen(Qt::darkGray);
            p.drawRect(cell);
        }
    }
    return QIcon(pixmap);
}
} // namespace

// Any id without a case returns an empty QIcon. Some ids share one drawing: 2021 with 2022, and
// 2017 with 2018.
QIcon SeqIcon(int id) {
    switch (id) {
    case 1050: return TextIcon("N", Qt::black);
    case 1051: return TextIcon("OR", Qt::darkBlue);
    case 1052: return TextIcon("XOR", Qt::darkRed);
    case 1053: {
        QPixmap pixmap = Canvas();
        QPainter p(&pixmap);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(9, 10, 13, 11);
        return QIcon(pixmap);
    }
    case 1055: return GridIcon(false, QColor(255, 255, 0), true, false);
    case 1056: return GridIcon(false, QColor(255, 255, 0), true, true);
    case 1058: return TextIcon("H", Qt::black);
    case 1059: return GridIcon(true, QColor(255, 255, 0), false, false);
    case 1061: return GridIcon(true, Qt::lightGray, false, false);
    case 1060: return GridIcon(false, Qt::white, false, false);
    case 1063: return GridIcon(false, Qt::lightGray, false, false);
    case 1064: {  // options: three sliders
        QPixmap pixmap = Canvas();
        QPainter p(&pixmap);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        // Each knob is a 3 x 4 box centred on its x position, and it sits on the slider line that
        // is 5 pixels lower for each i.
        const int knobs[3] = {12, 19, 15};
        for (int i = 0; i < 3; ++i) {
            p.drawLine(9, 11 + i * 5, 23, 11 + i * 5);
            p.drawRect(knobs[i] - 1, 9 + i * 5, 3, 4);
        }
        return QIcon(pixmap);
    }
    case 1067: {  // hide or show rows: a shown and a hidden bar
        QPixmap pixmap = Canvas();
        QPainter p(&pixmap);
        p.fillRect(9, 11, 14, 4, Qt::darkGreen);
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawRect(9, 17, 13, 3);
        return QIcon(pixmap);
    }
    case 2020: return TextIcon("?", Qt::darkBlue);  // help
    case 2021:
    case 2022: {  // remove gapped columns: a grid whose gap column is struck out
        QPixmap pixmap = Canvas();
        QPainter p(&pixmap);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                const QRect cell(8 + c * 4, 10 + r * 4, 4, 4);
                // The grey column c == 2 covers x 16 to 20.
                p.fillRect(cell, c == 2 ? QColor(0xA0, 0xA0, 0xA0) : QColor(255, 255, 0));
                p.setPen(Qt::darkGray);
                p.drawRect(cell);
            }
        }
        p.setPen(QPen(Qt::red, 2));
        // The red stroke runs from (17, 7) to (19, 25), so it crosses that grey column from top to
        // bottom.
        p.drawLine(17, 7, 19, 25);
        return QIcon(pixmap);
    }
    case 2023: {  // calculate: three score bars
        QPixmap pixmap = Canvas();
        QPainter p(&pixmap);
        // Each bar stands on the baseline at y 22 and rises by its height. The middle bar, at 12,
        // is the tallest and the only dark blue one.
        const int heights[3] = {6, 12, 9};
        for (int i = 0; i < 3; ++i)
            p.fillRect(9 + i * 5, 22 - heights[i], 4, heights[i], i == 1 ? Qt::darkBlue : Qt::darkCyan);
        p.setPen(Qt::black);
        p.drawLine(8, 22, 24, 22);
        return QIcon(pixmap);
    }
    case 2024: {  // remove selected gaps: a row with a marked gap run and an arrow closing it
        QPixmap pixmap = Canvas();
        QPainter p(&pixmap);
        for (int c = 0; c < 4; ++c) {
            const QRect cell(8 + c * 4, 13, 4, 5);
            p.fillRect(cell, c == 1 || c == 2 ? QColor(0xA0, 0xA0, 0xA0) : QColor(255, 255, 0));
            p.setPen(Qt::darkGray);
            p.drawRect(cell);
        }
        p.setPen(QPen(Qt::red, 1));
        // The arrow points left with its head at x 11, beneath the two grey gap cells.
        p.drawLine(11, 21, 21, 21);
        p.drawLine(11, 21, 13, 19);
        p.drawLine(11, 21, 13, 23);
        return QIcon(pixmap);
    }
    case 2017:
    case 2018: {  // up and down arrows
        QPixmap pixmap = Canvas();
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        const bool up = id == 2017;
        // The up arrow has its base at y 20 and its tip at y 12. The down arrow swaps the two.
        const QPointF points[3] = {{10, up ? 20.0 : 12.0}, {22, up ? 20.0 : 12.0}, {16, up ? 12.0 : 20.0}};
        p.drawPolygon(points, 3);
        return QIcon(pixmap);
    }
    case 128: {  // window: three residue letters on coloured cells
        QPixmap pixmap = Canvas();
        QPainter p(&pixmap);
        const QColor colors[3] = {QColor(255, 255, 0), QColor(255, 0, 0), QColor(0, 255, 0)};
        const char* letters = "ACD";
        QFont font = p.font();
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        for (int i = 0; i < 3; ++i) {
            // The three cells start at x 2, 12 and 22 and are each 9 wide. They reach past the
            // 22-pixel middle on both sides.
            QRect cell(2 + i * 10, 10, 9, 12);
            p.fillRect(cell, colors[i]);
            p.drawText(cell, Qt::AlignCenter, QString(QChar::fromLatin1(letters[i])));
        }
        return QIcon(pixmap);
    }
    default: break;
    }
    return QIcon();
}
