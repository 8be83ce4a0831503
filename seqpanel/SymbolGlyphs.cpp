// The glyph cache of the sequence grid's symbols.
#include "seqpanel/SymbolGlyphs.h"

#include <QFontMetrics>
#include <QPainter>

// Every cached glyph was rendered with the old font, so all of them are dropped. The next Draw of
// each letter renders it again.
void CSymbolGlyphs::SetFont(const QFont& font) {
    m_font = font;
    m_glyphs.clear();
}

void CSymbolGlyphs::Draw(QPainter* painter, int x, int y, int cellWidth, int cellHeight, char letter,
                         COLORREF color) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A glyph is sized to the cell in device pixels. A new cell size or device pixel ratio
    // therefore invalidates the whole cache, not just one entry.
    if (cellWidth != m_cellWidth || cellHeight != m_cellHeight || ratio != m_ratio) {
        m_glyphs.clear();
        m_cellWidth = cellWidth;
        m_cellHeight = cellHeight;
        m_ratio = ratio;
    }
    // The colour sits above the low byte and the letter in it. For example, 'A' (0x41) in colour
    // 0x0000FF gives key 0xFF41.
    const unsigned long long key = (static_cast<unsigned long long>(color) << 8) | static_cast<unsigned char>(letter);
    auto it = m_glyphs.find(key);
    if (it == m_glyphs.end()) {
        QImage glyph(QSize(cellWidth, cellHeight) * ratio, QImage::Format_ARGB32_Premultiplied);
        glyph.setDevicePixelRatio(ratio);
        glyph.fill(Qt::transparent);
        QPainter p(&glyph);
        p.setFont(m_font);
        p.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
        const QFontMetrics metrics(m_font);
        const QString text(QChar::fromLatin1(letter));
        // The text is centred horizontally by half its advance. The baseline is at the ascent, so
        // the glyph's top meets the cell's top.
        p.drawText(cellWidth / 2 - metrics.horizontalAdvance(text) / 2, metrics.ascent(), text);
        p.end();
        it = m_glyphs.emplace(key, std::move(glyph)).first;
    }
    painter->drawImage(QPoint(x, y), it->second);
}
