// A private directory for the files of one run of an outside program, made with a unique name
// (mkdtemp, mode 0700) under the per-user work directory and removed with everything in it when the
// run is over, so no run sees another's files and nothing is left behind.
#pragma once

#include <string>

class CRunDirectory {
public:
    CRunDirectory() = default;
    ~CRunDirectory() { Remove(); }
    CRunDirectory(const CRunDirectory&) = delete;
    CRunDirectory& operator=(const CRunDirectory&) = delete;

    // Makes a new directory "<prefix>XXXXXX" under base (an absolute directory); removes the one made
    // before. False, with the reason in GetError, when it cannot be made.
    bool Create(const std::string& base, const char* prefix);
    // Removes the directory and the files in it; nothing when there is none.
    void Remove();

    bool IsCreated() const { return !m_strPath.empty(); }
    const std::string& GetPath() const { return m_strPath; }
    // The absolute path of a file in the directory.
    std::string File(const char* name) const { return m_strPath + "/" + name; }
    const std::string& GetError() const { return m_strError; }

private:
    std::string m_strPath;
    std::string m_strError;
};
