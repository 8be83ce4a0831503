// Builds the request bodies part by part.
#include "app/network/MultipartBody.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

const char* const CMultipartBody::DELIMITER = "-----------------------------7d21a41a10238";

namespace {
// The name as a one-line message shows it: CR and LF written as \r and \n.
std::string OneLine(const char* name) {
    std::string shown;
    for (const char* c = name; *c; ++c) {
        if (*c == '\r') shown += "\\r";
        else if (*c == '\n') shown += "\\n";
        else shown += *c;
    }
    return shown;
}
}  // namespace

std::string CMultipartBody::ContentTypeHeader() {
    // The boundary is the delimiter line without its two leading dashes.
    return std::string("Content-Type: multipart/form-data; boundary=") + (DELIMITER + 2) + "\r\n";
}

void CMultipartBody::OpenPart(const char* name) {
    m_strBody += DELIMITER;
    m_strBody += "\r\n";
    m_strBody += "Content-Disposition: form-data; ";
    m_strBody += "name=\"";
    m_strBody += name;
    m_strBody += "\"";
}

void CMultipartBody::Refuse(const std::string& text) {
    if (m_strRefusal.empty()) m_strRefusal = "The request was not sent: " + text;
}

bool CMultipartBody::Accept(const char* caption, const char* text) {
    if (!text || !std::strstr(text, DELIMITER)) return true;
    Refuse(std::string("the value of ") + caption + " contains the line \"" + DELIMITER +
           "\" that separates the fields of the request");
    return false;
}

void CMultipartBody::AddField(const char* name, const char* caption, const char* value) {
    if (!Accept(caption ? caption : name, value)) value = nullptr;
    OpenPart(name);
    m_strBody += "\r\n\r\n";
    if (value) m_strBody += value;
    m_strBody += "\r\n";
}

void CMultipartBody::AddFile(const char* name, const char* caption, const char* fileName, const char* content,
                             const char* readError) {
    if (!caption) caption = name;
    // The name stands in quotes on the part's header line; the form has no escape for a quote or a
    // line end that both the server and this body would agree on.
    if (fileName && std::strpbrk(fileName, "\"\r\n")) {
        Refuse("the name of the file " + OneLine(fileName) + " (" + caption +
               ") holds a double quote, a carriage return or a line feed, which the request cannot carry");
        fileName = nullptr;
    } else if (fileName && readError) {
        Refuse("the file " + OneLine(fileName) + " (" + caption + ") cannot be read: " + readError);
    }
    if (!Accept(caption, fileName)) fileName = nullptr;
    if (!Accept(caption, content)) content = nullptr;
    OpenPart(name);
    m_strBody += "; filename=\"";
    if (fileName) m_strBody += fileName;
    m_strBody += "\"\r\n";
    m_strBody += "Content-Type: application/octet-stream\r\n\r\n";
    if (content) m_strBody += content;  // up to its first zero byte
    m_strBody += "\r\n";
}

void CMultipartBody::AddOptionalFile(const char* name, const char* caption, const char* fileName,
                                     const char* content, const char* readError) {
    // The part is tried on its own first: the rules of what a body can carry stay in AddFile alone.
    CMultipartBody trial;
    trial.AddFile(name, caption, fileName, content, readError);
    if (trial.GetRefusal().empty())
        AddFile(name, caption, fileName, content, readError);
    else
        AddFile(name, caption, nullptr, nullptr, nullptr);
}

std::string CMultipartBody::Finish() {
    m_strBody += DELIMITER;
    m_strBody += "--\r\n";
    return std::move(m_strBody);
}

bool ReadWholeFile(const char* path, std::string* content, std::string* reason, long long limit) {
    auto fail = [reason](const std::string& text) {
        if (reason) *reason = text;
        return false;
    };
    if (!path || !content) return fail("no file given");
    struct stat info;
    if (stat(path, &info) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail("it is no regular file");
    if (info.st_size > limit) return fail("it is larger than " + std::to_string(limit) + " bytes");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    // Read to its end rather than to the size stat gave: a file may have changed since, and one that
    // tells no size (as those under /proc) still has its content. A failed read gives its reason.
    std::string text;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return fail(std::strerror(code));
        }
        if (n == 0) break;
        if (static_cast<long long>(text.size()) + n > limit) {
            ::close(fd);
            return fail("it is larger than " + std::to_string(limit) + " bytes");
        }
        text.append(buffer.data(), static_cast<size_t>(n));
    }
    ::close(fd);
    *content = std::move(text);
    return true;
}
