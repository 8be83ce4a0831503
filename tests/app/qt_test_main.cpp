// Test entry of the application runtime tests: a QApplication on the offscreen platform unless a
// display is set, message boxes recorded instead of shown, and a private home for settings, caches
// and data, so that test programs running side by side never share a settings file (and never touch
// the user's own), then every test.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/app/recorded_messages.h"

std::vector<CMessage>& RecordedMessages() {
    static std::vector<CMessage> messages;
    return messages;
}

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    if (home.isValid()) {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
            const QString path = home.filePath(QString::fromLatin1(name));
            QDir().mkpath(path);
            setenv(name, path.toLocal8Bit().constData(), 1);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    SetMessageSink([](const CMessage& message) {
        RecordedMessages().push_back(message);
        return DefaultAnswer(message);
    });
    return RUN_ALL_TESTS();
}
