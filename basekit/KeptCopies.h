// The copies of old contents that saves in place left in the program's own folder for them (the
// spare folder of FileReplacement.h): a save that did not end (the program killed, the computer
// stopped) or whose old contents could not be put back. Each is named NAME.old-XXXXXX, complete and
// synced, with a record NAME.old-XXXXXX.source holding the full path of the file it was taken from.
#pragma once

#include <string>
#include <vector>

struct CKeptCopy {
    std::string path;    // the copy's full path
    std::string source;  // the full path of the file it holds the old contents of; empty: not known
    std::string name;    // that file's own name (from the copy's name)
};

// The complete copies in folder that no running save holds, in the order of their names. What an
// interrupted copy left there is removed: an unfinished copy, and a record without its copy (the
// file it names was not touched yet, or its copy was removed by the user).
std::vector<CKeptCopy> FindKeptCopies(const std::string& folder);
