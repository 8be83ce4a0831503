// The copies of old contents that saves in place left (see OldContents.h), found through the
// program's own folder for them (the spare folder of FileReplacement.h): a save that did not end
// (the program killed, the computer stopped) or whose old contents could not be put back. A copy
// NAME.old-XXXXXX, complete and synced, lies in that folder with its record NAME.old-XXXXXX.source
// holding the full path of the file it was taken from, or beside that file, told of by a record
// NAME.old-XXXXXX.beside in that folder holding the file's full path, the copy's and the copy's
// identity (see OldContents.h).
#pragma once

#include <string>
#include <vector>

#include "basekit/FileSystemCalls.h"

struct CKeptCopy {
    std::string path;    // the copy's full path
    std::string source;  // the full path of the file it holds the old contents of; empty: not known
    std::string name;    // that file's own name (from the copy's name)
};

// The complete copies that folder holds or tells of and that no running save holds, in the order of
// the names in folder; a copy beside its file only where the file under the copy's name is the one
// its record identifies (a record of an earlier program, without the copy's identity, by the name
// alone), a record that names another file there going. What an interrupted copy left there is
// removed: an unfinished copy, and a record without its copy (the file it names was not touched
// yet, or its copy was removed by the user). A file that a save left unfinished beside the file it
// saved (the rename's temporary file, an unfinished copy's name: see UnfinishedFile.h) is removed
// with its record where its name still holds the file the save made, known by its device and inode
// and by its birth time or generation (a file made since may have been given its inode); a record
// that does not identify such a file so goes alone. A record of a copy or file whose folder cannot
// be reached now (a disk not mounted) stays, untold, and so does one that cannot be read now or
// whose file cannot be looked at (an input/output error): a later start looks again. Through calls
// the entries are opened, read, locked, examined and removed.
std::vector<CKeptCopy> FindKeptCopies(const std::string& folder, CFileSystemCalls& calls = CFileSystemCalls::System());
