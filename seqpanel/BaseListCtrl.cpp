// The sequence grid: rows, layout, scrolling, painting through a back buffer, area selection and
// the commands behind the sequence windows' buttons.
#include "seqpanel/BaseListCtrl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <climits>

#include "app/controls/ControlNotify.h"
#include "app/controls/EscapeKey.h"
#include "model/Molecule.h"
#include "model/align/Alignment.h"
#include "seqpanel/AlignmentListElement.h"
#include "seqpanel/MoleculeListElement.h"

namespace {
// COLORREF channels are copied into an opaque QColor.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// Where rows that are not painted are put, so that no pixel of the grid reaches them.
constexpr int FAR_BELOW = INT_MAX / 4;
} // namespace

CBaseListCtrl::CBaseListCtrl(QWidget* parent)
    : QWidget(parent), m_pSettings(std::make_unique<CListElementProperties>()) {
    // Each paint copies every dirty pixel from the back buffer, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // The bars are children laid over the grid. They stay hidden with an empty range until
    // UpdateLayout measures the rows.
    m_pHBar = new QScrollBar(Qt::Horizontal, this);
    m_pVBar = new QScrollBar(Qt::Vertical, this);
    m_pHBar->hide();
    m_pVBar->hide();
    m_pHBar->setRange(0, 0);
    m_pVBar->setRange(0, 0);
    // Only the user's scrolling should reach these handlers. Code that moves the bars wraps
    // setValue in a QSignalBlocker so the same scroll is not applied twice.
    connect(m_pHBar, &QScrollBar::valueChanged, this, [this](int value) { OnHScroll(value); });
    connect(m_pVBar, &QScrollBar::valueChanged, this, [this](int value) { OnVScroll(value); });
    // The settings record holds the font used to measure cells and paint rows; changeEvent keeps
    // it in step with the widget's font.
    m_pSettings->SetFont(font());
    // Escape in the grid sends IDCANCEL to the owner window, the same as its Cancel button.
    CEscapeKey::Install(this, [this] {
        if (CListCtrlOwner* owner = GetNotifyOwner())
            SendCommand(owner->GetOwnerWidget(), IDCANCEL);
    });
}

CBaseListCtrl::~CBaseListCtrl() { m_rows.clear(); }

// ---- rows ----

void CBaseListCtrl::RemoveAllRows() {
    // The signal goes out while the old rows still exist, so a listener such as the visibility
    // window can let go of them before they are freed.
    Q_EMIT rowsReplaced();
    m_rows.clear();
    m_nTotalLines = 0;
    m_nWidestRow = 0;
    m_bBufferDirty = true;
}

// The grid takes ownership of the row in m_rows; a null row is ignored.
void CBaseListCtrl::AppendRow(CBaseListElement* row) {
    if (!row)
        return;
    m_rows.emplace_back(row);
    // A new row starts at the grid's current horizontal scroll position.
    row->SetFirstColumn(m_nFirstColumn);
    m_nWidestRow = std::max(m_nWidestRow, row->CountColumns());
    // Every row counts toward the widest row, but only shown rows add lines. The row gets no top
    // here; a later layout places it.
    if (row->m_bSavedVisible)
        m_nTotalLines += row->CountLines();
    m_bBufferDirty = true;
}

CBaseListElement* CBaseListCtrl::GetRow(int index) const {
    return index >= 0 && index < CountRows() ? m_rows[static_cast<size_t>(index)].get() : nullptr;
}

// The order must be a permutation of the grid's rows. For example, with rows A, B, C the order A,
// A, B has the right size but sorts to a different list, so false comes back and nothing moves.
bool CBaseListCtrl::ReorderRows(const std::vector<CBaseListElement*>& order) {
    if (order.size() != m_rows.size())
        return false;
    std::vector<CBaseListElement*> sortedOrder(order), current;
    for (auto& row : m_rows)
        current.push_back(row.get());
    std::sort(sortedOrder.begin(), sortedOrder.end());
    std::sort(current.begin(), current.end());
    if (sortedOrder != current)
        return false;  // not exactly the grid's rows
    std::vector<std::unique_ptr<CBaseListElement>> rows;
    rows.reserve(order.size());
    // Each wanted pointer is moved out of m_rows. Because the pointers are distinct, the emptied
    // slots are never matched again.
    for (CBaseListElement* wanted : order)
        for (auto& row : m_rows)
            if (row.get() == wanted) {
                rows.push_back(std::move(row));
                break;
            }
    m_rows = std::move(rows);
    // Row tops follow the order, so the layout is rebuilt.
    InvalidateCells(true);
    return true;
}

