// Painting, scrolling and hovering of the matrix.
#include "dialogs/AtomProximityGridCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "dialogs/ProximityColorGenerator.h"
#include "model/colour/ColorManager.h"

namespace {
// Packs the three channels read by the COLORREF macros into an opaque QRgb.
QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A node's secondary-structure colour as the bars show it: each channel times 200, truncated.
QRgb SecondaryColor(CColorManager& manager, CNode* node) {
    // A missing node or a failed lookup gives pure white (255), while a found colour tops out at
    // 200; for example, channels of 1.0, 0.5 and 0 give 200, 100 and 0.
    float rgb[3] = {1.0f, 1.0f, 1.0f};
    if (!node || !manager.GetColor(0, CColorManager::SCHEME_SECONDARY_TYPE, node, rgb))
        return qRgb(255, 255, 255);
    return qRgb(static_cast<int>(rgb[0] * 200.0f), static_cast<int>(rgb[1] * 200.0f),
                static_cast<int>(rgb[2] * 200.0f));
}

// Clips the rectangle to the image before writing whole QRgb words per scan line, so the image
// must be 32-bit; m_buffer is always Format_RGB32. For example, x = -3 and w = 5 fills only
// columns 0 and 1. A rectangle wholly outside leaves x1 or y1 below the start, and the max and the
// loop bound make that an empty fill.
void FillRect(QImage& image, int x, int y, int w, int h, QRgb color) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(image.width(), x + w), y1 = std::min(image.height(), y + h);
    for (int yy = y0; yy < y1; ++yy) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(yy));
        std::fill(line + x0, line + std::max(x0, x1), color);
    }
}
} // namespace

// Mouse tracking lets mouseMoveEvent arrive with no button held, which hovering needs. Background
// fill is off because paintEvent covers the whole viewport with m_buffer. Both bars start hidden,
// and UpdateLayout turns them on when the geometry asks for them.
CAtomProximityGridCtrl::CAtomProximityGridCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::Box);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(LINE_STEP);
        bar->setPageStep(PAGE_STEP);
        // Dragging the thumb does not scroll; releasing it scrolls to where it was let go.
        bar->setTracking(false);
    }
    // These slots also fire when UpdateLayout changes the range or value; OnScroll ignores them
    // then through m_bUpdatingBars.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { OnScroll(true, v); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { OnScroll(false, v); });
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Scroll offsets and hover indices refer to the previous generator's matrix, so they are reset
// before the layout is computed for the new row count.
void CAtomProximityGridCtrl::SetGenerator(CAtomProximityColorGeneratorBase* generator) {
    m_pGenerator = generator;
    m_nHScroll = 0;
    m_nVScroll = 0;
    m_nHoverColumn = m_nHoverRow = -1;
    m_bDirty = true;
    UpdateLayout();
    viewport()->update();
}

// repaint() paints at once, unlike the queued update() in SetGenerator.
void CAtomProximityGridCtrl::Refresh() {
    m_bDirty = true;
    UpdateLayout();
    viewport()->repaint();
}

void CAtomProximityGridCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_bDirty = true;
    UpdateLayout();
}

