// Downloads and FTP listings with libcurl.
#include "app/FileTransfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>

#include "app/CurlTransfer.h"

namespace {
// Download accepts these schemes, while ListNames passes only "ftp".
const char* const PROTOCOLS = "http,https,ftp";

// CurlTransfer::InitGlobal runs before each curl_easy_init; a null curl makes Download and
// ListNames return Refuse(). The destructor cleans up the handle on every return path.
struct CurlHandle {
    CurlHandle() {
        CurlTransfer::InitGlobal();
        curl = curl_easy_init();
    }
    CURL* curl = nullptr;
    ~CurlHandle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

// Shared by Download and WriteToFile through CURLOPT_WRITEDATA. received counts the bytes written,
// a limit of zero or less means no limit, and the two flags tell Download why writing stopped.
struct CDownloadSink {
    std::FILE* file = nullptr;
    std::int64_t received = 0;
    std::int64_t limit = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<CDownloadSink*>(target);
    size_t bytes = size * count;
    // A chunk that would pass the limit is refused whole: with limit 100 and received 90, a
    // 20-byte chunk gives 110 > 100, so none of it is written. Returning 0 makes libcurl end the
    // transfer with a write error.
    if (sink->limit > 0 && sink->received + static_cast<std::int64_t>(bytes) > sink->limit) {
        sink->tooLarge = true;
        return 0;
    }
    if (std::fwrite(data, 1, bytes, sink->file) != bytes) {
        sink->writeFailed = true;
        return 0;
    }
    // Counted only after a full write, so received matches the bytes in the file.
    sink->received += static_cast<std::int64_t>(bytes);
    return bytes;
}

// libcurl passes total before received, and the callback gets them as (received, total). Returning
// 0 every time means progress reporting never aborts a transfer.
int ReportProgress(void* callback, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* progress = static_cast<const CFileTransfer::Progress*>(callback);
    if (progress && *progress) (*progress)(received, total);
    return 0;
}

size_t AppendText(char* data, size_t size, size_t count, void* target) {
    // A failed append, for instance when out of memory, becomes a short write, so no exception
    // leaves the libcurl callback and libcurl ends with a write error.
    try {
        static_cast<std::string*>(target)->append(data, size * count);
    } catch (...) {
        return 0;
    }
    return size * count;
}
}  // namespace

CFileTransfer::Outcome CFileTransfer::Refuse() {
    m_strError = "Cannot start a transfer";
    return FAILED;
}

// Maps a libcurl result and response code to an Outcome. It sets m_strError only for HTTP statuses
// and a stop, and leaves the other texts to the caller.
CFileTransfer::Outcome CFileTransfer::Classify(int curlCode, long response) {
    switch (curlCode) {
    case CURLE_OK:
        // A completed transfer can still carry an HTTP error status: 404 and 410 count as
        // NOT_FOUND, and any other status of 400 and up counts as FAILED.
        if (response >= 400) {
            m_strError = "The server answered " + std::to_string(response);
            return response == 404 || response == 410 ? NOT_FOUND : FAILED;
        }
        return DONE;
    case CURLE_ABORTED_BY_CALLBACK:
        m_strError = "Stopped";
        return STOPPED;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        // No answer at all within the connect time is a connection failure; a stall later is not.
        return response == 0 ? CANNOT_CONNECT : FAILED;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_HTTP_RETURNED_ERROR:
        return NOT_FOUND;
    default:
        return FAILED;
    }
}

CFileTransfer::Outcome CFileTransfer::Download(const std::string& url, const std::string& path,
                                               const Progress& progress) {
    m_strError.clear();
    CurlHandle handle;
    if (!handle.curl) return Refuse();
    CDownloadSink sink;
    sink.limit = m_nSizeLimit;
    sink.file = std::fopen(path.c_str(), "wb");
    if (!sink.file) {
        m_strError = "Cannot create " + path;
        return FAILED;
    }
    char errorText[CURL_ERROR_SIZE];
    CurlTransfer::SetCommonOptions(handle.curl, PROTOCOLS, errorText);
    curl_easy_setopt(handle.curl, CURLOPT_URL, url.c_str());
    // With FAILONERROR, libcurl ends on HTTP statuses of 400 and up with
    // CURLE_HTTP_RETURNED_ERROR, which Classify maps to NOT_FOUND.
    curl_easy_setopt(handle.curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle.curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle.curl, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    // libcurl takes a void pointer, so const is cast away; ReportProgress only reads through it.
    curl_easy_setopt(handle.curl, CURLOPT_XFERINFODATA, const_cast<Progress*>(&progress));
    CURLcode code = CurlTransfer::Perform(handle.curl, m_pStop);
    long response = 0;
    curl_easy_getinfo(handle.curl, CURLINFO_RESPONSE_CODE, &response);
    // The file is closed before the outcome is judged, so it can be removed below; a failing
    // fclose counts as a write failure.
    bool closed = std::fclose(sink.file) == 0;
    Outcome outcome = Classify(code, response);
    if (outcome != DONE || !closed || sink.writeFailed || sink.tooLarge) {
        // Later assignments override earlier ones: a write or close failure wins over the size
        // limit, which wins over curl's own text.
        if (m_strError.empty()) m_strError = errorText[0] ? errorText : curl_easy_strerror(code);
        if (sink.tooLarge) m_strError = "The file is larger than " + std::to_string(m_nSizeLimit) + " bytes";
        if (sink.writeFailed || !closed) m_strError = "Cannot write " + path;
        // Every failure removes the partially written file.
        std::remove(path.c_str());
        // A transfer that curl completed but that failed locally is reported as FAILED.
        return outcome == DONE ? FAILED : outcome;
    }
    return DONE;
}

CFileTransfer::Outcome CFileTransfer::ListNames(const std::string& url, std::vector<std::string>* names) {
    m_strError.clear();
    CurlHandle handle;
    if (!handle.curl) return Refuse();
    std::string listing;
    char errorText[CURL_ERROR_SIZE];
    CurlTransfer::SetCommonOptions(handle.curl, "ftp", errorText);
    curl_easy_setopt(handle.curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle.curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEFUNCTION, AppendText);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEDATA, &listing);
    CURLcode code = CurlTransfer::Perform(handle.curl, m_pStop);
    long response = 0;
    curl_easy_getinfo(handle.curl, CURLINFO_RESPONSE_CODE, &response);
    Outcome outcome = Classify(code, response);
    if (outcome != DONE) {
        if (m_strError.empty()) m_strError = errorText[0] ? errorText : curl_easy_strerror(code);
        return outcome;
    }
    // names must be non-null. It is cleared only on success and keeps its old contents on failure.
    names->clear();
    size_t start = 0;
    // Splits on LF, trims trailing CR and spaces, and drops empty names: "a\r\nb \n\n" gives "a"
    // and "b". A last line without LF is kept too.
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        std::string name = listing.substr(start, end - start);
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
        if (!name.empty()) names->push_back(name);
        start = end + 1;
    }
    return DONE;
}
