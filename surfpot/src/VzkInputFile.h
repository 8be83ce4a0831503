// Input files of the calculator: opened only when they are regular files, so that a FIFO, a device or a
// directory named as input is refused at once instead of blocking the run.
#pragma once

#include <istream>
#include <streambuf>
#include <string>

// A read-only stream over a file descriptor. The file is opened without blocking (a FIFO without a
// writer would otherwise block in open itself) and kept only when it is a regular file.
class CVzkInputFile : public std::istream {
public:
    CVzkInputFile();
    explicit CVzkInputFile(const std::string& path);
    ~CVzkInputFile() override;
    CVzkInputFile(const CVzkInputFile&) = delete;
    CVzkInputFile& operator=(const CVzkInputFile&) = delete;

    // Opens `path`; false with Error() set when it cannot be opened or is not a regular file.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_buf.fd >= 0; }
    // Why the last Open failed, for the diagnostic ("No such file or directory", "not a regular file").
    const std::string& Error() const { return m_error; }

private:
    struct CFdBuf : std::streambuf {
        int fd = -1;
        char data[65536];
        int_type underflow() override;
        void Reset() { setg(nullptr, nullptr, nullptr); }
    };
    void Close();

    CFdBuf m_buf;
    std::string m_error;
};
