// The table view: a painter-backed surface for the items, and the scroll bars.
#include "dialogs/TableView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The items' drawing surface over a painter: frames in black, text at its top left corner.
class CPainterTableDC : public CTableDC {
public:
    explicit CPainterTableDC(QPainter& painter) : m_Painter(painter) {}
    void SelectFont(const QFont* font) override {
        if (font)
            m_Painter.setFont(*font);
    }
    // Latin-1 maps each byte to one character, as CLine::Draw measures byte by byte.
    int GetTextExtent(const std::string& text) override {
        return m_Painter.fontMetrics().horizontalAdvance(QString::fromLatin1(text.c_str()));
    }
    void FrameRect(int x, int y, int w, int h) override {
        if (w <= 0 || h <= 0)
            return;
        // A zero-width pen is one pixel wide. With w-1 and h-1, drawRect covers exactly w by h
        // pixels.
        m_Painter.setPen(QPen(Qt::black, 0));
        m_Painter.setBrush(Qt::NoBrush);
        m_Painter.drawRect(x, y, w - 1, h - 1);
    }
    void TextOut(int x, int y, const std::string& text, COLORREF colour) override {
        m_Painter.setPen(ToColor(colour));
        // drawText places the baseline at its y, so adding the ascent puts the text's top at y.
        m_Painter.drawText(x, y + m_Painter.fontMetrics().ascent(), QString::fromLatin1(text.c_str()));
    }
    void FillRect(int x, int y, int w, int h, COLORREF colour) override {
        m_Painter.fillRect(x, y, w, h, ToColor(colour));
    }

private:
    QPainter& m_Painter;
};

} // namespace

CTableView::CTableView(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A bar moved (arrows, page, thumb while dragged) scrolls at once.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The offset is the negated bar value, as CTablePane expects.
        m_Pane.m_nXOffset = -value;
        viewport()->update();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        m_Pane.m_nYOffset = -value;
        viewport()->update();
    });
}

CTableView::~CTableView() = default;

void CTableView::AddTable(CTable* table) { m_Pane.AddItem(table); }

void CTableView::DeleteAllItems() { m_Pane.DeleteAllItems(); }

// repaint paints at once when visible; otherwise update only schedules a paint.
void CTableView::Refresh() {
    if (viewport()->isVisible())
        viewport()->repaint();
    else
        viewport()->update();
}

void CTableView::SetBackgroundColor(COLORREF colour) {
    m_Pane.m_Background = colour;
    Refresh();
}

int CTableView::GetClientWidth() const { return viewport()->width(); }

// Example: 3 rows in a 13-pixel font make 3 * 19 = 57. The top margin and spacing bring that to 10
// + 57 + 3 = 70, plus the frame on both sides.
int CTableView::HeightToShowRows(int rows, const QFont& font) const {
    return 2 * frameWidth() + m_Pane.ContentHeightOf(rows * CCell::HeightIn(&font));
}

void CTableView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    CPainterTableDC dc(painter);
    // Items without a font of their own measure in the widget's font; an item's font, when set,
    // replaces it for that item.
    painter.setFont(font());
    m_Pane.DrawItems(&dc, viewport()->width(), viewport()->height());
    // The bars follow the drawing because DrawItems measures the content size they need.
    UpdateScrollBars();
}

void CTableView::UpdateScrollBars() {
    // A range that cuts a bar's position back moves the content with it (valueChanged redraws).
    const int w = viewport()->width(), h = viewport()->height();
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    // The range is the content beyond the viewport: 500 wide in a 300 viewport gives 0 to 200. The
    // steps never fall below 1, even at zero size.
    horizontal->setRange(0, std::max(0, m_Pane.m_nContentWidth - w));
    horizontal->setPageStep(std::max(1, w));
    horizontal->setSingleStep(std::max(1, w / 10));
    vertical->setRange(0, std::max(0, m_Pane.m_nContentHeight - h));
    vertical->setPageStep(std::max(1, h));
    vertical->setSingleStep(std::max(1, h / 10));
}
