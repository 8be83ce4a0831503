// Lines of a local file read in large chunks.
#include "model/FileLineSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "basekit/FileState.h"

CFileLineSource::~CFileLineSource() { Close(); }

bool CFileLineSource::Open(const char* path, std::string* error) {
    Close();
    auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    if (!path || !*path) return fail("no file name");
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // A directory opens for reading here; the system's word for it is the one a read would give.
        return fail(S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_size = static_cast<long long>(info.st_size);
    m_opened = info;
    m_bOpened = true;
    if (!m_buffer) m_buffer.reset(new char[kChunk]);
    m_begin = m_end = 0;
    m_atEnd = m_bCrKnown = false;
    m_nReadError = 0;
    m_fingerprint.reset();
    m_bFingerprintRead = false;
    return true;
}

void CFileLineSource::TakeFingerprint() {
    if (m_fd >= 0 && m_end == 0 && !m_atEnd && m_size <= SFileState::FINGERPRINT_LIMIT)
        m_fingerprint = std::make_unique<CFingerprint>();
}

void CFileLineSource::FinishFingerprint() {
    if (m_fd < 0 || !m_fingerprint || m_nReadError != 0) return;
    // Past the bytes the lines took, which the fingerprint has already; the buffer's unread bytes
    // included. The source reads no line after this.
    while (!m_atEnd) {
        const ssize_t n = ::read(m_fd, m_buffer.get(), kRead);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;
        if (n == 0) m_atEnd = true;
        m_fingerprint->Add(m_buffer.get(), static_cast<size_t>(n));
    }
    m_begin = m_end = 0;
    m_bFingerprintRead = true;
}

bool CFileLineSource::GetFingerprint(uint64_t* fingerprint) const {
    if (!m_fingerprint || !m_bFingerprintRead || m_fingerprint->Length() != static_cast<uint64_t>(m_size))
        return false;
    *fingerprint = m_fingerprint->Value();
    return true;
}

void CFileLineSource::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_begin = m_end = 0;
}

void CFileLineSource::Fill() {
    m_bCrKnown = false;
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    while (!m_atEnd && m_end < kChunk) {
        const size_t room = kChunk - m_end;
        const ssize_t n = ::read(m_fd, m_buffer.get() + m_end, room < kRead ? room : kRead);
        if (n > 0) {
            if (m_fingerprint) m_fingerprint->Add(m_buffer.get() + m_end, static_cast<size_t>(n));
            m_end += static_cast<size_t>(n);
            return;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) m_nReadError = errno;
        m_atEnd = true;
    }
}

std::string CFileLineSource::GetReadError() const {
    return m_nReadError ? std::strerror(m_nReadError) : std::string();
}

int CFileLineSource::ReadLine(std::string& line) { return ReadLine(line, std::string::npos); }

int CFileLineSource::ReadLine(std::string& line, size_t limit) { return ReadLimited(line, limit, nullptr); }

int CFileLineSource::ReadLine(std::string& line, size_t limit, CLineScreen& screen) {
    return ReadLimited(line, limit, &screen);
}

int CFileLineSource::ReadLimited(std::string& line, size_t limit, CLineScreen* screen) {
    if (m_fd < 0) return 0;
    // Most lines lie whole in the buffer with their LF and no CR before it (the next CR, when one
    // was looked for, lies beyond the LF).
    if (m_bCrKnown && m_crAt >= m_begin) {
        const char* base = m_buffer.get() + m_begin;
        const void* lf = std::memchr(base, '\n', m_end - m_begin);
        if (lf) {
            const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - base);
            if (m_crAt > m_begin + at && at <= limit) {
                const char* stop = screen ? screen->FindStop(base, base + at) : base + at;
                const size_t length = static_cast<size_t>(stop - base);
                line.assign(base, stop == base + at ? at : length + 1);
                m_begin += length + 1;
                return stop == base + at ? 1 : 3;
            }
        }
    }
    return ReadLineInParts(line, limit, screen);
}

int CFileLineSource::ReadLineInParts(std::string& line, size_t limit, CLineScreen* screen) {
    line.clear();
    bool started = false, cut = false;
    size_t stopped = 0;  // once the screen stopped: the bytes from the part's start up to and with the stop
    // Keeps [p, p + n) of the line within the limit; what lies beyond it is dropped. At a byte the
    // screen stops at, keeps what lies before it (within the limit) and the byte, and sets stopped.
    auto keep = [&](const char* p, size_t n) {
        if (screen) {
            const char* stop = screen->FindStop(p, p + n);
            if (stop != p + n) {
                const size_t before = static_cast<size_t>(stop - p);
                line.append(p, std::min(before, limit - line.size()));
                line += *stop;
                stopped = before + 1;
                return;
            }
        }
        const size_t room = limit - line.size();
        if (n > room) {
            n = room;
            cut = true;
        }
        line.append(p, n);
    };
    size_t scan = 0;  // bytes after m_begin known to hold no line end
    for (;;) {
        const char* base = m_buffer.get() + m_begin;
        const size_t available = m_end - m_begin;
        const char* from = base + scan;
        const size_t n = available - scan;
        const void* lf = std::memchr(from, '\n', n);
        const size_t upTo = lf ? static_cast<size_t>(static_cast<const char*>(lf) - from) : n;
        // The next CR is looked for once and kept: a file without CRs is searched for them once a
        // chunk, not once a line.
        const size_t fromIndex = static_cast<size_t>(from - m_buffer.get());
        if (!m_bCrKnown || m_crAt < fromIndex) {
            const void* next = std::memchr(from, '\r', n);
            m_crAt = next ? static_cast<size_t>(static_cast<const char*>(next) - m_buffer.get()) : m_end;
            m_bCrKnown = true;
        }
        const char* cr = m_crAt < fromIndex + upTo ? m_buffer.get() + m_crAt : nullptr;
        if (cr || lf) {
            const size_t at = scan + static_cast<size_t>((cr ? cr : static_cast<const char*>(lf)) - from);
            if (cr && at + 1 == available && !m_atEnd) {
                // A CR at the end of what was read: an LF may follow in the next chunk.
                if (m_begin == 0 && m_end == kChunk) {
                    keep(base, at);
                    if (stopped) {
                        m_begin += stopped;
                        return 3;
                    }
                    m_begin += at;
                    started = true;
                }
                scan = m_end - m_begin - 1;
                Fill();
                continue;
            }
            keep(base, at);
            if (stopped) {
                m_begin += stopped;
                return 3;
            }
            m_begin += at + (cr && at + 1 < available && base[at + 1] == '\n' ? 2 : 1);
            return cut ? 2 : 1;
        }
        if (m_atEnd) {
            // A last line without a line end is a line too.
            if (available == 0 && !started) return 0;
            keep(base, available);
            if (stopped) {
                m_begin += stopped;
                return 3;
            }
            m_begin = m_end;
            return cut ? 2 : 1;
        }
        if (m_begin == 0 && m_end == kChunk) {
            // The line fills the buffer: its bytes so far go to the line (or are dropped past the limit).
            keep(base, available);
            if (stopped) {
                m_begin += stopped;
                return 3;
            }
            m_begin = m_end;
            started = true;
            scan = 0;
        } else {
            scan = available;
        }
        Fill();
    }
}
