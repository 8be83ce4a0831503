// One HTTP exchange through libcurl, and line reading of its body.
#include "app/network/HttpFile.h"

#include <curl/curl.h>

#include "app/network/CurlTransfer.h"

namespace {
std::atomic<std::int64_t> s_sizeLimit{CurlTransfer::SIZE_LIMIT};

// The body being received and the most it may grow to.
struct CReplyBody {
    std::string text;
    std::int64_t limit = 0;
    bool tooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<CReplyBody*>(target);
    const size_t bytes = size * count;
    // A server that never stops sending ends here instead of filling the memory; returning less
    // than was given ends the transfer with a write error.
    if (static_cast<std::int64_t>(body->text.size() + bytes) > body->limit) {
        body->tooLarge = true;
        return 0;
    }
    // No exception may cross libcurl's C frames: a body that does not fit in memory ends the
    // transfer with a write error instead.
    try {
        body->text.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

// Splits "A: b\r\nC: d" into curl's header list.
curl_slist* HeaderList(const std::string& headers) {
    curl_slist* list = nullptr;
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find('\n', start);
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (!line.empty()) list = curl_slist_append(list, line.c_str());
        start = end + 1;
    }
    return list;
}
}  // namespace

void CHttpFile::SetSizeLimit(std::int64_t bytes) { s_sizeLimit.store(bytes < 1 ? 1 : bytes); }

std::int64_t CHttpFile::GetSizeLimit() { return s_sizeLimit.load(); }

bool CHttpFile::Send(const std::string& url, const char* verb, const std::string& headers, const std::string& body,
                     const std::atomic<bool>* stop) {
    Close();
    m_nStatus = 0;
    m_strError.clear();
    CurlTransfer::InitGlobal();
    CURL* curl = curl_easy_init();
    if (!curl) {
        m_strError = "Cannot start an HTTP request";
        return false;
    }
    CReplyBody received;
    received.limit = GetSizeLimit();
    char errorText[CURL_ERROR_SIZE] = "";
    curl_slist* headerList = HeaderList(headers);
    // The body goes at once: no "Expect: 100-continue" round trip before a large upload.
    headerList = curl_slist_append(headerList, "Expect:");
    std::string method = verb ? verb : "GET";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The server's name comes from the settings: only plain and secure HTTP are spoken, no redirect.
    CurlTransfer::SetCommonOptions(curl, "http,https", errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    if (method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    CURLcode code = CurlTransfer::Perform(curl, stop);
    long status = 0;
    if (code == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A server that took the connection and sent nothing is named so, not by curl's "too slow".
    const std::string silence = CurlTransfer::AcceptedButSilent(curl, code) ? CurlTransfer::SilenceText(curl) : "";
    curl_easy_cleanup(curl);
    curl_slist_free_all(headerList);
    if (received.tooLarge) {
        m_strError = "The server's reply is larger than " + std::to_string(received.limit) + " bytes";
        return false;
    }
    if (code != CURLE_OK) {
        m_strError = !silence.empty() ? silence : errorText[0] ? errorText : curl_easy_strerror(code);
        return false;
    }
    SetResponse(static_cast<int>(status), std::move(received.text));
    return true;
}

void CHttpFile::SetResponse(int status, std::string body) {
    m_nStatus = status;
    m_strBody = std::move(body);
    m_nPosition = 0;
    m_bOpen = true;
}

bool CHttpFile::ReadString(std::string& line) {
    if (!m_bOpen || m_nPosition >= m_strBody.size()) return false;
    size_t end = m_strBody.find('\n', m_nPosition);
    if (end == std::string::npos) end = m_strBody.size();
    line.assign(m_strBody, m_nPosition, end - m_nPosition);
    m_nPosition = end + 1;
    return true;
}

void CHttpFile::Close() {
    m_strBody.clear();
    m_strBody.shrink_to_fit();
    m_nPosition = 0;
    m_bOpen = false;
}
