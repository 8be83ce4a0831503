// Per-run directories: unique creation and removal with their contents.
#include "app/io/RunDirectory.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

bool CRunDirectory::Create(const std::string& base, const char* prefix) {
    Remove();
    m_strError.clear();
    if (base.empty() || base[0] != '/') {
        m_strError = "no work directory";
        return false;
    }
    std::string pattern = base;
    // With base "/tmp/w" and no prefix the pattern becomes "/tmp/w/runXXXXXX".
    if (pattern.back() != '/')
        pattern += '/';
    pattern += prefix ? prefix : "run";
    pattern += "XXXXXX";
    // mkdtemp rewrites the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        m_strError = std::string("cannot create a directory in ") + base + ": " + std::strerror(errno);
        return false;
    }
    m_strPath = name.data();
    return true;
}

void CRunDirectory::Remove() {
    if (m_strPath.empty())
        return;
    // The directory holds only the plain files of one run; it is never followed into anything else.
    if (DIR* dir = opendir(m_strPath.c_str())) {
        // Names are gathered first and unlinked only after closedir, so the directory is not
        // changed while it is being read.
        std::vector<std::string> names;
        while (dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
        for (const std::string& n : names)
            unlink((m_strPath + "/" + n).c_str());
    }
    // A failing rmdir is ignored. The path is cleared regardless, so a second Remove does nothing.
    rmdir(m_strPath.c_str());
    m_strPath.clear();
}
