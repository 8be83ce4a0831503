// Test entry of the application runtime tests: a QApplication on the offscreen platform unless a
// display is set, message boxes recorded instead of shown, then every test.
#include <QApplication>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/app/recorded_messages.h"

std::vector<CMessage>& RecordedMessages() {
    static std::vector<CMessage> messages;
    return messages;
}

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    SetMessageSink([](const CMessage& message) {
        RecordedMessages().push_back(message);
        return DefaultAnswer(message);
    });
    return RUN_ALL_TESTS();
}
