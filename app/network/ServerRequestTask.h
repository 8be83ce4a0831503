// What the CE alignment and the Marlind modelling requests share: post the request's multipart body
// to a script of the server, read the reply's "Filename:" or "Error:" line, and run the network
// loader on the result list the reply names.
#pragma once

#include <string>

#include "basekit/ProcessControl.h"

class CLoadNetworkData;

class CServerRequestTask : public CProcessControl {
public:
    void SetServer(const char* host) { m_strServer = host ? host : ""; }
    void SetPort(int port) { m_nPort = port; }
    void SetCGI(const char* path) { m_strCGI = path ? path : ""; }
    void SetNetworkLoader(CLoadNetworkData* loader) { m_pNetworkLoader = loader; }
    // Empties the network loader's results (nothing deleted).
    void Clear();

    // Fails with "Error process request" (a status other than 200), the server's text after
    // "Error:", "Wrong request parameters" (no "Filename:" line), "Request cancelled", the
    // connection's own error text, or what fetching the result reports; a field that holds the
    // body's delimiter line, an upload file name the body cannot carry or an upload file that cannot
    // be read fails the request before anything is sent.
    int Process() override;
    void Stop() override;
    void ResetStop() override;

    // The result name the last reply gave (trimmed), empty when none.
    const std::string& GetRemoteFile() const { return m_strRemoteFile; }

protected:
    // The request body; false when there is no request. refusal says why the body must not be sent
    // (empty when it may).
    virtual bool BuildBody(std::string* body, std::string* refusal) = 0;

private:
    bool Fail(const std::string& text);

    CLoadNetworkData* m_pNetworkLoader = nullptr;
    std::string m_strServer;
    int m_nPort = 80;
    std::string m_strCGI;
    std::string m_strRemoteFile;
};
