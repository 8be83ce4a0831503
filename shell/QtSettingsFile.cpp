// Qt's settings file by the bytes of its folder's name: a descriptor of the folder names it in
// characters Qt keeps.
#include "shell/QtSettingsFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "shell/StartupPaths.h"

namespace {

bool IsUtf8(const std::string& bytes) {
    const QByteArray b = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(b).toUtf8() == b;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// "/proc/self/fd/N" naming the folder of these bytes (made when missing, as Qt makes it before its
// first write); empty where the system gives no such name. A folder's descriptor stays open for the
// run, also when the folder is made anew under the same name (a new descriptor is opened then): Qt
// keeps the settings files it read by name, and a number closed and given to another folder would
// bring that folder's file under an old name.
QString FolderByDescriptor(const std::string& folder) {
    static std::mutex lock;
    static std::map<std::string, int> descriptors;
    const std::lock_guard<std::mutex> guard(lock);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    struct stat named;
    if (::stat(folder.c_str(), &named) != 0 || !S_ISDIR(named.st_mode))
        return {};
    auto held = descriptors.find(folder);
    struct stat opened;
    if (held == descriptors.end() || ::fstat(held->second, &opened) != 0 || !SameFile(opened, named)) {
        const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return {};
        held = descriptors.insert_or_assign(folder, fd).first;
    }
    const QString name = QString("/proc/self/fd/%1").arg(held->second);
    struct stat through;
    if (::stat(QFile::encodeName(name).constData(), &through) != 0 || !SameFile(through, named))
        return {};
    return name;
}

} // namespace

std::unique_ptr<QSettings> ProgramQtSettings() {
    // The folder of config.dat with ".conf" is Qt's file: <organisation>/<application>.conf.
    const std::string file = UserFolder("XDG_CONFIG_HOME", ".config") + ".conf";
    if (IsUtf8(file))
        return std::make_unique<QSettings>();
    const std::size_t slash = file.rfind('/');
    const QString folder = slash == std::string::npos ? QString() : FolderByDescriptor(file.substr(0, slash));
    if (folder.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(folder + '/' + QString::fromUtf8(file.substr(slash + 1)), QSettings::NativeFormat);
}
