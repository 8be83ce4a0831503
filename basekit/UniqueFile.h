// New files under names no other file has: a name made of a given start, six random letters and an
// optional end, taken together with the file (O_EXCL, or a link that refuses a name in use), so that
// no file already there is ever opened or replaced in its place.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "basekit/FileSystemCalls.h"

// Tries start + six random letters + end until take(name) succeeds (true) or fails for a reason other
// than the name being in use (errno EEXIST); start is a folder's path and the start of a name, cut (see
// CutName) so that the whole name fits in a folder entry. The name taken, or empty with errno set.
std::string TakeUniqueName(const std::string& start, const std::string& end,
                           const std::function<bool(const std::string&)>& take);

// Whether name is one that TakeUniqueName(start, end) may take: start (cut as it cuts it), six
// letters or digits, end.
bool IsUniqueName(const std::string& name, const std::string& start, const std::string& end);

// Creates start + six random letters + end, open with flags (O_CREAT | O_EXCL | O_CLOEXEC added) and
// mode; naming, where given, is called with each name before it is tried. The file's descriptor
// with its name in *name, or -1 with errno set when none can be made.
int CreateUniqueFile(CFileSystemCalls& calls, const std::string& start, int flags, mode_t mode, std::string* name,
                     const std::string& end = std::string(),
                     const std::function<void(const std::string&)>& naming = nullptr);

// As CreateUniqueFile, the file locked (flock, exclusive) before anything is written to it, for a
// file that the search for what interrupted saves left (KeptCopies.h) must not take for left while
// a save holds it.
int CreateLockedFile(CFileSystemCalls& calls, const std::string& start, int flags, mode_t mode, std::string* name,
                     const std::string& end = std::string(),
                     const std::function<void(const std::string&)>& naming = nullptr);

// Syncs the folder that holds path, so that a new name, a rename or a removal in it lasts: 0, or the
// errno where the folder could not be opened or synced (the change may then be lost to a power cut;
// nothing about the file itself changes). A folder whose file system offers no such sync is no
// failure (see SyncFully).
int SyncFolderOf(CFileSystemCalls& calls, const std::string& path);
// As SyncFolderOf, for the folder itself.
int SyncFolder(CFileSystemCalls& calls, const std::string& folder);

// The first bytes of a name, at most most of them: where the cut would fall inside a UTF-8 character,
// it falls before it, so that a name in UTF-8 stays one.
std::string CutName(const std::string& name, std::size_t most);

// The full path of a name, against the current folder where it is relative; empty where the
// current folder is not known (it was removed), as then no full path names the file.
std::string FullPath(const std::string& path);

// The full path of a name with its folder's links, "." and ".." resolved (realpath), so that it holds
// none of them; empty where the folder cannot be resolved (it is not there, or a relative name's
// current folder was removed).
std::string ResolvedPath(const std::string& path);

// The folder part of a path ("." for a bare name, "/" at the root) and its last name.
std::string FolderOf(const std::string& path);
std::string LastNameOf(const std::string& path);
