// Reads a child program's output pipe line by line while the program runs, and gives up when a stop
// flag is set, so a reader never blocks past a stop request.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

class COutputLineReader {
public:
    // fd: the read end of the pipe (not owned, not closed). stop: polled between waits; may be null.
    // Lines longer than maxLength characters are cut there and the rest of the line is dropped.
    explicit COutputLineReader(int fd, const std::atomic<bool>* stop = nullptr,
                               std::size_t maxLength = 65536);

    enum Result { LINE = 1, END = 0, STOPPED = -1 };

    // Puts the next line, without CR and LF, into line. LINE: a line was read (a last line without a
    // line feed included); END: the output has ended or cannot be read; STOPPED: the stop flag is set.
    Result ReadLine(std::string& line);

    // Reads and drops everything up to the end of the output, or until the stop flag is set.
    Result Discard();

private:
    // Waits for data and reads one chunk; returns the byte count, 0 at the end, -1 when stopped.
    long Fill();

    int m_fd;
    const std::atomic<bool>* m_pStop;
    std::size_t m_nMaxLength;
    std::vector<char> m_buffer;
    std::size_t m_nStart = 0, m_nEnd = 0;
    bool m_bEnded = false;
};
