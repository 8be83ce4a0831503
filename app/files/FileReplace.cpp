// Whole-file replacement for the Qt side: the name's bytes and the contents in, the reason out.
#include "app/files/FileReplace.h"

#include <string>

#include "app/files/NativePath.h"
#include "basekit/FileReplacement.h"

bool ReplaceFileContents(const QByteArray& path, const QByteArray& bytes, QString* error, const SFileState* expected,
                         bool* changed) {
    CFileReplacement file;
    bool done = file.Begin(path.toStdString());
    if (done && expected)
        file.ExpectTarget(*expected);
    done = done && file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && file.Commit();
    if (changed)
        *changed = file.IsTargetChanged();
    // The reason may name a folder (where no copy of the old contents could be kept): by its bytes.
    if (!done && error)
        *error = DecodeNativePath(QByteArray::fromStdString(file.GetError()));
    return done;
}