void CBaseListCtrl::SetAlignment(CAlignment* alignment) {
    RemoveAllRows();
    if (alignment)
        AddAlignment(alignment);
}

void CBaseListCtrl::SetAlignments(CVector_CAlignment* alignments) {
    RemoveAllRows();
    AddAlignments(alignments);
}

void CBaseListCtrl::SetMolecule(CMolecule* molecule) {
    RemoveAllRows();
    if (molecule)
        AddMolecule(molecule);
}

void CBaseListCtrl::SetMolecules(CVector_CNode* molecules) {
    RemoveAllRows();
    AddMolecules(molecules);
}

CBaseListElement* CBaseListCtrl::AddAlignment(CAlignment* alignment) {
    if (!alignment)
        return nullptr;
    // Each row shares the grid's settings record; AppendRow takes ownership of the new row.
    auto* row = new CAlignmentListElement(m_pSettings.get(), alignment);
    AppendRow(row);
    return row;
}

void CBaseListCtrl::AddAlignments(CVector_CAlignment* alignments) {
    if (!alignments)
        return;
    // Null entries are skipped by AddAlignment. One relayout follows all the additions rather than
    // one per row.
    for (int i = 0; i < alignments->Size(); ++i)
        AddAlignment(alignments->Get(i));
    InvalidateCells(true);
}

CBaseListElement* CBaseListCtrl::AddMolecule(CMolecule* molecule) {
    if (!molecule)
        return nullptr;
    auto* row = new CMoleculeListElement(m_pSettings.get(), molecule);
    AppendRow(row);
    return row;
}

void CBaseListCtrl::AddMolecules(CVector_CNode* molecules) {
    if (!molecules)
        return;
    for (int i = 0; i < molecules->Size(); ++i)
        AddMolecule(dynamic_cast<CMolecule*>(molecules->Get(i)));
    InvalidateCells(true);
}

// ---- measures and layout ----

int CBaseListCtrl::MeasureCellWidth() {
    // The advance of 'W' gives every cell its width, and it is stored in the settings for the rows
    // to use.
    const int width = QFontMetrics(m_pSettings->GetFont()).horizontalAdvance(QLatin1Char('W'));
    m_pSettings->SetCellWidth(width);
    return width;
}

int CBaseListCtrl::MeasureCellHeight() {
    const int height = QFontMetrics(m_pSettings->GetFont()).height();
    m_pSettings->SetCellHeight(height);
    return height;
}

// This is a snapshot for CGridGeometry's calculations. Bar sizes come from sizeHint, so they hold
// even while a bar is hidden.
CGridGeometry CBaseListCtrl::GetGeometry() const {
    CGridGeometry g;
    g.m_cellWidth = m_pSettings->GetCellWidth();
    g.m_cellHeight = m_pSettings->GetCellHeight();
    g.m_labelWidth = m_pSettings->GetLabelWidth();
    g.m_clientWidth = width();
    g.m_clientHeight = height();
    g.m_barWidth = m_pVBar->sizeHint().width();
    g.m_barHeight = m_pHBar->sizeHint().height();
    g.m_widestRow = m_nWidestRow;
    g.m_totalLines = m_nTotalLines;
    return g;
}

