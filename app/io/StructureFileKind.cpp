// Recognises compressed and mmCIF files by their first bytes.
#include "app/io/StructureFileKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

bool StartsWith(const char* line, const char* end, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    return static_cast<std::size_t>(end - line) >= n && std::memcmp(line, prefix, n) == 0;
}

} // namespace

EStructureFileKind GetStructureFileKind(const char* bytes, std::size_t size) {
    if (size >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F && static_cast<unsigned char>(bytes[1]) == 0x8B)
        return EStructureFileKind::GZIP;
    // mmCIF: the first line that is neither blank nor a comment opens a data block; atom records
    // come as _atom_site items, mostly in a loop_. No PDB record starts with these.
    const char* end = bytes + size;
    bool first = true;
    for (const char* line = bytes; line < end;) {
        const char* stop = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (!stop)
            stop = end;
        const char* text = line;
        while (text < stop && (*text == ' ' || *text == '\t' || *text == '\r'))
            ++text;
        if (text < stop && *text != '#') {
            if ((first && StartsWith(text, stop, "data_")) || StartsWith(text, stop, "loop_") ||
                StartsWith(text, stop, "_atom_site."))
                return EStructureFileKind::MMCIF;
            first = false;
        }
        line = stop + 1;
    }
    return EStructureFileKind::OTHER;
}

EStructureFileKind GetStructureFileKind(const std::string& path) {
    // Without blocking: the loader has already refused what is no regular file, but a path can change.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return EStructureFileKind::OTHER;
    struct stat info;
    char head[4096];
    ssize_t n = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::read(fd, head, sizeof head) : -1;
    ::close(fd);
    return n > 0 ? GetStructureFileKind(head, static_cast<std::size_t>(n)) : EStructureFileKind::OTHER;
}

std::string NoStructureMessage(const std::string& path) {
    switch (GetStructureFileKind(path)) {
    case EStructureFileKind::GZIP:
        return "The file is gzip-compressed: unpack it first (for example with gunzip), then open the "
               "unpacked file: " + path;
    case EStructureFileKind::MMCIF:
        return "The file is not in PDB format (it is an mmCIF file): " + path;
    case EStructureFileKind::OTHER:
        break;
    }
    return "No structure found in file: " + path;
}
