// The boxes the sequence windows open, through their host when they have one (so that they reach
// the application's message sink and choosers), else on their own.
#pragma once

#include <QMessageBox>
#include <QString>

#include "app/controls/WindowDefs.h"

class CSeqPanelHost;
class QWidget;

QMessageBox::StandardButton PanelMessage(CSeqPanelHost* host, QWidget* parent, QMessageBox::Icon icon,
                                         const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// True with the chosen colour; false when cancelled.
bool PanelChooseColor(CSeqPanelHost* host, COLORREF initial, COLORREF* chosen);
// The chosen path, empty when cancelled; chosenFilter gets the file type chosen. The chooser opens in
// folder (the current folder when empty).
QString PanelChooseSaveFile(CSeqPanelHost* host, QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filters, QString* chosenFilter);
