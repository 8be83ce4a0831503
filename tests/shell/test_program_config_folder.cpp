// Where the started program keeps config.dat when no test names the file: under $XDG_CONFIG_HOME,
// else under $HOME/.config, also when that folder's name is not UTF-8 (a byte 0xE4): the file is read
// from and written to that folder, and no folder of another name (U+FFFD in its place) is made.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/document/Settings.h"
#include "shell/ProteinApp.h"
#include "tests/app/file_helpers.h"

namespace {

// Sets an environment variable (or unsets it: nullopt) for the scope, then puts back what was there.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~CScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class ProgramConfigFolder : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName("ZentrioTests");
        QCoreApplication::setApplicationName("program_ConfigFolder");
        ASSERT_TRUE(m_dir.isValid());
        m_base = m_dir.path().toStdString();
    }
    // Qt's own removal cannot name what is not UTF-8.
    void TearDown() override { std::filesystem::remove_all(m_base); }

    QTemporaryDir m_dir;
    std::string m_base;
};

} // namespace

TEST_F(ProgramConfigFolder, ConfigDatLivesInAFolderWhoseNameIsNotUtf8) {
    const struct {
        const char* what;
        std::optional<std::string> xdgConfigHome, home;  // under the temporary folder; nullopt: unset
        std::string folder;                               // where config.dat belongs
    } cases[] = {
        {"XDG_CONFIG_HOME", "/cfg\xE4", "/h\xE4me", "/cfg\xE4/ZentrioTests/program_ConfigFolder"},
        {"HOME", std::nullopt, "/h\xE4me", "/h\xE4me/.config/ZentrioTests/program_ConfigFolder"},
        {"XDG_CONFIG_HOME empty", "", "/h\xE4me", "/h\xE4me/.config/ZentrioTests/program_ConfigFolder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_base);
        std::filesystem::create_directories(m_base);
        auto under = [this](const std::optional<std::string>& name) {
            return name && !name->empty() ? std::optional<std::string>(m_base + *name) : name;
        };
        CScopedEnv xdg("XDG_CONFIG_HOME", under(c.xdgConfigHome));
        CScopedEnv home("HOME", under(c.home));
        const std::string file = m_base + c.folder + "/config.dat";

        // A missing file: the defaults, written there at start-up.
        {
            CProteinApp app;
            ASSERT_TRUE(app.InitInstance({"protein"}));
            EXPECT_EQ(app.GetConfigPath(), file);
            EXPECT_EQ(app.m_nPort, 80);
        }
        CSettings written;
        std::string error;
        ASSERT_TRUE(written.ReadFile(file, &error)) << error;
        // The only folder made is the one named.
        EXPECT_EQ(FolderEntries(m_base), std::vector<std::string>{c.folder.substr(1, c.folder.find('/', 1) - 1)});

        // What is there is read.
        written.m_nPort = 8080;
        ASSERT_TRUE(written.WriteFile(file, &error)) << error;
        CProteinApp app;
        ASSERT_TRUE(app.InitInstance({"protein"}));
        EXPECT_EQ(app.m_nPort, 8080);
    }
}
