// Run directories made with mkdtemp and removed recursively.
#include "app/io/WorkFiles.h"

#include <cstdlib>
#include <filesystem>

// An empty root gives the same empty result as a failure, so callers test only one condition.
std::string CWorkFiles::CreateRunDirectory(const std::string& root, const char* prefix) {
    if (root.empty()) return std::string();
    std::string pattern = root;
    if (pattern.back() != '/') pattern += '/';
    pattern += prefix ? prefix : "run";
    pattern += "-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so root "/w" with a null prefix becomes
    // "/w/run-" plus six characters, returned with a trailing '/'.
    if (!mkdtemp(&pattern[0])) return std::string();
    return pattern + "/";
}

void CWorkFiles::RemoveDirectory(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code error;
    // Errors go into error and are dropped, so removal never throws.
    std::filesystem::remove_all(dir, error);
}

void CWorkFiles::Keep(const std::string& dir) {
    if (!dir.empty()) m_dirs.push_back(dir);
}

void CWorkFiles::RemoveAll() {
    for (const std::string& dir : m_dirs) RemoveDirectory(dir);
    // Clearing the list makes a second RemoveAll, such as the destructor's, remove nothing.
    m_dirs.clear();
}
