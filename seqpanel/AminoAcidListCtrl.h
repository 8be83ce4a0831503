// The sequence viewer's grid: the shared grid with mouse handling (rubber-band selection, hover text,
// auto-scroll while dragging outside) and its own display settings record.
#pragma once

#include "seqpanel/BaseListCtrl.h"

class CAminoAcidListCtrl : public CBaseListCtrl {
    Q_OBJECT
public:
    explicit CAminoAcidListCtrl(QWidget* parent = nullptr);

    // The window told of selections and hover texts: the one set here, else the window two levels
    // up (the viewer holds the grid in a frame).
    CListCtrlOwner* GetNotifyOwner() override;
    void SetNotifyOwner(CListCtrlOwner* owner) { m_pNotifyOwner = owner; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CListCtrlOwner* m_pNotifyOwner = nullptr;
};
