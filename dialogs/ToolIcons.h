// Small line icons of the dialogs' tool buttons, drawn in code (32 x 32, dark lines on a clear
// ground; the unavailable variants in grey).
#pragma once

#include <QIcon>

enum class CToolIcon {
    MarkSingle,   // one box
    MarkAdd,      // a box with a plus
    MarkToggle,   // a half-filled box
    CollapseAll,  // a minus in a box
    ExpandOne,    // a tree one level deep
    ExpandTwo,    // two levels
    ExpandThree,  // three levels
    MarkAll,      // a tick
    UnmarkAll,    // a cross
};

QIcon MakeToolIcon(CToolIcon kind, bool unavailable = false);
