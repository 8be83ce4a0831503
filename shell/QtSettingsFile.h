// The program's Qt settings (the recent-file list, the archive location): the file QSettings() names,
// reached by the system's bytes also where the configuration folder's name is not UTF-8.
#pragma once

#include <QSettings>

#include <memory>

// $XDG_CONFIG_HOME (else $HOME/.config), then <organisation>/<application>.conf, beside the folder of
// config.dat (StartupPaths.h). Where that name is UTF-8 this is QSettings() as it always was: the
// same file, with Qt's fallbacks to the organisation's and the system's files. Where it is not, Qt
// would name the folder with U+FFFD in place of each stray byte and write into a new folder of that
// name; the file is then opened through a descriptor of its folder (/proc/self/fd/N/<application>.conf),
// which the system resolves to the folder itself. Without /proc, Qt's own name is used.
std::unique_ptr<QSettings> ProgramQtSettings();
