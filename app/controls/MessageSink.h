// Where the program's message boxes go. By default they are shown on screen as modal boxes; a test
// sets a sink that records them and answers at once, so no test ever waits on a box nobody closes.
// Every message box of the program goes through ShowMessage (task boxes too, on the GUI thread).
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

struct CMessage {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers a message with the button chosen.
using CMessageSink = std::function<QMessageBox::StandardButton(const CMessage&)>;

// Replaces the sink; an empty function puts the screen back. Returns the previous sink.
CMessageSink SetMessageSink(CMessageSink sink);

// Shows (or hands to the sink) a message and returns the button chosen. GUI thread only.
QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// The answer a sink gives when it does not care: the default button, else Ok, else the first button.
QMessageBox::StandardButton DefaultAnswer(const CMessage& message);

// The box ShowMessage puts on the screen for a message, not shown yet. A box wraps its text at
// blanks only, and cuts a longer run without one (a long file name) at its right edge: such a run
// may break anywhere, between any two characters, in this box. Text selected in the box and copied
// is the message's own, as the sink gets it.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, const CMessage& message);