void CBaseListCtrl::LayoutRows() {
    // When captions are shown, each row's cells start one cell height below the point where the
    // row begins.
    const int caption = GetShowCaptions() ? m_pSettings->GetCellHeight() : 0;
    // The vertical offset is zero or negative pixels. Scrolled 3 lines with 16-pixel cells, it is
    // -48, and the first shown row begins 48 pixels above the top.
    int y = m_pSettings->GetVerticalOffset();
    for (auto& row : m_rows) {
        if (!row->m_bSavedVisible) {
            // Rows that are not shown are placed far below, where neither painting nor a pointer
            // can reach them.
            row->SetTop(FAR_BELOW);
            continue;
        }
        row->SetTop(y + caption);
        y += row->GetHeightPixels();
    }
}

void CBaseListCtrl::UpdateLayout() {
    // Calls made while a layout is already running are dropped.
    if (m_bInLayout)
        return;
    m_bInLayout = true;
    MeasureCellWidth();
    MeasureCellHeight();
    // The label width is the widest label of every row, shown or hidden, and every row is given
    // that same width.
    int labelWidth = 0;
    m_nTotalLines = 0;
    m_nWidestRow = 0;
    for (auto& row : m_rows) {
        // Rows whose width changed (an edited alignment) keep the horizontal range in step.
        m_nWidestRow = std::max(m_nWidestRow, row->CountColumns());
        labelWidth = std::max(labelWidth, row->MeasureLabelWidth());
        if (row->m_bSavedVisible)
            m_nTotalLines += row->CountLines();
    }
    m_pSettings->SetLabelWidth(labelWidth);
    for (auto& row : m_rows)
        row->SetLabelWidth(labelWidth);

    // ComputeBars uses the new measures to decide which bars show and their ranges. A bar's length
    // leaves room for the other bar where both are visible.
    const CGridGeometry g = GetGeometry();
    const CGridGeometry::CBars bars = g.ComputeBars();
    const int w = width();
    const int h = height();
    m_pHBar->setVisible(bars.horizontal);
    m_pVBar->setVisible(bars.vertical);
    m_pHBar->setGeometry(0, h - g.m_barHeight, w - (bars.vertical ? g.m_barWidth : 0), g.m_barHeight);
    m_pVBar->setGeometry(w - g.m_barWidth, 0, g.m_barWidth, h - (bars.horizontal ? g.m_barHeight : 0));
    {
        // The positions follow below; a range that shrank must not scroll through the handlers here.
        const QSignalBlocker blockH(m_pHBar);
        const QSignalBlocker blockV(m_pVBar);
        m_pHBar->setRange(0, bars.horizontalRange);
        m_pVBar->setRange(0, bars.verticalRange);
        // A page is the number of columns or lines that fit beside the other bar, and it is never
        // less than 1.
        m_pHBar->setPageStep(std::max(1, g.VisibleColumns(w - (bars.vertical ? g.m_barWidth : 0))));
        m_pVBar->setPageStep(std::max(1, g.VisibleLines(h - (bars.horizontal ? g.m_barHeight : 0))));
    }
    // Positions past the new ranges come back within them; a hidden bar means the start.
    const int firstColumn = std::min(m_nFirstColumn, bars.horizontalRange);
    // The scroll position is recovered in lines from the pixel offset. For example, -80 pixels
    // with 16-pixel cells is 5 lines; if the range shrank to 3, the offset becomes -48.
    const int lines = g.m_cellHeight > 0 ? -m_pSettings->GetVerticalOffset() / g.m_cellHeight : 0;
    const int firstLine = std::min(lines, bars.verticalRange);
    m_nFirstColumn = firstColumn;
    for (auto& row : m_rows)
        row->SetFirstColumn(firstColumn);
    m_pSettings->SetVerticalOffset(-firstLine * g.m_cellHeight);
    {
        const QSignalBlocker blockH(m_pHBar);
        const QSignalBlocker blockV(m_pVBar);
        m_pHBar->setValue(firstColumn);
        m_pVBar->setValue(firstLine);
    }
    // Rows are placed only after the offset has settled.
    LayoutRows();
    m_bBufferDirty = true;
    m_bInLayout = false;
}

void CBaseListCtrl::InvalidateCells(bool relayout) {
    if (relayout)
        UpdateLayout();
    m_bBufferDirty = true;
    // The repaint covers the cells and the label column, and the buffer is rebuilt at the next
    // paint.
    update(CellArea().united(QRect(0, 0, m_pSettings->GetLabelWidth(), height())));
}