// Shows or hides the scroll bars for the node count and lays the matrix out in what is left. Showing
// one bar shrinks the area and may call for the other, so the rule runs until it settles.
void CAtomProximityGridCtrl::UpdateLayout() {
    const int n = m_pGenerator ? m_pGenerator->GetRowCount() : 0;
    m_bUpdatingBars = true;
    // Stops after three passes even if the bars have not settled; the last policies set then
    // stand.
    for (int pass = 0; pass < 3; ++pass) {
        m_geometry.Compute(viewport()->width(), viewport()->height(), n);
        const bool h = m_geometry.NeedsHorizontalBar();
        const bool v = m_geometry.NeedsVerticalBar();
        const bool hShown = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        const bool vShown = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        if (h == hShown && v == vShown)
            break;
        setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    // Computed again because the last pass may have changed a bar's policy without recomputing for
    // the area that change left.
    m_geometry.Compute(viewport()->width(), viewport()->height(), n);
    horizontalScrollBar()->setRange(0, m_geometry.HorizontalMaximum());
    verticalScrollBar()->setRange(0, m_geometry.VerticalMaximum());
    // A smaller matrix or a larger view can lower the maxima, so the stored offsets are pulled
    // back into range. setValue runs while m_bUpdatingBars is still set, so OnScroll does not
    // treat it as a scroll.
    m_nHScroll = std::clamp(m_nHScroll, 0, m_geometry.HorizontalMaximum());
    m_nVScroll = std::clamp(m_nVScroll, 0, m_geometry.VerticalMaximum());
    horizontalScrollBar()->setValue(m_nHScroll);
    verticalScrollBar()->setValue(m_nVScroll);
    m_bUpdatingBars = false;
    // The next paint redraws everything for the new layout.
    m_bDirty = true;
}

void CAtomProximityGridCtrl::RenderAll() {
    const QSize size = viewport()->size();
    if (m_buffer.size() != size)
        m_buffer = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_buffer.fill(Qt::white);
    if (m_pGenerator)
        RenderCells(0, m_geometry.VisibleColumns(), 0, m_geometry.VisibleRows());
    RenderBars();
    m_bDirty = false;
}

// Draws cells in half-open ranges of visible columns and rows. Each cell is mapped through the
// scroll offsets to a generator pair, so the same cell shows different pairs after a scroll.
void CAtomProximityGridCtrl::RenderCells(int c0, int c1, int r0, int r1) {
    const int cell = m_geometry.CellSize();
    if (!m_pGenerator || cell <= 0)
        return;
    const int ox = m_geometry.OriginX(), oy = m_geometry.OriginY();
    for (int r = r0; r < r1; ++r) {
        const int j = m_geometry.PairRow(r, m_nVScroll);
        for (int c = c0; c < c1; ++c) {
            const int i = m_geometry.PairColumn(c, m_nHScroll);
            const QRgb color = ToRgb(m_pGenerator->GetPairColor(i, j));
            // A one-pixel cell is written directly instead of going through FillRect; the check
            // guards the right and bottom edges.
            if (cell == 1) {
                const int x = ox + c, y = oy + r;
                if (x < m_buffer.width() && y < m_buffer.height())
                    reinterpret_cast<QRgb*>(m_buffer.scanLine(y))[x] = color;
            } else {
                FillRect(m_buffer, ox + c * cell, oy + r * cell, cell, cell, color);
            }
        }
    }
}

// The row bar sits left of the matrix and the column bar below it. Rows run from the last node
// downward: with n = 100 and a vertical offset of 10, row 0 shows node 89. Column c shows node c
// plus the horizontal offset.
void CAtomProximityGridCtrl::RenderBars() {
    if (!m_pGenerator || !m_pGenerator->GetNodes())
        return;
    const int cell = m_geometry.CellSize();
    const int n = m_geometry.NodeCount();
    const int ox = m_geometry.OriginX(), oy = m_geometry.OriginY();
    const int rows = m_geometry.VisibleRows(), columns = m_geometry.VisibleColumns();
    const int barGap = CProximityGridGeometry::GAP + CProximityGridGeometry::BAR_WIDTH;
    // Clear both bar strips first: they move with the rows and columns when scrolling.
    FillRect(m_buffer, ox - barGap, oy, CProximityGridGeometry::BAR_WIDTH, rows * cell, qRgb(255, 255, 255));
    const int bottom = oy + rows * cell + CProximityGridGeometry::GAP;
    // A local manager, used only to look up secondary-structure colours.
    CColorManager manager;
    CVector_CNode* nodes = m_pGenerator->GetNodes();
    for (int r = 0; r < rows; ++r)
        FillRect(m_buffer, ox - barGap, oy + r * cell, CProximityGridGeometry::BAR_WIDTH, cell,
                 SecondaryColor(manager, nodes->Get(n - 1 - r - m_nVScroll)));
    for (int c = 0; c < columns; ++c)
        FillRect(m_buffer, ox + c * cell, bottom, cell, CProximityGridGeometry::BAR_WIDTH,
                 SecondaryColor(manager, nodes->Get(c + m_nHScroll)));
}

// A scroll shifts the picture by the difference, one pixel per cell, and draws only the uncovered
// strip; the bars are redrawn for the new rows and columns.
void CAtomProximityGridCtrl::OnScroll(bool horizontal, int position) {
    // Ignores the bar signals raised by UpdateLayout's own setRange and setValue.
    if (m_bUpdatingBars)
        return;
    int& current = horizontal ? m_nHScroll : m_nVScroll;
    const int delta = position - current;
    if (delta == 0)
        return;
    current = position;
    // If the buffer is stale or the wrong size, there is no valid picture to shift, so the next
    // paint renders everything.
    if (m_bDirty || m_buffer.size() != viewport()->size()) {
        viewport()->update();
        return;
    }
    const int cell = m_geometry.CellSize();
    const int columns = m_geometry.VisibleColumns(), rows = m_geometry.VisibleRows();
    const int shift = std::abs(delta);
    const QRect matrix(m_geometry.OriginX(), m_geometry.OriginY(), columns * cell, rows * cell);
    QImage moved = m_buffer.copy(matrix);
    QPainter painter(&m_buffer);
    // The shifted copy stays inside the matrix: what slides past its edges would otherwise land in
    // the margin, the gap and the bar strips, which no later drawing clears.
    painter.setClipRect(matrix);
    // The picture moves by delta times the cell size in pixels. For example, with 4-pixel cells
    // and delta +3 horizontal, it moves 12 pixels left and only the last 3 columns are drawn anew.
    if (horizontal)
        painter.drawImage(matrix.topLeft() - QPoint(delta * cell, 0), moved);
    else
        painter.drawImage(matrix.topLeft() - QPoint(0, delta * cell), moved);
    painter.end();
    // When the scroll is as wide as the visible matrix, no old cell stays in view, so all of them
    // are drawn.
    if (shift >= (horizontal ? columns : rows)) {
        RenderCells(0, columns, 0, rows);
    } else if (horizontal) {
        delta > 0 ? RenderCells(columns - shift, columns, 0, rows) : RenderCells(0, shift, 0, rows);
    } else {
        delta > 0 ? RenderCells(0, columns, rows - shift, rows) : RenderCells(0, columns, 0, shift);
    }
    RenderBars();
    viewport()->update();
}

// Returns an empty rect when the cell is off screen, and an update of that rect does nothing.
// Otherwise the marker sits near the cell's centre.
QRect CAtomProximityGridCtrl::MarkerRect(int column, int row) const {
    int x = 0, y = 0;
    if (!m_geometry.CellOrigin(column, row, m_nHScroll, m_nVScroll, &x, &y))
        return {};
    const int half = m_geometry.CellSize() / 2;
    return QRect(x + half - 2, y + half - 2, CProximityGridGeometry::MARKER_SIZE, CProximityGridGeometry::MARKER_SIZE);
}

// Invalidates both the cell and its mirror across the diagonal, the same pair that paintEvent
// marks.
void CAtomProximityGridCtrl::InvalidateMarkers(int column, int row) {
    if (column < 0 || row < 0)
        return;
    viewport()->update(MarkerRect(column, row));
    viewport()->update(MarkerRect(row, column));
}

// Markers are painted over the buffer, never into it, so invalidating their rects restores the
// cells beneath on the next paint.
void CAtomProximityGridCtrl::paintEvent(QPaintEvent*) {
    if (m_bDirty || m_buffer.size() != viewport()->size())
        RenderAll();
    QPainter painter(viewport());
    painter.drawImage(0, 0, m_buffer);
    if (m_nHoverColumn >= 0 && m_nHoverRow >= 0) {
        const QColor grey(0xAA, 0xAA, 0xAA);
        painter.fillRect(MarkerRect(m_nHoverColumn, m_nHoverRow), grey);
        painter.fillRect(MarkerRect(m_nHoverRow, m_nHoverColumn), grey);
    }
}

void CAtomProximityGridCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    HoverAt(p.x(), p.y());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CAtomProximityGridCtrl::HoverAt(int x, int y) {
    if (m_geometry.CellSize() <= 0)
        return;
    int column = -1, row = -1;
    const bool inside = m_geometry.CellAt(x, y, m_nHScroll, m_nVScroll, &column, &row);
    // Staying on the same cell emits nothing and repaints nothing.
    if (column == m_nHoverColumn && row == m_nHoverRow)
        return;
    // The old markers' rects are invalidated before the indices change, so they are erased.
    InvalidateMarkers(m_nHoverColumn, m_nHoverRow);
    m_nHoverColumn = column;
    m_nHoverRow = row;
    if (!inside) {
        Q_EMIT cellHovered(-1, -1);
        return;
    }
    InvalidateMarkers(column, row);
    Q_EMIT cellHovered(column, row);
}

// grab() renders the viewport through paintEvent, so the picture includes any hover markers.
QImage CAtomProximityGridCtrl::Picture() { return viewport()->grab().toImage(); }
