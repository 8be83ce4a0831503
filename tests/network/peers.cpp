// A free loopback port for the tests that need a server that is not there, a server that never
// answers, short timeouts for a test's scope, and the wait for a file that a stand-in makes.
#include "peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>

#include "app/network/CurlTransfer.h"

CSilentPeer::CSilentPeer() {
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_socket, 16) != 0)
        return;
    socklen_t size = sizeof address;
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) m_nPort = ntohs(address.sin_port);
}

CSilentPeer::~CSilentPeer() {
    if (m_socket >= 0) close(m_socket);
}

CShortTimeouts::CShortTimeouts(long connectSeconds, long stallSeconds)
    : m_connect(CurlTransfer::GetConnectTimeout()), m_stall(CurlTransfer::GetStallTimeout()) {
    CurlTransfer::SetTimeouts(connectSeconds, stallSeconds);
}

CShortTimeouts::~CShortTimeouts() { CurlTransfer::SetTimeouts(m_connect, m_stall); }

int FreePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    int port = ntohs(address.sin_port);
    close(probe);
    return port;
}

bool WaitForFile(const std::string& path, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        usleep(10000);
    }
    return true;
}
