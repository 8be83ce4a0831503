// One libcurl transfer driven through a multi handle, so the stop flag is seen between short waits.
#include "app/network/CurlTransfer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
// Process-wide seconds, read by SetCommonOptions when a handle is set up, so a change reaches only
// handles set up afterwards.
std::atomic<long> s_connectTimeout{30};
std::atomic<long> s_stallTimeout{60};
// How long one wait for socket activity may last before the stop flag is looked at again.
const int POLL_MS = 100;
}  // namespace

namespace CurlTransfer {

long GetConnectTimeout() { return s_connectTimeout.load(); }
long GetStallTimeout() { return s_stallTimeout.load(); }

// Example: SetTimeouts(0, 5) stores 1 and 5.
void SetTimeouts(long connectSeconds, long stallSeconds) {
    s_connectTimeout.store(connectSeconds < 1 ? 1 : connectSeconds);
    s_stallTimeout.store(stallSeconds < 1 ? 1 : stallSeconds);
}

void InitGlobal() {
    static std::once_flag once;
    // call_once runs curl_global_init a single time even when several threads start transfers
    // together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void SetCommonOptions(CURL* curl, const char* protocols, char* errorBuffer) {
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // NOSIGNAL keeps libcurl from using signals, which transfers on threads other than the main
    // one need.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, GetConnectTimeout());
    // With LOW_SPEED_TIME: less than 1 byte a second for the stall time aborts the transfer with
    // CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, GetStallTimeout());
    if (errorBuffer) {
        errorBuffer[0] = '\0';
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    }
}

// The easy handle runs in a multi handle of its own; each turn checks the stop flag, lets libcurl
// do what it can without blocking, collects the handle's done message, then waits at most POLL_MS
// for socket activity.
CURLcode Perform(CURL* curl, const std::atomic<bool>* stop) {
    CURLM* multi = curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        if (stop && stop->load()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        // A failure of the multi interface itself is reported as a receive error.
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                result = message->data.result;
                done = true;
            }
        }
        if (!done && running == 0) done = true;
        if (!done) curl_multi_poll(multi, nullptr, 0, POLL_MS, nullptr);
    }
    // The handle is always taken out again, so the caller can still query it with
    // curl_easy_getinfo and clean it up.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
}

bool AcceptedButSilent(CURL* curl, CURLcode code) {
    curl_off_t connected = 0, received = 0;
    long response = 0, headers = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    curl_easy_getinfo(curl, CURLINFO_HEADER_SIZE, &headers);
    // A connect time above zero means a connection was made; no downloaded bytes, no response code
    // and no header bytes mean the server never answered.
    return code == CURLE_OPERATION_TIMEDOUT && connected > 0 && received == 0 && response == 0 && headers == 0;
}

std::string SilenceText(CURL* curl) {
    curl_off_t connected = 0, total = 0;  // microseconds from the start
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
    curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &total);
    // Times are in microseconds. Example: total 60.4 s and connect 0.3 s give 60.1, rounded to 60;
    // a wait under half a second rounds to 0 and is raised to 1.
    const long seconds = std::max(1L, std::lround(static_cast<double>(total - connected) / 1e6));
    return "The server accepted the connection, then sent nothing for " + std::to_string(seconds) +
           (seconds == 1 ? " second" : " seconds");
}

}  // namespace CurlTransfer