QRect CBaseListCtrl::CellArea() const {
    // Visible bars are taken out of the cell area; a hidden bar's room goes to the cells.
    const int right = width() - (m_pVBar->isHidden() ? 0 : m_pVBar->width());
    const int bottom = height() - (m_pHBar->isHidden() ? 0 : m_pHBar->height());
    return QRect(0, 0, std::max(0, right), std::max(0, bottom));
}

void CBaseListCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new size changes how many columns and lines fit, and whether each bar is needed.
    UpdateLayout();
}

void CBaseListCtrl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // After a font change, the settings take the new font and the cells are measured again.
        m_pSettings->SetFont(font());
        InvalidateCells(true);
    }
}

// ---- scrolling ----

bool CBaseListCtrl::SetRowOffset(int offset) {
    // The offset is in lines, zero or negative, with -n putting line n at the top. A positive
    // offset or one past the maximum is refused with false, so MoveBand leaves its anchor where it
    // was.
    if (offset > 0)
        return false;
    // The maximum depends on whether the horizontal bar takes up height.
    if (-offset > GetGeometry().MaxLineOffset(!m_pHBar->isHidden()))
        return false;
    m_pSettings->SetVerticalOffset(offset * m_pSettings->GetCellHeight());
    {
        const QSignalBlocker block(m_pVBar);
        m_pVBar->setValue(-offset);
    }
    LayoutRows();
    InvalidateCells();
    return true;
}

int CBaseListCtrl::GetRowOffset() const {
    const int cell = m_pSettings->GetCellHeight();
    // The division truncates, but offsets set here are always whole lines, so nothing is lost.
    return cell > 0 ? m_pSettings->GetVerticalOffset() / cell : 0;
}

bool CBaseListCtrl::SetFirstColumn(int column) {
    if (column < 0)
        return false;
    // The furthest first column depends on whether the vertical bar takes up width.
    if (column > GetGeometry().MaxFirstColumn(!m_pVBar->isHidden()))
        return false;
    m_nFirstColumn = column;
    {
        const QSignalBlocker block(m_pHBar);
        m_pHBar->setValue(column);
    }
    for (auto& row : m_rows)
        row->SetFirstColumn(column);
    InvalidateCells();
    return true;
}

void CBaseListCtrl::OnHScroll(int position) {
    // A refused position still repaints, and the bar's own range keeps the position within bounds.
    SetFirstColumn(position);
    InvalidateCells();
}

void CBaseListCtrl::OnVScroll(int position) {
    m_pSettings->SetVerticalOffset(-m_pSettings->GetCellHeight() * position);
    LayoutRows();
    InvalidateCells();
}

// ---- commands ----

void CBaseListCtrl::Apply() {
    // Every row prepares before any row applies.
    for (auto& row : m_rows)
        row->PrepareApply(false);
    for (auto& row : m_rows)
        row->Apply();
}

int CBaseListCtrl::SetAllStates(int state) {
    int rows = 0;
    for (auto& row : m_rows) {
        // Rows that are not visible keep their states; the count returned covers only the rows
        // that were changed.
        if (!row->m_bVisible)
            continue;
        row->SetAllStates(state);
        ++rows;
    }
    InvalidateCells();
    return rows;
}

int CBaseListCtrl::SelectAll() { return SetAllStates(CBaseListElement::STATE_SELECTED); }

int CBaseListCtrl::DeselectAll() { return SetAllStates(CBaseListElement::STATE_NORMAL); }

void CBaseListCtrl::ClearAllMarks() {
    // Unlike SetAllStates, this reaches hidden rows as well.
    for (auto& row : m_rows)
        row->SetAllStates(CBaseListElement::STATE_NORMAL);
    InvalidateCells();
}

void CBaseListCtrl::SelectSequenceText(const char* text) {
    for (auto& row : m_rows)
        if (row->m_bVisible)
            row->SelectSequenceText(text);
    InvalidateCells();
}

