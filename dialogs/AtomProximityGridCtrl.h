// The matrix of the matrix diagram: one coloured cell per pair of nodes from a proximity colour
// generator, secondary-structure colour bars along the left and bottom edges, scroll bars when the
// nodes outnumber the pixels, and hover markers on a cell and its mirror. The picture lives in a
// back buffer: only a dirty control asks the generator for colours, a scroll only for the strip it
// uncovers, and hovering never redraws cells.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>

#include "dialogs/ProximityGridGeometry.h"

class CAtomProximityColorGeneratorBase;
class CColorManager;

class CAtomProximityGridCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int CONTROL_ID = 12345;
    static constexpr int LINE_STEP = 1;
    static constexpr int PAGE_STEP = 10;

    explicit CAtomProximityGridCtrl(QWidget* parent);

    // Not owned; both scroll positions go back to 0.
    void SetGenerator(CAtomProximityColorGeneratorBase* generator);
    CAtomProximityColorGeneratorBase* GetGenerator() const { return m_pGenerator; }
    // Redraws every cell (the generator's colours or modes changed).
    void Refresh();

    const CProximityGridGeometry& Geometry() const { return m_geometry; }
    int GetHorizontalPosition() const { return m_nHScroll; }
    int GetVerticalPosition() const { return m_nVScroll; }
    // The hovered pair (column i, row j), or -1, -1.
    int HoveredColumn() const { return m_nHoverColumn; }
    int HoveredRow() const { return m_nHoverRow; }
    // The pair under a point of the matrix (viewport coordinates); the same as a pointer move there.
    void HoverAt(int x, int y);
    // The picture as last drawn (back buffer with the markers), for checks.
    QImage Picture();

Q_SIGNALS:
    // The pair under the pointer changed; (-1, -1) when the pointer left the matrix.
    void cellHovered(int column, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UpdateLayout();
    void RenderAll();
    // Draws the cells of screen columns [c0, c1) and rows [r0, r1) into the back buffer.
    void RenderCells(int c0, int c1, int r0, int r1);
    void RenderBars();
    void OnScroll(bool horizontal, int position);
    QRect MarkerRect(int column, int row) const;
    void InvalidateMarkers(int column, int row);

    CAtomProximityColorGeneratorBase* m_pGenerator = nullptr;
    CProximityGridGeometry m_geometry;
    QImage m_buffer;
    bool m_bDirty = true;
    int m_nHScroll = 0;
    int m_nVScroll = 0;
    int m_nHoverColumn = -1;
    int m_nHoverRow = -1;
    bool m_bUpdatingBars = false;
};
