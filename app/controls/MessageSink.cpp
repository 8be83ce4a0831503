// Message boxes on screen, or into the sink a test has set.
#include "app/controls/MessageSink.h"

#include <utility>

namespace {
CMessageSink& Sink() {
    static CMessageSink sink;
    return sink;
}
} // namespace

CMessageSink SetMessageSink(CMessageSink sink) { return std::exchange(Sink(), std::move(sink)); }

QMessageBox::StandardButton DefaultAnswer(const CMessage& message) {
    if (message.defaultButton != QMessageBox::NoButton)
        return message.defaultButton;
    if (message.buttons & QMessageBox::Ok)
        return QMessageBox::Ok;
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (message.buttons & bit)
            return static_cast<QMessageBox::StandardButton>(bit);
    return QMessageBox::NoButton;
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
    CMessage message{icon, caption, text, buttons, defaultButton};
    if (Sink())
        return Sink()(message);
    QMessageBox box(icon, caption, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
