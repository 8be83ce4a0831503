// Shows a task's message box on the user-interface thread.
#include "app/tasks/TaskMessageBox.h"

#include <QApplication>
#include <QThread>

#include "app/controls/MessageSink.h"

namespace {
void ShowBox(const QString& text, const QString& caption) {
    ShowMessage(QApplication::activeWindow(), QMessageBox::NoIcon, caption, text);
}
}  // namespace

void TaskMessageBox(const char* text, const char* caption) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QString message = QString::fromUtf8(text ? text : "");
    QString title = caption ? QString::fromUtf8(caption) : QApplication::applicationDisplayName();
    // A blocking queued call from this thread to itself would deadlock, so the box is shown
    // directly.
    if (QThread::currentThread() == app->thread()) {
        ShowBox(message, title);
        return;
    }
    // The blocking connection makes the worker wait until the box is closed, so message and title
    // stay alive and capturing them by reference holds.
    QMetaObject::invokeMethod(app, [&message, &title] { ShowBox(message, title); }, Qt::BlockingQueuedConnection);
}
