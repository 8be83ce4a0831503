// Writes a whole file so that it appears complete or not at all, for the Qt side's writers (settings,
// scene images, PDB text), over the program's one whole-file replacement (basekit/FileReplacement.h).
// QSaveFile is not used: its write() only fills a buffer, a flush that fails at commit() went
// unnoticed, and it takes the name as a QString, which loses bytes that are not UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

struct SFileState;

// path: the name as the system keeps it (see NativePath.h). A symbolic link is followed to the file it
// names, which is replaced and keeps its permission bits; the link stays. A FIFO or a device is
// refused with "not a regular file", a folder with "is a directory". Owner and group stay where the
// system allows; a file with several names, or one in a folder that refuses a new file, is written in
// place (see basekit/FileReplacement.h). False with the reason in error (without the path: callers
// name the file in their message; a folder the reason names comes as DecodeNativePath gives it). With
// expected, the file is replaced only while it is still in that state (see basekit/AskedReplacement.h);
// where it is not, false with changed (when given) set.
bool ReplaceFileContents(const QByteArray& path, const QByteArray& bytes, QString* error,
                         const SFileState* expected = nullptr, bool* changed = nullptr);

// The question asked before a save replaces an existing file of which it has nothing more to say.
inline QString ReplaceExistingFileQuestion(const QString& path) {
    return QString("%1 already exists.\nDo you want to replace it?").arg(path);
}