bool CBaseListCtrl::HasVisibleRows() const {
    return std::any_of(m_rows.begin(), m_rows.end(), [](const auto& row) { return row->m_bVisible; });
}

bool CBaseListCtrl::HasUserSelection() const {
    int marked = 0;
    for (const auto& row : m_rows)
        if (row->m_bVisible)
            marked += row->CountUserSelected();
    return marked != 0;
}

bool CBaseListCtrl::AllUserSelected() const {
    // This is true when there is no visible row; UpdateButtons checks for rows as well.
    return std::all_of(m_rows.begin(), m_rows.end(), [](const auto& row) {
        return !row->m_bVisible || row->CountCells() == row->CountUserSelected();
    });
}

void CBaseListCtrl::SetShowCaptions(bool show) {
    m_pSettings->SetShowCaptions(show);
    InvalidateCells(true);
}

int CBaseListCtrl::HighlightResidue(CResidue* residue) {
    for (auto& row : m_rows) {
        // Null first clears each row's earlier highlight, then the new residue is highlighted.
        row->HighlightResidue(nullptr);
        row->HighlightResidue(residue);
    }
    // Scroll the first cell of the residue into view when it lies outside.
    int lineIndex = 0;
    for (auto& row : m_rows) {
        if (!row->m_bSavedVisible)
            continue;
        int line = 0, column = 0;
        if (residue && row->FindResidue(residue, line, column)) {
            const CGridGeometry g = GetGeometry();
            lineIndex += (GetShowCaptions() ? 1 : 0) + line;
            const int lines = g.VisibleLines(CellArea().height());
            const int firstLine = -GetRowOffset();
            if (lines > 0 && (lineIndex < firstLine || lineIndex >= firstLine + lines))
                SetRowOffset(-std::clamp(lineIndex - lines / 2, 0, g.MaxLineOffset(!m_pHBar->isHidden())));
            const int columns = g.VisibleColumns(CellArea().width());
            if (columns > 0 && (column < m_nFirstColumn || column >= m_nFirstColumn + columns))
                SetFirstColumn(std::clamp(column - columns / 2, 0, g.MaxFirstColumn(!m_pVBar->isHidden())));
            break;
        }
        lineIndex += row->CountLines();
    }
    m_bBufferDirty = true;
    // repaint draws at once, so the highlight shows before the function returns.
    repaint();
    // The result is always 1, found or not.
    return 1;
}

void CBaseListCtrl::SelectArea(int x0, int y0, int x1, int y1, int state) {
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // The corners are put in order before anything else, even for an empty grid.
    if (m_rows.empty())
        return;
    const int style = m_pSettings->GetAreaSelectionStyle();
    const int mode = m_pSettings->GetSymbolSelectionMode();
    if (style == CListElementProperties::STYLE_LINES) {
        // The lines style widens the band to the widest row seen in either direction, so every
        // column of the covered lines is inside it.
        const int extent = std::max(m_nWidestRowPixels, m_pSettings->GetLabelWidth() +
                                                            m_nWidestRow * m_pSettings->GetCellWidth());
        x0 = -extent;
        x1 = extent;
    } else if (style == CListElementProperties::STYLE_COLUMNS) {
        // The columns style runs from the first line's top through all the shown lines.
        y0 = m_pSettings->GetVerticalOffset();
        y1 = y0 + m_pSettings->GetCellHeight() * m_nTotalLines;
    }
    for (auto& row : m_rows) {
        if (!row->m_bVisible)
            continue;
        // Normal mode starts from no marks anywhere; rows without marks are left as they are.
        if (mode == CListElementProperties::MODE_NORMAL && !row->IsAllNormal())
            row->SetAllStates(CBaseListElement::STATE_NORMAL);
        row->SelectArea(x0, y0, x1, y1, mode, state, !m_bLastMoveScrolled);
    }
    InvalidateCells();
}

// ---- painting ----

