// The response to one HTTP request made with libcurl: status code and body, read line by line.
// The body is kept in memory, up to a size limit; the loaders read it through a CHttpDataReader.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class CHttpFile {
public:
    // Sends verb (GET, POST) to url (http or https only) with extra header lines ("Name: value",
    // separated by CR LF) and body, and keeps the response. A set stop flag aborts the transfer;
    // the timeouts are those of CurlTransfer.
    // Returns false when no response came (connection or transfer failure, a body larger than the
    // size limit, or stopped); the reason is then in GetErrorText.
    bool Send(const std::string& url, const char* verb, const std::string& headers, const std::string& body,
              const std::atomic<bool>* stop = nullptr);
    // Takes a response received elsewhere.
    void SetResponse(int status, std::string body);

    // The most bytes a response body may bring, for the whole process (tests make it small); a
    // larger body ends the transfer and keeps nothing. Values below 1 are taken as 1.
    static void SetSizeLimit(std::int64_t bytes);
    static std::int64_t GetSizeLimit();

    int GetStatusCode() const { return m_nStatus; }
    const std::string& GetErrorText() const { return m_strError; }
    bool IsOpen() const { return m_bOpen; }

    // The next line of the body without its LF (a CR before it is kept); false at the end of the body.
    bool ReadString(std::string& line);
    // Drops the body; reading ends.
    void Close();

private:
    int m_nStatus = 0;
    std::string m_strBody;
    size_t m_nPosition = 0;
    bool m_bOpen = false;
    std::string m_strError;
};
