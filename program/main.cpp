// Entry of the windowed program: the Qt application, then the application object's start-up and
// the event loop. One argument, a PDB file name, is opened as File > Open does.
#include <QApplication>

#include "basekit/StartupSignals.h"
#include "shell/ProteinApp.h"
#include "shell/QtStartup.h"
#include "shell/StartupPaths.h"

int main(int argc, char** argv) {
    SetStartupSignals();
    ConfigureQtStartup();

    QApplication qtApp(argc, argv);
    QCoreApplication::setOrganizationName("Quorvane");
    QCoreApplication::setApplicationName("Zentrio");

    // argv as QApplication left it (its own options taken out), by the bytes of each argument:
    // QCoreApplication::arguments() would lose a file name's bytes that are not UTF-8.
    CProteinApp app;
    if (!app.InitInstance(CommandLineArguments(argc, argv)))
        return 1;
    return qtApp.exec();
}
