/*
 * Splits a pipe's bytes into lines through one 4096-byte buffer. Fill waits in 20 ms poll slices
 * so that it sees the stop flag, then refills the buffer. ReadLine and Discard consume the bytes
 * from m_nStart to m_nEnd.
 */
#include "basekit/OutputLineReader.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {
// How often a waiting reader looks at the stop flag, in milliseconds.
const int kPollMs = 20;
}

COutputLineReader::COutputLineReader(int fd, const std::atomic<bool>* stop, std::size_t maxLength)
    : m_fd(fd), m_pStop(stop), m_nMaxLength(maxLength), m_buffer(4096) {}

long COutputLineReader::Fill() {
    // After the end, or a poll or read error, every later call reports the end at once, so
    // ReadLine gives END after a last unterminated line.
    if (m_bEnded) return 0;
    for (;;) {
        if (m_pStop && m_pStop->load()) return -1;
        pollfd p{m_fd, POLLIN, 0};
        int ready = poll(&p, 1, kPollMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        ssize_t n = read(m_fd, m_buffer.data(), m_buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A read of 0 bytes is the end of the output.
        if (n <= 0) break;
        m_nStart = 0;
        m_nEnd = static_cast<std::size_t>(n);
        return static_cast<long>(n);
    }
    m_bEnded = true;
    return 0;
}

COutputLineReader::Result COutputLineReader::ReadLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (m_nStart == m_nEnd) {
            long n = Fill();
            if (n < 0) return STOPPED;
            // Text read before the end still counts as a line: output "ab" without a line feed
            // gives LINE "ab", then END.
            if (n == 0) return any ? LINE : END;
        }
        any = true;
        while (m_nStart < m_nEnd) {
            char c = m_buffer[m_nStart++];
            if (c == '\n') return LINE;
            // Characters past maxLength are dropped up to the line feed, which still ends the
            // line.
            if (c != '\r' && line.size() < m_nMaxLength) line.push_back(c);
        }
    }
}

COutputLineReader::Result COutputLineReader::Discard() {
    // Drops whatever ReadLine left in the buffer.
    m_nStart = m_nEnd;
    for (;;) {
        long n = Fill();
        if (n < 0) return STOPPED;
        if (n == 0) return END;
        m_nStart = m_nEnd;
    }
}
