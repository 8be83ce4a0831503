// The command line's arguments, the program's folder and the user's folders, from the bytes the
// system gives (/proc/self/exe, the environment, the current folder).
#include "shell/StartupPaths.h"

#include <QCoreApplication>
#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "app/files/NativePath.h"

QStringList CommandLineArguments(int argc, char** argv) {
    QStringList arguments;
    // Starts at 0, so the program's name as it was invoked is the first entry.
    for (int i = 0; i < argc; ++i)
        arguments << DecodeNativePath(QByteArray(argv[i]));
    return arguments;
}

std::string AbsoluteNativePath(const QString& path) {
    QString absolute = path;
    if (QDir::isRelativePath(path)) {
        std::vector<char> folder(4096);
        // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles (4096,
        // 8192, and so on) until the name fits.
        while (!::getcwd(folder.data(), folder.size()) && errno == ERANGE)
            folder.resize(folder.size() * 2);
        absolute = DecodeNativePath(QByteArray(folder.data())) + '/' + path;
    }
    // cleanPath drops "." and ".." segments and doubled slashes: with the current folder /home/u,
    // the path ../x.pdb gives /home/x.pdb.
    return EncodeNativePath(QDir::cleanPath(absolute)).toStdString();
}

std::string ProgramFolder() {
    std::vector<char> link(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", link.data(), link.size());
        if (n < 0)
            break;
        // readlink adds no terminating NUL and may cut the name to fit the buffer, so only a count
        // below the buffer's size proves the whole name was read.
        if (static_cast<size_t>(n) < link.size()) {
            const std::string program(link.data(), static_cast<size_t>(n));
            const size_t slash = program.rfind('/');
            // The trailing '/' is kept: /opt/app/bin/prog gives /opt/app/bin/.
            return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
        }
        link.resize(link.size() * 2);  // the name did not fit
    }
    // Without /proc, what Qt finds (its name may have lost stray bytes).
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? std::string() : EncodeNativePath(QDir(folder).absolutePath()).toStdString() + "/";
}

std::string UserFolder(const char* variable, const char* underHome) {
    QByteArray base = qgetenv(variable);
    // qgetenv gives an empty array for an unset variable as well, so an unset or an empty variable
    // both fall back to $HOME.
    if (base.isEmpty())
        base = qgetenv("HOME") + '/' + underHome;
    QString path = DecodeNativePath(base);
    for (const QString& name : {QCoreApplication::organizationName(), QCoreApplication::applicationName()})
        if (!name.isEmpty())
            path += '/' + name;
    return EncodeNativePath(path).toStdString();
}

bool MakePrivateFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (!std::filesystem::is_directory(path, error))
        return false;
    ::chmod(path.c_str(), 0700);
    return true;
}
