// A started application for whole-program tests: its own config.dat and recent-file store, the
// broadcasts it sends recorded.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "shell/MainFrame.h"
#include "shell/ProteinApp.h"

// Gives each test a freshly started application with its own settings. SetUp clears the QSettings
// store and points config.dat into a temporary folder; Start must follow it, building the app,
// recording its broadcast names in m_broadcasts and running InitInstance.
class ProgramAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName("ZentrioTests");
        // Naming the application after the test suite gives each suite its own QSettings store, so
        // recent-file lists don't leak between suites.
        QCoreApplication::setApplicationName(QString::fromStdString(
            std::string("program_") + ::testing::UnitTest::GetInstance()->current_test_suite()->name()));
        QSettings().clear();  // no recent files of an earlier run
        ASSERT_TRUE(m_dir.isValid());
        m_config = m_dir.filePath("config.dat").toStdString();
    }
    CProteinApp& Start(const QStringList& args = {"protein"}) {
        // The new app is built before the old one is destroyed, so a test needing one program at a
        // time resets m_app first.
        m_app = std::make_unique<CProteinApp>();
        m_app->SetConfigPath(m_config);
        // The hook is set before InitInstance, so broadcasts of a command-line load are recorded
        // too.
        m_app->m_onBroadcast = [this](const char* name) { m_broadcasts.push_back(name); };
        EXPECT_TRUE(m_app->InitInstance(args));
        return *m_app;
    }
    QString Title() const { return m_app->GetMainFrame()->windowTitle(); }

    QTemporaryDir m_dir;
    std::string m_config;
    std::unique_ptr<CProteinApp> m_app;
    std::vector<std::string> m_broadcasts;
};
