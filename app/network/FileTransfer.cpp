// Downloads and FTP listings with libcurl.
#include "app/network/FileTransfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>

#include "app/network/CurlTransfer.h"
#include "app/io/GunzipWriter.h"

namespace {
// The schemes a download may use; a URL with another scheme fails with CURLE_UNSUPPORTED_PROTOCOL,
// which Classify counts as CANNOT_CONNECT.
const char* const PROTOCOLS = "http,https,ftp";

// Owns one easy handle for one call; the global set-up runs before the handle is made, and a
// failed curl_easy_init leaves curl null, which callers turn into Refuse.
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

// State shared with WriteToSink: received counts the bytes the sink took, a limit of 0 means no
// bound, and the two flags tell afterwards why the transfer was cut.
struct CDownloadSink {
    const std::function<bool(const char*, size_t)>* sink = nullptr;
    std::int64_t received = 0;
    std::int64_t limit = 0;
    bool tooLarge = false;
    bool refused = false;
};

// Returning less than the full byte count makes libcurl abort with a write error. Example: limit
// 100, received 90 and a 20-byte chunk give 110 > 100, so tooLarge is set and the chunk never
// reaches the sink.
size_t WriteToSink(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<CDownloadSink*>(target);
    size_t bytes = size * count;
    if (sink->limit > 0 && sink->received + static_cast<std::int64_t>(bytes) > sink->limit) {
        sink->tooLarge = true;
        return 0;
    }
    if (!(*sink->sink)(data, bytes)) {
        sink->refused = true;
        return 0;
    }
    sink->received += static_cast<std::int64_t>(bytes);
    return bytes;
}

// libcurl passes the download's total, then its received bytes; the upload counts are ignored.
// Returning 0 lets the transfer go on, and an empty Progress is skipped.
int ReportProgress(void* callback, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* progress = static_cast<const CFileTransfer::Progress*>(callback);
    if (progress && *progress) (*progress)(received, total);
    return 0;
}

}  // namespace

CFileTransfer::Outcome CFileTransfer::Refuse() {
    m_strError = "Cannot start a transfer";
    return FAILED;
}

CFileTransfer::Outcome CFileTransfer::Classify(void* curl, int curlCode) {
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    switch (curlCode) {
    case CURLE_OK:
        // A transfer can end with CURLE_OK and still carry an error status, since ListNames does
        // not set FAILONERROR; only 404 and 410 count as not found.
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
        // A server that took the connection and then sent nothing did not answer; no connection within
        // the connect time is a connection failure; a stall after the answer began is neither.
        if (CurlTransfer::AcceptedButSilent(curl, CURLE_OPERATION_TIMEDOUT)) {
            m_strError = CurlTransfer::SilenceText(curl);
            return NO_ANSWER;
        }
        // No response code means nothing answered within the connect time; with one, the answer
        // began and then stalled.
        return response == 0 ? CANNOT_CONNECT : FAILED;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_HTTP_RETURNED_ERROR:
        return NOT_FOUND;
    default:
        return FAILED;
    }
}

CFileTransfer::Outcome CFileTransfer::Fetch(const std::string& url, const Sink& sink, const Progress& progress) {
    m_strError.clear();
    CurlHandle handle;
    if (!handle.curl) return Refuse();
    CDownloadSink target;
    target.sink = &sink;
    target.limit = m_nSizeLimit;
    // libcurl writes its details here on failure; SetCommonOptions empties it first, so an empty
    // buffer means no details.
    char errorText[CURL_ERROR_SIZE];
    CurlTransfer::SetCommonOptions(handle.curl, PROTOCOLS, errorText);
    curl_easy_setopt(handle.curl, CURLOPT_URL, url.c_str());
    // An HTTP status of 400 or more ends the transfer with an error code instead of handing the
    // error page to the sink.
    curl_easy_setopt(handle.curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEDATA, &target);
    curl_easy_setopt(handle.curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle.curl, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    curl_easy_setopt(handle.curl, CURLOPT_XFERINFODATA, const_cast<Progress*>(&progress));
    CURLcode code = CurlTransfer::Perform(handle.curl, m_pStop);
    Outcome outcome = Classify(handle.curl, code);
    // The size text replaces whatever Classify set, because the cut by WriteToSink reaches
    // Classify as a plain write error.
    if (target.tooLarge) {
        m_strError = "The file is larger than " + std::to_string(m_nSizeLimit) + " bytes";
        return FAILED;
    }
    if (target.refused) return FAILED;  // the sink says why
    // libcurl's detailed text goes first, and its generic text for the code otherwise.
    if (outcome != DONE && m_strError.empty()) m_strError = errorText[0] ? errorText : curl_easy_strerror(code);
    return outcome;
}

CFileTransfer::Outcome CFileTransfer::Download(const std::string& url, const std::string& path,
                                               const Progress& progress) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        m_strError = "Cannot create " + path;
        return FAILED;
    }
    // A short fwrite, as on a full disk, returns false, so Fetch ends with FAILED and no error
    // text.
    Outcome outcome = Fetch(url, [file](const char* data, size_t size) {
        return std::fwrite(data, 1, size, file) == size;
    }, progress);
    // FAILED with an empty text marks a failed write, as does a failing fclose; both lead to
    // "Cannot write <path>" below.
    bool written = std::fclose(file) == 0 && !(outcome == FAILED && m_strError.empty());
    if (outcome == DONE && written) return DONE;
    if (m_strError.empty() || !written) m_strError = "Cannot write " + path;
    // Any outcome but DONE removes the partly written file; a finished transfer whose file could
    // not be written becomes FAILED.
    std::remove(path.c_str());
    return outcome == DONE ? FAILED : outcome;
}

