// New files under names no other file has: a name made of a given start and six random letters,
// created together with the file (O_EXCL), so that no file already there is ever opened in its place.
#pragma once

#include <sys/types.h>

#include <string>

#include "basekit/FileSystemCalls.h"

// Creates start + six random letters (start being a folder's path and the start of a name), open
// with flags (O_CREAT | O_EXCL | O_CLOEXEC added) and mode; the part of the name in start is cut so
// that the whole name fits in a folder entry. The file's descriptor with its name in *name, or -1
// with errno set when none can be made.
int CreateUniqueFile(CFileSystemCalls& calls, const std::string& start, int flags, mode_t mode, std::string* name);

// Syncs the folder that holds path, so that a new name or a rename in it lasts (a failure changes
// nothing about the file itself).
void SyncFolderOf(CFileSystemCalls& calls, const std::string& path);

// The folder part of a path ("." for a bare name, "/" at the root) and its last name.
std::string FolderOf(const std::string& path);
std::string LastNameOf(const std::string& path);
