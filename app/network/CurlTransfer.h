// The program's rules for every libcurl transfer: connect and stall timeouts, only the protocols the
// caller allows (http, https, ftp), no redirects, and a stop flag looked at ten times a second, so
// that Cancel ends a connect, a listing or a stalled transfer at once.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace CurlTransfer {
// The most bytes one download or server reply may bring: far beyond any compressed entry, result
// list, structure or alignment the peers send, yet a bound on what a peer that never stops sending
// can make the program hold.
const std::int64_t SIZE_LIMIT = std::int64_t(256) << 20;

// Seconds allowed for a connection, and for a transfer that moves less than one byte a second.
long GetConnectTimeout();
long GetStallTimeout();
// Changes both for the whole process (tests shorten them); values below 1 are taken as 1.
void SetTimeouts(long connectSeconds, long stallSeconds);

// libcurl's global set-up, once per process.
void InitGlobal();

// Timeouts, protocols (a comma list such as "http,https"), no redirects, no signals, and the
// error buffer (CURL_ERROR_SIZE bytes) on an easy handle.
void SetCommonOptions(CURL* curl, const char* protocols, char* errorBuffer);

// Runs the transfer to its end; a set stop flag ends it within about a tenth of a second with
// CURLE_ABORTED_BY_CALLBACK.
CURLcode Perform(CURL* curl, const std::atomic<bool>* stop);

// Whether a transfer that ended with code timed out after its connection was made, without a byte
// from the server: a server that accepted the connection and never answered (no HTTP status line, no
// FTP greeting, no TLS handshake), which is no failure to connect.
bool AcceptedButSilent(CURL* curl, CURLcode code);
// What such a transfer met, with how long it waited once connected: "The server accepted the
// connection, then sent nothing for 60 seconds".
std::string SilenceText(CURL* curl);
}  // namespace CurlTransfer
