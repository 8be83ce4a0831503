// The paths the program starts from, kept as the system gives them (bytes): the command line's
// arguments, the program's own folder and the user's configuration and cache folders. Qt's own
// versions of these decode a name that is not UTF-8 with U+FFFD in place of the stray byte, and a
// file or folder named through such a string is another one; these go through NativePath.h instead.
#pragma once

#include <QStringList>

#include <string>

// The arguments main was given, each through DecodeNativePath (EncodeNativePath gives back its bytes).
QStringList CommandLineArguments(int argc, char** argv);
// The bytes of a file named on the command line, made absolute against the current folder.
std::string AbsoluteNativePath(const QString& path);
// The folder of the running program with a trailing '/'; empty when the system does not say.
std::string ProgramFolder();
// The program's folder of a kind in the user's home: $variable when it is set, else $HOME/underHome,
// then the organisation and application names (no trailing '/'). ("XDG_CONFIG_HOME", ".config")
// is where the configuration lives, ("XDG_CACHE_HOME", ".cache") the cache, as Qt places them.
std::string UserFolder(const char* variable, const char* underHome);
// Makes the folder named by these bytes (and its parents) when it is missing, private to the user
// (mode 0700); true when it is a folder afterwards.
bool MakePrivateFolder(const std::string& path);
