// Another program's change to a file, in each of the ways programs write one: in place (the same
// inode), in place with the same size and the modification time put back (touch -r, rsync --inplace
// -t), a new file renamed over the name (sed -i, most editors, mv), the name removed, and a write
// through a shared memory mapping, which keeps the size and both times. Prepare before the look the
// change must show against, Make after it.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tests/app/file_helpers.h"

enum class EOtherChange { NONE, IN_PLACE, SAME_SIZE_TIME_PUT_BACK, RENAMED_OVER, REMOVED, MAPPED_WRITE };

inline const char* Name(EOtherChange change) {
    static const char* names[] = {"none", "in place", "same size, time put back", "renamed over", "removed",
                                  "mapped write"};
    return names[static_cast<int>(change)];
}

constexpr EOtherChange ALL_OTHER_CHANGES[] = {EOtherChange::NONE,         EOtherChange::IN_PLACE,
                                              EOtherChange::SAME_SIZE_TIME_PUT_BACK,
                                              EOtherChange::RENAMED_OVER, EOtherChange::REMOVED,
                                              EOtherChange::MAPPED_WRITE};

class COtherProgram {
public:
    // edit: the text the program makes of the file's text; the same length for the changes that keep
    // the size. By default a line added (in place, renamed over) or a letter's case turned.
    COtherProgram(const std::string& path, EOtherChange change,
                  std::function<std::string(std::string)> edit = nullptr)
        : m_path(path), m_change(change), m_edit(std::move(edit)) {
        if (!m_edit)
            m_edit = [change](std::string text) {
                if (change == EOtherChange::IN_PLACE || change == EOtherChange::RENAMED_OVER)
                    return text + "added by another program\n";
                text[1] ^= 0x20;
                return text;
            };
    }
    ~COtherProgram() {
        if (m_map != MAP_FAILED)
            ::munmap(m_map, m_size);
    }
    COtherProgram(const COtherProgram&) = delete;
    COtherProgram& operator=(const COtherProgram&) = delete;

    // A mapping's first write changes the times; its page is then writable, and later writes to it go
    // unseen in them.
    void Prepare() {
        if (m_change != EOtherChange::MAPPED_WRITE)
            return;
        const int fd = ::open(m_path.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        m_size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
        m_map = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        ASSERT_NE(m_map, MAP_FAILED);
        volatile char* bytes = static_cast<char*>(m_map);
        for (std::size_t at = 0; at < m_size; at += 4096)
            bytes[at] = bytes[at];
    }
    void Make() {
        struct stat before {};
        if (m_change != EOtherChange::NONE) {
            ASSERT_EQ(::stat(m_path.c_str(), &before), 0);
        }
        const std::string text = m_change == EOtherChange::NONE ? std::string() : ReadFile(m_path);
        switch (m_change) {
        case EOtherChange::NONE:
            break;
        case EOtherChange::IN_PLACE:
            WriteFile(m_path, m_edit(text));
            break;
        case EOtherChange::SAME_SIZE_TIME_PUT_BACK: {
            const std::string edited = m_edit(text);
            ASSERT_EQ(edited.size(), text.size());
            WriteFile(m_path, edited);
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, m_path.c_str(), times, 0), 0);
            break;
        }
        case EOtherChange::RENAMED_OVER: {
            const std::string other = m_path + ".new";
            WriteFile(other, m_edit(text));
            ASSERT_EQ(std::rename(other.c_str(), m_path.c_str()), 0);
            break;
        }
        case EOtherChange::REMOVED:
            ASSERT_EQ(::unlink(m_path.c_str()), 0);
            break;
        case EOtherChange::MAPPED_WRITE: {
            ASSERT_NE(m_map, MAP_FAILED) << "Prepare first";
            const std::string edited = m_edit(text);
            ASSERT_EQ(edited.size(), m_size);
            volatile char* bytes = static_cast<char*>(m_map);
            for (std::size_t at = 0; at < m_size; ++at)
                if (bytes[at] != edited[at])
                    bytes[at] = edited[at];
            struct stat after {};
            ASSERT_EQ(::stat(m_path.c_str(), &after), 0);
            // What makes this change one that the size and times cannot show.
            ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            ASSERT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
            break;
        }
        }
    }

private:
    std::string m_path;
    EOtherChange m_change;
    std::function<std::string(std::string)> m_edit;
    void* m_map = MAP_FAILED;
    std::size_t m_size = 0;
};
