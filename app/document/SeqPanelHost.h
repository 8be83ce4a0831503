// What the sequence library's windows ask of the application that hosts them: the two change reports
// every panel makes, the storing of the viewer settings that config.dat keeps, and the boxes the
// windows open (messages, the colour chooser, the save-file chooser), which go through the
// application so that they reach its message sink and choosers (and a test's). The application
// implements it and hands it to the library's factories; the library knows nothing else of it.
#pragma once

#include <QMessageBox>
#include <QString>

#include "app/controls/WindowDefs.h"

class CISeqPanel;
class QWidget;

class CSeqPanelHost {
public:
    virtual ~CSeqPanelHost() = default;

    // A sequence window committed display-relevant changes (OK while changes were pending).
    virtual void OnDisplayPropertiesChanged() = 0;
    // A sequence window changed the selection, visibility or alignment; the sender is the window.
    virtual void OnSceneChanged(const void* sender) = 0;
    // The window's stored settings (its seven colours) changed: the host writes them to its settings
    // file, reading them back through the window's getters.
    virtual void OnSeqPanelSettingsChanged(CISeqPanel* panel) = 0;

    // A message box of a sequence window; returns the button chosen.
    virtual QMessageBox::StandardButton ShowPanelMessage(QWidget* parent, QMessageBox::Icon icon,
                                                         const QString& caption, const QString& text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton defaultButton) = 0;
    // True while the program is ending (File > Exit, the close box): the editor's question about its
    // unapplied edits then names the program's end rather than a replacement of the alignment.
    virtual bool IsProgramEnding() { return false; }
    // The colour chooser of the option windows: true with the chosen colour, false when cancelled.
    virtual bool ChoosePanelColor(COLORREF initial, COLORREF* chosen) = 0;
    // The save-file chooser of the editor's Save, opened in folder (the current folder when empty): the
    // chosen path (empty when cancelled) and the file type chosen among the filters (";;"-separated).
    virtual QString ChoosePanelSaveFile(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filters, QString* chosenFilter) = 0;
};
