// Mouse handling of the viewer's grid.
#include "seqpanel/AminoAcidListCtrl.h"

#include <QMouseEvent>

// The grid starts with the rectangle selection style and mouse tracking; the pointer then shows
// hover text even with no button held down.
CAminoAcidListCtrl::CAminoAcidListCtrl(QWidget* parent) : CBaseListCtrl(parent) {
    m_pSettings->SetAreaSelectionStyle(CListElementProperties::STYLE_RECTANGLE);
    setMouseTracking(true);
}

CListCtrlOwner* CAminoAcidListCtrl::GetNotifyOwner() {
    if (m_pNotifyOwner)
        return m_pNotifyOwner;
    QWidget* frame = parentWidget();
    // If no owner was set, the grid uses its frame's parent. Null comes back when there is no
    // frame or when that parent is not a CListCtrlOwner, and then no one is told.
    return frame ? dynamic_cast<CListCtrlOwner*>(frame->parentWidget()) : nullptr;
}

void CAminoAcidListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        CBaseListCtrl::mousePressEvent(event);
        return;
    }
    // Only a left press starts a band; other buttons go to the shared grid's handling.
    BeginBand(event->position().toPoint());
}

void CAminoAcidListCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!IsDragging()) {
        ShowHoverText(event->position().toPoint());
        return;
    }
    MoveBand(event->position().toPoint());
}

void CAminoAcidListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !IsDragging()) {
        CBaseListCtrl::mouseReleaseEvent(event);
        return;
    }
    // The band's cells are selected first. Then the owner refreshes its buttons as unapplied,
    // which in the viewer turns OK and Apply on.
    EndBand();
    if (CListCtrlOwner* owner = GetNotifyOwner())
        owner->UpdateButtons(false);
}
