// Line reading from a pipe: line ends, cut long lines, end of output and a stop request.
#include "basekit/OutputLineReader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

TEST(OutputLineReader, SplitsCutsAndEnds) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // With a cap of 3, "abcdef" yields "abc" and the rest of that line is dropped, not returned as
    // a next line; "\r\n" ends a line like "\n", and "last" still counts at end of output.
    const char text[] = "abcdef\r\n\nxy\r\nlast";
    ASSERT_EQ(write(fds[1], text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
    close(fds[1]);
    COutputLineReader reader(fds[0], nullptr, 3);
    std::string line;
    std::vector<std::string> lines;
    while (reader.ReadLine(line) == COutputLineReader::LINE) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"abc", "", "xy", "las"}));
    // Once every line is read, the next call reports END.
    EXPECT_EQ(reader.ReadLine(line), COutputLineReader::END);
    close(fds[0]);
}

TEST(OutputLineReader, StopEndsAWaitForOutputThatNeverComes) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // Stop is set before any write while the write end stays open, so a plain read would wait
    // forever.
    std::atomic<bool> stop{true};
    COutputLineReader reader(fds[0], &stop);
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), COutputLineReader::STOPPED);
    EXPECT_EQ(reader.Discard(), COutputLineReader::STOPPED);
    stop = false;
    ASSERT_EQ(write(fds[1], "a\nb\n", 4), 4);
    close(fds[1]);
    // With the flag cleared, Discard reads past both lines and reports END once the write end is
    // closed.
    EXPECT_EQ(reader.Discard(), COutputLineReader::END);
    close(fds[0]);
}
