// Regular-file check and descriptor reading for every file the calculator reads.
#include "VzkInputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CVzkInputFile::CVzkInputFile() : std::istream(&m_buf)
{
    setstate(std::ios::failbit);
}

CVzkInputFile::CVzkInputFile(const std::string& path) : CVzkInputFile()
{
    Open(path);
}

CVzkInputFile::~CVzkInputFile()
{
    Close();
}

void CVzkInputFile::Close()
{
    if (m_buf.fd >= 0)
        ::close(m_buf.fd);
    m_buf.fd = -1;
    m_buf.Reset();
}

bool CVzkInputFile::Open(const std::string& path)
{
    Close();
    m_error.clear();
    setstate(std::ios::failbit);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = S_ISDIR(st.st_mode) ? "a directory, not a regular file" : "not a regular file";
        ::close(fd);
        return false;
    }
    // reads of a regular file never block; the flag is cleared only so that the descriptor is ordinary
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_buf.fd = fd;
    clear();
    return true;
}

CVzkInputFile::CFdBuf::int_type CVzkInputFile::CFdBuf::underflow()
{
    if (fd < 0)
        return traits_type::eof();
    ssize_t n;
    do
        n = ::read(fd, data, sizeof data);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return traits_type::eof();
    setg(data, data, data + n);
    return traits_type::to_int_type(data[0]);
}
