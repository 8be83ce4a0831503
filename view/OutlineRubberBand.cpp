// The outline rubber band: a top-level QRubberBand masked to a frame a few pixels wide.
#include "view/OutlineRubberBand.h"

#include <QRegion>

namespace {
// Width of the outline kept, in logical pixels: the style's edge and a line of its fill.
constexpr int kOutlineWidth = 2;
} // namespace

COutlineRubberBand::COutlineRubberBand() : QRubberBand(QRubberBand::Rectangle, nullptr) {}

void COutlineRubberBand::resizeEvent(QResizeEvent* event) {
    QRubberBand::resizeEvent(event);
    CutAwayInside();
}

void COutlineRubberBand::moveEvent(QMoveEvent* event) {
    QRubberBand::moveEvent(event);
    CutAwayInside();
}

void COutlineRubberBand::CutAwayInside() {
    const QRect whole = rect();
    setMask(QRegion(whole) - QRegion(whole.adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth)));
}
