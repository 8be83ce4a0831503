// Writes a whole file so that it appears complete or not at all, for every writer of the program
// (settings, scene images, PDB text). The bytes go to a temporary file beside the file the path names,
// are written out, checked and synced to the disk, and only then renamed over it; any failure (a full
// disk, a file-size limit, an unwritable folder) removes the temporary file and leaves the old file as
// it was. QSaveFile is not used: its write() only fills a buffer, a flush that fails at commit() went
// unnoticed, and it takes the name as a QString, which loses bytes that are not UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

// path: the name as the system keeps it (see NativePath.h). A symbolic link is followed to the file it
// names (also when that file does not exist yet), which is replaced and keeps its permission bits;
// the link stays. A path that names something other than a regular file (a FIFO, a device, a folder)
// is refused with "not a regular file". False with the reason in error (without the path: callers
// name the file in their message).
bool ReplaceFileContents(const QByteArray& path, const QByteArray& bytes, QString* error);
