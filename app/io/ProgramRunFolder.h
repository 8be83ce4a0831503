// The folder of one running program in the work folder that every run of the program shares, held
// by a lock on a file in it for as long as the program runs, and the start's removal of the folders
// that programs no longer running left (killed, crashed or ended by the session's end).
#pragma once

#include <string>

class CProgramRunFolder {
public:
    // The file in a run folder whose lock its program holds.
    static constexpr const char* LOCK_NAME = "lock";

    CProgramRunFolder() = default;
    ~CProgramRunFolder() { Remove(); }
    CProgramRunFolder(const CProgramRunFolder&) = delete;
    CProgramRunFolder& operator=(const CProgramRunFolder&) = delete;

    // Makes the folder "run-<host>-XXXXXX" (mode 0700) in work, an absolute folder, and locks it;
    // removes the one made before. False, with the reason in GetError, when it cannot be made. Where
    // the file system takes no lock (ENOLCK, EOPNOTSUPP) the folder is made without its lock file:
    // no start removes it then, also not after a kill.
    bool Make(const std::string& work);
    // Removes the folder with everything in it. What cannot be removed stays with the lock file, so
    // that a later start removes it.
    void Remove();

    // The folder's path with a trailing '/'; empty when there is none.
    const std::string& GetPath() const { return m_strPath; }
    bool IsLocked() const { return m_nLock >= 0; }
    const std::string& GetError() const { return m_strError; }

    // Removes from work the run folders of this machine whose lock file no running program holds;
    // the number removed. Anything else stays: the kept copies, records and other files the folder
    // holds, a run folder whose lock is held, one without a lock file (being made, or made where the
    // file system takes no lock), one whose lock cannot be tested, and those of other machines (a
    // home shared over the network, where a lock may not reach the other machine).
    static int RemoveLeftFolders(const std::string& work);

    // The name's start of this machine's run folders: "run-<host>-", the host name with any byte
    // other than a letter, digit, '.', '_' or '-' as '_'.
    static std::string NamePrefix();

private:
    std::string m_strPath;
    std::string m_strError;
    int m_nLock = -1;  // the open lock file, locked; -1: none
};
