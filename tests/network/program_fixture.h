// The whole program against the local server stand-in, as the network program tests drive it: the
// archive and server addresses point at the stand-in, request dialogs are opened, filled by the test
// and closed by their buttons (no modal loop), and message boxes are recorded.
#pragma once

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "app/forms/LoadFromPDBDialog.h"
#include "app/controls/NotifyEdit.h"
#include "shell/ProteinApp.h"
#include "peers.h"
#include "tests/app/recorded_messages.h"

class CNetworkProgramTest : public ::testing::Test {
protected:
    // Starts the program under the settings name given (beforeStart sets what must be in place
    // before the program starts); the work directory is the caller's to set.
    void StartProgram(const char* name, const std::function<void()>& beforeStart = {}) {
        QCoreApplication::setOrganizationName("ZentrioTests");
        QCoreApplication::setApplicationName(name);
        QSettings().clear();
        ASSERT_TRUE(m_server.IsRunning());
        m_app.SetConfigPath(m_dir.filePath("config.dat").toStdString());
        m_app.m_strArchiveLocation = m_server.HttpBase() + "/pdb/";
        if (beforeStart)
            beforeStart();
        ASSERT_TRUE(m_app.InitInstance({"protein"}));
        m_app.m_szServer = "127.0.0.1";
        m_app.m_nPort = m_server.Port();
        m_app.m_runDialog = [this](CBaseDialog* dialog) {
            dialog->OnInitDialog();
            dialog->show();
            m_fill(dialog);
            dialog->hide();
            return dialog->result();
        };
        RecordedMessages().clear();
    }

    // Runs a command whose dialog the given function fills and closes.
    template <class Dialog>
    void Run(int command, std::function<void(Dialog*)> fill) {
        m_fill = [fill](CBaseDialog* dialog) {
            auto* typed = dynamic_cast<Dialog*>(dialog);
            ASSERT_NE(typed, nullptr);
            fill(typed);
        };
        m_app.OnCommand(command);
    }
    void LoadFromPDB(const char* id, bool add) {
        Run<CLoadFromPDBDialog>(ZentrioCommands::ID_FILE_LOAD_FROM_PDB, [id, add](CLoadFromPDBDialog* d) {
            d->GetEdit()->setText(id);
            d->GetCheck()->setChecked(add);
            d->GetOKButton()->click();
        });
    }

    QTemporaryDir m_record;  // the stand-in's record of the bodies it received, and its stall marker
    CPeerProcess m_server{"http_standin.py", {"--record", m_record.path().toStdString()}};
    QTemporaryDir m_dir;
    CProteinApp m_app;
    std::function<void(CBaseDialog*)> m_fill;
};
