// Posting a request and reading the server's reply.
#include "app/network/ServerRequestTask.h"

#include "app/network/HttpFile.h"
#include "app/network/LoadNetworkData.h"
#include "app/network/MultipartBody.h"
#include "app/network/NetworkAddress.h"

namespace {
// The text after the first ':' that follows key in line.
std::string ValueAfter(const std::string& line, size_t key) {
    // Searching from key finds the key's own colon: "Filename: r.txt" gives " r.txt". Without a
    // colon the result is empty.
    size_t colon = line.find(':', key);
    return colon == std::string::npos ? std::string() : line.substr(colon + 1);
}
}  // namespace

void CServerRequestTask::Clear() {
    if (m_pNetworkLoader) m_pNetworkLoader->Clear();
}

void CServerRequestTask::Stop() {
    // The base class's stop flag is set first, then the loader is told. A stop therefore reaches
    // both the transfer and the loader's fetch.
    CProcessControl::Stop();
    if (m_pNetworkLoader) m_pNetworkLoader->Stop();
}

void CServerRequestTask::ResetStop() {
    CProcessControl::ResetStop();
    if (m_pNetworkLoader) m_pNetworkLoader->ResetStop();
}

// Sets the failed status and the message and returns false. Process uses the comma operator to
// return 0 after it.
bool CServerRequestTask::Fail(const std::string& text) {
    SetProcessStatus(STATUS_FAILED);
    SetErrorMsg(text);
    return false;
}

int CServerRequestTask::Process() {
    SetProcessStatus(STATUS_OK);
    SetErrorMsg(nullptr);
    // Cleared first, so any run that fails leaves GetRemoteFile empty.
    m_strRemoteFile.clear();
    if (m_pListener) {
        m_pListener->OnStart();
        m_pListener->OnProgress("Connecting to server...", 0);
    }
    std::string body, url, error, refusal;
    // False from BuildBody means there is no request at all. A non-empty refusal means the body
    // exists but must not be sent.
    if (!BuildBody(&body, &refusal)) return Fail("Wrong request parameters"), 0;
    if (!refusal.empty()) return Fail(refusal), 0;
    if (!NetworkAddress::BuildServerUrl(m_strServer, m_nPort, m_strCGI, &url, &error)) return Fail(error), 0;
    CHttpFile reply;
    // Send gets the stop flag. A failure while the task is stopped is therefore reported as a
    // cancellation, not as the connection's error.
    if (!reply.Send(url, "POST", CMultipartBody::ContentTypeHeader(), body, &m_bStop)) {
        if (IsStopped()) return Fail("Request cancelled"), 0;
        return Fail(reply.GetErrorText()), 0;
    }
    if (reply.GetStatusCode() != 200) return Fail("Error process request"), 0;
    if (IsStopped()) return Fail("Request cancelled"), 0;
    std::string line, name;
    // Every line is read. The last "Filename:" line wins, but an "Error:" line fails the request
    // at once, even after a file name.
    while (!IsStopped() && reply.ReadString(line)) {
        size_t key = line.find("Filename:");
        if (key != std::string::npos) name = NetworkAddress::Trim(ValueAfter(line, key));
        key = line.find("Error:");
        if (key != std::string::npos) {
            std::string text = ValueAfter(line, key);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
            reply.Close();
            return Fail(text), 0;
        }
    }
    reply.Close();
    if (IsStopped()) return Fail("Request cancelled"), 0;
    if (name.empty()) return Fail("Wrong request parameters"), 0;
    // The name is checked before it reaches the loader, where it ends up in a query.
    if (!NetworkAddress::IsSafeRemoteName(name)) return Fail("Invalid file name in the server's reply: " + name), 0;
    m_strRemoteFile = name;
    if (!m_pNetworkLoader) return Fail("Error loading data"), 0;
    m_pNetworkLoader->SetRemoteFile(name.c_str());
    m_pNetworkLoader->SetProcessListener(m_pListener);
    // The loader reports through the same listener, and its status and message become this task's
    // result. Process returns 0 in every case, so the status alone tells the outcome.
    m_pNetworkLoader->Process();
    CopyResultOf(*m_pNetworkLoader);
    return 0;
}
