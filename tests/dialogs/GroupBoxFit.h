// Test support: the controls of a window drawn over a group box's title or frame. A control in a
// group box (its child, or a control of a window or page the box lies on, placed over the box) must
// lie inside the box's contents rectangle, which the style puts below the title and inside the frame
// for the font in use.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <string>
#include <vector>

#include "CaptionFit.h"

namespace captiontest {

inline std::string Describe(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

// A control's class and caption (or object name) for a failure line.
inline std::string ControlName(const QWidget* w) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(w))
        text = box->title();
    if (text.isEmpty())
        text = w->objectName();
    return std::string(w->metaObject()->className()) + " '" + text.toStdString() + "'";
}

// One line per control that reaches outside the contents of a group box it lies in, with both
// rectangles in the box's coordinates.
inline std::vector<std::string> ControlsOverBoxEdges(const QWidget* window) {
    std::vector<std::string> lines;
    for (const QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (box->window() != window || !box->isVisibleTo(window) || box->width() <= 0)
            continue;
        const QPoint origin = box->mapTo(window, QPoint(0, 0));
        const QRect outline(origin, box->size());
        const QRect inside = box->contentsRect();
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            if (w == box || w->isWindow() || w->window() != window || !w->isVisibleTo(window))
                continue;
            const QWidget* parent = w->parentWidget();
            // A child of the box, or a control beside the box on a widget it lies on, placed over it.
            const bool child = parent == box;
            const bool beside = !child && parent && parent->isAncestorOf(box) && !w->isAncestorOf(box);
            if (!child && !beside)
                continue;
            const QRect at(w->mapTo(window, QPoint(0, 0)) - origin, w->size());
            if (beside && !outline.intersects(at.translated(origin)))
                continue;
            if (!inside.contains(at))
                lines.push_back(ControlName(w) + " in group box '" + box->title().toStdString() + "': at " +
                                Describe(at) + ", the box's contents " + Describe(inside));
        }
    }
    return lines;
}

// One line per control over a group box's title or frame on any page of the window.
inline std::vector<std::string> OverBoxEdgesOnEveryPage(QWidget* window) {
    std::vector<std::string> lines;
    ForEveryPage(window, [&](const std::string& page) {
        for (const std::string& line : ControlsOverBoxEdges(window))
            lines.push_back(page + line);
    });
    return lines;
}

} // namespace captiontest
