// The program's Qt settings that must be in place before its application object.
#include "shell/QtStartup.h"

#include <QCoreApplication>
#include <QSurfaceFormat>

void ConfigureQtStartup() {
    // The 3D view draws with the fixed-function pipeline: keep a compatibility context.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    QSurfaceFormat::setDefaultFormat(format);
    // The view has no shaders to keep, and Qt would place its shader cache in a folder named through
    // its own decoding of $XDG_CACHE_HOME: beside a cache folder whose name is not UTF-8, that is a
    // second folder, named with U+FFFD, made at every start.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
}