void CBaseListCtrl::RenderBuffer() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // The buffer is in device pixels and is replaced only when it is too small; it never shrinks.
    if (m_buffer.isNull() || m_buffer.width() < pixels.width() || m_buffer.height() < pixels.height()) {
        m_buffer = QImage(pixels, QImage::Format_RGB32);
        m_buffer.setDevicePixelRatio(ratio);
    }
    QPainter painter(&m_buffer);
    painter.setFont(m_pSettings->GetFont());
    const QRect area = CellArea();
    painter.setClipRect(area);
    const COLORREF background = m_pSettings->GetColor(CListElementProperties::BACKGROUND);
    const int w = width();
    int y = m_pSettings->GetVerticalOffset();
    for (auto& row : m_rows) {
        if (!row->m_bSavedVisible)
            continue;
        const int h = row->GetHeightPixels();
        // Only the rows that reach into the cell area are drawn.
        if (y + h >= 0 && y < area.bottom() + 1) {
            // This tracks the widest painted row, which SelectArea's lines style uses as its
            // extent.
            m_nWidestRowPixels = std::max(m_nWidestRowPixels, row->GetWidthPixels());
            painter.fillRect(0, y, w, h, ToQColor(background));
            row->Draw(&painter, 0, y, area.right() + 1, y + h);
            painter.setPen(Qt::black);
            // A black line is drawn on each row's last pixel line, separating it from the next
            // row.
            painter.drawLine(w, y + h - 1, 0, y + h - 1);
        }
        y += h;
        // Painting stops at the first row that ends below the cell area.
        if (y > area.bottom())
            break;
    }
    // Below the last row, the buffer is filled with the background.
    if (y < height())
        painter.fillRect(0, std::max(y, 0), w, height() - std::max(y, 0), ToQColor(background));
    m_bBufferDirty = false;
}