// m_nSizeLimit bounds the compressed bytes received, unpackLimit the unpacked bytes written.
CFileTransfer::Outcome CFileTransfer::DownloadUnpacked(const std::string& url, const std::string& target,
                                                       std::int64_t unpackLimit, const Progress& progress) {
    CGunzipWriter writer;
    if (!writer.Open(target, unpackLimit)) {
        m_strError = writer.GetErrorText();
        return FAILED;
    }
    bool unpackFailed = false;
    // A failed Write ends the transfer through the sink; the flag tells that failure apart from a
    // network one.
    Outcome outcome = Fetch(url, [&writer, &unpackFailed](const char* data, size_t size) {
        unpackFailed = !writer.Write(data, size);
        return !unpackFailed;
    }, progress);
    // The writer's text and UNPACK_FAILED win over Fetch's outcome; Finish runs only when the
    // transfer ended DONE.
    if (unpackFailed || (outcome == DONE && !writer.Finish())) {
        m_strError = writer.GetErrorText();
        return UNPACK_FAILED;
    }
    return outcome;
}

CFileTransfer::Outcome CFileTransfer::ListNames(const std::string& url, std::vector<std::string>* names) {
    m_strError.clear();
    CurlHandle handle;
    if (!handle.curl) return Refuse();
    // The listing is held in memory, so a server that never ends it is cut off at the same bound as
    // a download (the common cap when no other is set).
    std::string listing;
    // A failed append, such as on a memory failure, makes the sink refuse, which WriteToSink
    // records as refused.
    const Sink append = [&listing](const char* data, size_t size) {
        try {
            listing.append(data, size);
        } catch (...) {
            return false;
        }
        return true;
    };
    CDownloadSink target;
    target.sink = &append;
    // A limit of 0 falls back to CurlTransfer::SIZE_LIMIT, 256 MiB.
    target.limit = m_nSizeLimit > 0 ? m_nSizeLimit : CurlTransfer::SIZE_LIMIT;
    char errorText[CURL_ERROR_SIZE];
    CurlTransfer::SetCommonOptions(handle.curl, "ftp", errorText);
    curl_easy_setopt(handle.curl, CURLOPT_URL, url.c_str());
    // Asks the server for names only, without sizes or dates.
    curl_easy_setopt(handle.curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(handle.curl, CURLOPT_WRITEDATA, &target);
    CURLcode code = CurlTransfer::Perform(handle.curl, m_pStop);
    Outcome outcome = Classify(handle.curl, code);
    if (target.tooLarge) {
        m_strError = "The directory listing is larger than " + std::to_string(target.limit) + " bytes";
        return FAILED;
    }
    if (target.refused) {
        m_strError = "The directory listing does not fit in memory";
        return FAILED;
    }
    if (outcome != DONE) {
        if (m_strError.empty()) m_strError = errorText[0] ? errorText : curl_easy_strerror(code);
        return outcome;
    }
    // names is emptied only here, so a failed listing leaves it as it was.
    names->clear();
    size_t start = 0;
    // Splits at LF, trims trailing CRs and spaces, and drops empty lines. Example:
    // "a.gz\r\nb.gz\r\n\r\n" gives "a.gz" and "b.gz".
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
