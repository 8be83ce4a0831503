// Placing and laying out the option dialogs: centred on the application's main window when shown,
// a copy of a window cascaded from it, and OK and Cancel in a centred row at the bottom.
#pragma once

class CBaseDialog;
class QBoxLayout;
class QWidget;

// Centres the dialog on the window (its parent as a rule); on the screen when there is none.
void CenterOnWindow(QWidget* dialog, const QWidget* window);

// Places a new top-level window one title bar right of and below another, as new windows cascade;
// along an axis where that would leave the screen's available area it starts again at the area's edge.
void CascadeFrom(QWidget* window, const QWidget* original);

// Appends a centred row with "OK" (the default button, object name "ok") and "Cancel" ("cancel"),
// wired to the dialog's OnOK and OnCancel.
void AddOkCancelRow(CBaseDialog* dialog, QBoxLayout* layout);
