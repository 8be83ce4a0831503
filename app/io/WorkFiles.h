// Fresh per-run directories in the private work directory for downloads and results of outside
// programs, and their removal once the scene no longer needs them. A run never sees a file of an
// earlier run, so a stale file can never be loaded as a new result.
#pragma once

#include <string>
#include <vector>

class CWorkFiles {
public:
    CWorkFiles() = default;
    CWorkFiles(const CWorkFiles&) = delete;
    CWorkFiles& operator=(const CWorkFiles&) = delete;
    ~CWorkFiles() { RemoveAll(); }

    // A new, empty directory (mode 0700) below root whose name starts with prefix, ending with '/';
    // empty when it cannot be made. Not yet kept: see Keep.
    static std::string CreateRunDirectory(const std::string& root, const char* prefix);
    // Removes a directory made by CreateRunDirectory with everything in it.
    static void RemoveDirectory(const std::string& dir);

    // Keeps a run directory until RemoveAll (its files back molecules of the scene).
    void Keep(const std::string& dir);
    void RemoveAll();
    const std::vector<std::string>& GetKept() const { return m_dirs; }

private:
    std::vector<std::string> m_dirs;
};
