// Whole-file replacement for the Qt side: the name's bytes and the contents in, the reason out.
#include "app/files/FileReplace.h"

#include <string>

#include "basekit/FileReplacement.h"

bool ReplaceFileContents(const QByteArray& path, const QByteArray& bytes, QString* error) {
    CFileReplacement file;
    const bool done = file.Begin(path.toStdString()) &&
                      file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && file.Commit();
    if (!done && error)
        *error = QString::fromLocal8Bit(file.GetError().c_str());
    return done;
}
