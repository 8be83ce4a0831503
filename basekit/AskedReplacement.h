// A save over a file that is there asks first, and what the question said must still be true when the
// file is replaced: the file is looked at before the question is worked out, and the write goes ahead
// only while the file is still in that state (CFileReplacement::ExpectTarget). Where another program
// changed, replaced, made or removed it in between, the question is worked out and asked again from the
// file as it is then. Every save of the program that asks about an existing file goes through it.
#pragma once

#include <functional>
#include <string>

#include "basekit/FileState.h"

struct SAskedReplacement {
    // Asks about the file now at the path, with No as the default: true for Yes. Called only where a
    // file is there, each time anew, so that the question tells the file as it is then.
    std::function<bool()> ask;
    // Writes the file, which must still be in the state expected: true once saved; false with changed
    // set where it no longer was (nothing was written), false alone for any other failure, which
    // write tells the user of itself.
    std::function<bool(const SFileState& expected, bool* changed)> write;
    // Where the user was asked about the name already (a file chooser's or a print dialog's own
    // question): the file as it was looked at when the answer came back, which the first write
    // expects without asking again.
    const SFileState* answered = nullptr;
};

// Saves to path as save says: true once saved, false where the user said No or the write failed.
bool ReplaceAfterAsking(const std::string& path, const SAskedReplacement& save);
