// A rubber band in a window of its own that shows only its outline: for a GL view drawn over its
// sibling widgets, where a child rubber band would lie under the picture.
#pragma once
#include <QRubberBand>

class COutlineRubberBand : public QRubberBand {
public:
    COutlineRubberBand();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // A window of its own is opaque (no compositing is assumed): its inside is cut away, so the
    // picture under it stays in sight. QRubberBand sets the style's mask (or none) on every resize
    // and move, so this follows each of them.
    void CutAwayInside();
};
