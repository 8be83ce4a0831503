// Fetches one remote file (http, https or ftp) into a local file, or the names in an FTP directory,
// with libcurl under the program's network rules (CurlTransfer): timeouts, a stop flag and progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFileTransfer {
public:
    // How a transfer ended; the error text says more. NO_ANSWER: the connection was made, but the
    // server sent nothing until a timeout.
    enum Outcome { DONE, CANNOT_CONNECT, NO_ANSWER, NOT_FOUND, FAILED, STOPPED, UNPACK_FAILED };
    // Bytes received so far, and the whole size when the server told it (else 0).
    using Progress = std::function<void(std::int64_t received, std::int64_t total)>;

    void SetStopFlag(const std::atomic<bool>* stop) { m_pStop = stop; }
    // The most bytes a download may bring (a larger file fails); 0: no limit.
    void SetSizeLimit(std::int64_t bytes) { m_nSizeLimit = bytes; }

    // Writes the remote file at url into path (created, or truncated when it exists). A failed
    // download leaves no file at path.
    Outcome Download(const std::string& url, const std::string& path, const Progress& progress = Progress());
    // Unpacks the gzip-compressed remote file while it arrives and writes the unpacked data to
    // target (at most unpackLimit bytes); nothing is left at target unless the whole stream was good.
    // A bad stream ends with UNPACK_FAILED.
    Outcome DownloadUnpacked(const std::string& url, const std::string& target, std::int64_t unpackLimit,
                             const Progress& progress = Progress());
    // The names in the FTP directory at url (ending with '/').
    Outcome ListNames(const std::string& url, std::vector<std::string>* names);

    const std::string& GetErrorText() const { return m_strError; }

private:
    // Receives the data of url piece by piece; a sink that returns false ends the transfer.
    using Sink = std::function<bool(const char* data, size_t size)>;
    Outcome Fetch(const std::string& url, const Sink& sink, const Progress& progress);
    // How the transfer on curl ended with curlCode (the error text set where the outcome has its own).
    Outcome Classify(void* curl, int curlCode);
    Outcome Refuse();

    const std::atomic<bool>* m_pStop = nullptr;
    std::int64_t m_nSizeLimit = 0;
    std::string m_strError;
};
