// The toolbar's icons: small line drawings of our own (SVG in the program's resources, icons/),
// rendered for the toolbar's sizes.
#pragma once

#include <QIcon>

// The icon of a toolbar command; a null icon for a command without one.
QIcon GetToolbarIcon(int commandId);
