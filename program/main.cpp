// Entry of the windowed program: the Qt application, then the application object's start-up and
// the event loop. One argument, a PDB file name, is opened as File > Open does.
#include <QApplication>
#include <QSurfaceFormat>

#include "basekit/StartupSignals.h"
#include "shell/ProteinApp.h"

int main(int argc, char** argv) {
    SetStartupSignals();
    // The 3D view draws with the fixed-function pipeline: keep a compatibility context.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication qtApp(argc, argv);
    QCoreApplication::setOrganizationName("Quorvane");
    QCoreApplication::setApplicationName("Zentrio");

    CProteinApp app;
    if (!app.InitInstance(QCoreApplication::arguments()))
        return 1;
    return qtApp.exec();
}