QRect CBaseListCtrl::BandRect(int x0, int y0, int x1, int y1) const {
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // The corners are cell origins, so one cell is added to the far edge. For example, anchor
    // (40,32), current (20,16) and 8x16 cells give a band from (20,16) to (47,47).
    x1 += m_pSettings->GetCellWidth();
    y1 += m_pSettings->GetCellHeight();
    const int style = m_pSettings->GetAreaSelectionStyle();
    if (style == CListElementProperties::STYLE_LINES) {
        x0 = 0;
        x1 = width() + 1;
    } else if (style == CListElementProperties::STYLE_COLUMNS) {
        y0 = 0;
        y1 = height() + 1;
    }
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

void CBaseListCtrl::paintEvent(QPaintEvent* event) {
    // The buffer is redrawn when it is dirty or smaller than the widget.
    if (m_bBufferDirty || m_buffer.isNull() || m_buffer.deviceIndependentSize().toSize().width() < width() ||
        m_buffer.deviceIndependentSize().toSize().height() < height())
        RenderBuffer();
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Only the dirty rectangle is copied, and its source is scaled into the buffer's device
    // pixels.
    painter.drawImage(dirty, m_buffer, QRectF(dirty.topLeft() * m_buffer.devicePixelRatio(),
                                              dirty.size() * m_buffer.devicePixelRatio()));
    // The corner square between two visible bars is filled with the window colour.
    if (!m_pHBar->isHidden() && !m_pVBar->isHidden())
        painter.fillRect(QRect(m_pVBar->x(), m_pHBar->y(), m_pVBar->width(), m_pHBar->height()),
                         palette().color(QPalette::Window));
    // No band is drawn after a move that scrolled; that move redrew the whole grid.
    if (m_bDragging && !m_bLastMoveScrolled) {
        // The band: an inverted outline over whole cells, under the caption lines.
        const QRect cells = CellArea().intersected(QRect(m_pSettings->GetLabelWidth(), 0, width(), height()));
        painter.save();
        painter.setClipRect(cells);
        // XOR with white inverts the pixels under the outline, so drawing it twice leaves the
        // cells as they were.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(BandRect(m_nAnchorX, m_nAnchorY, m_nCurrentX, m_nCurrentY));
        painter.restore();
        painter.setFont(m_pSettings->GetFont());
        painter.setClipRect(CellArea());
        // Captions are drawn again over the band for each shown row whose caption line, one cell
        // above its top, reaches into the widget.
        for (auto& row : m_rows)
            if (row->m_bSavedVisible && row->GetTop() - m_pSettings->GetCellHeight() < height() &&
                row->GetTop() + row->GetHeightPixels() > 0)
                row->DrawCaption(&painter, 0, CellArea().right() + 1);
    }
}

// ---- mouse and keys ----

void CBaseListCtrl::BeginBand(const QPoint& point) {
    const CGridGeometry g = GetGeometry();
    m_bDragging = true;
    // The anchor and the current corner both start at the origin of the cell that was pressed.
    m_nAnchorX = m_nCurrentX = g.SnapX(point.x());
    m_nAnchorY = m_nCurrentY = g.SnapY(point.y());
    m_bLastMoveScrolled = false;
    // The one-pixel margin covers the outline's own pen.
    update(BandRect(m_nAnchorX, m_nAnchorY, m_nCurrentX, m_nCurrentY).adjusted(-1, -1, 1, 1));
}

void CBaseListCtrl::MoveBand(const QPoint& point) {
    int x = point.x();
    int y = point.y();
    bool scrolled = false;
    const int cellWidth = m_pSettings->GetCellWidth();
    const int cellHeight = m_pSettings->GetCellHeight();
    const int right = width() - 1;
    const int bottom = height() - 1;
    // Outside the grid each mouse message scrolls one column or line; the anchor moves with the cells.
    if (x < 0) {
        if (SetFirstColumn(m_nFirstColumn - 1))
            m_nAnchorX += cellWidth;
        x = 0;
        scrolled = true;
    }
    if (x > right) {
        if (SetFirstColumn(m_nFirstColumn + 1))
            m_nAnchorX -= cellWidth;
        x = right;
        scrolled = true;
    }
    if (y < 0) {
        // Adding one to the offset shows the line above; at the top SetRowOffset refuses a
        // positive offset.
        if (SetRowOffset(GetRowOffset() + 1))
            m_nAnchorY += cellHeight;
        y = 0;
        scrolled = true;
    }
    if (y > bottom) {
        if (SetRowOffset(GetRowOffset() - 1))
            m_nAnchorY -= cellHeight;
        y = bottom;
        scrolled = true;
    }
    const CGridGeometry g = GetGeometry();
    const int newX = g.SnapX(x);
    const int newY = g.SnapY(y);
    if (scrolled) {
        // After a scroll the whole cell area is repainted, and the next paint leaves the band out.
        InvalidateCells();
    } else if (newX == m_nCurrentX && newY == m_nCurrentY) {
        return;
    } else {
        // Only the two outlines change: the rows are not drawn again.
        QRect changed = BandRect(m_nAnchorX, m_nAnchorY, m_nCurrentX, m_nCurrentY)
                            .united(BandRect(m_nAnchorX, m_nAnchorY, newX, newY));
        update(changed.adjusted(-1, -1, 1, 1));
    }
    m_nCurrentX = newX;
    m_nCurrentY = newY;
    m_bLastMoveScrolled = scrolled;
}

void CBaseListCtrl::EndBand() {
    // The old outline's area is repainted before the drag ends, so the band disappears.
    update(BandRect(m_nAnchorX, m_nAnchorY, m_nCurrentX, m_nCurrentY).adjusted(-1, -1, 1, 1));
    m_bDragging = false;
    SelectArea(m_nAnchorX, m_nAnchorY, m_nCurrentX, m_nCurrentY, CBaseListElement::STATE_SELECTED);
    // -1 marks that no band is active.
    m_nAnchorX = m_nAnchorY = m_nCurrentX = m_nCurrentY = -1;
}

void CBaseListCtrl::ShowHoverText(const QPoint& point) {
    CListCtrlOwner* owner = GetNotifyOwner();
    if (!owner)
        return;
    std::string text;
    // The first shown row that has text at the point wins; with none, an empty text clears the
    // status line.
    for (auto& row : m_rows)
        if (row->m_bSavedVisible && row->GetTextAt(point.x(), point.y(), text))
            break;
    owner->SetStatusText(text.c_str());
}
