// Builds the request bodies part by part.
#include "app/network/MultipartBody.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

const char* const CMultipartBody::DELIMITER = "-----------------------------7d21a41a10238";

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

bool CMultipartBody::Accept(const char* name, const char* text) {
    if (!text || !std::strstr(text, DELIMITER)) return true;
    if (m_strRefused.empty()) m_strRefused = name;
    return false;
}

void CMultipartBody::AddField(const char* name, const char* value) {
    if (!Accept(name, value)) value = nullptr;
    OpenPart(name);
    m_strBody += "\r\n\r\n";
    if (value) m_strBody += value;
    m_strBody += "\r\n";
}

void CMultipartBody::AddFile(const char* name, const char* fileName, const char* content) {
    if (!Accept(name, fileName)) fileName = nullptr;
    if (!Accept(name, content)) content = nullptr;
    OpenPart(name);
    m_strBody += "; filename=\"";
    if (fileName) m_strBody += fileName;
    m_strBody += "\"\r\n";
    m_strBody += "Content-Type: application/octet-stream\r\n\r\n";
    if (content) m_strBody += content;  // up to its first zero byte
    m_strBody += "\r\n";
}

std::string CMultipartBody::Finish() {
    m_strBody += DELIMITER;
    m_strBody += "--\r\n";
    return std::move(m_strBody);
}

std::string CMultipartBody::RefusedFieldText(const std::string& field) {
    return "The request was not sent: the value of " + field + " contains the line \"" + DELIMITER +
           "\" that separates the fields of the request";
}

bool ReadWholeFile(const char* path, std::string* content, long long limit) {
    if (!path || !content) return false;
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (static_cast<long long>(text.size()) < info.st_size) return false;
    *content = std::move(text);
    return true;
}
