// Validation and composition of server, archive and result-file addresses.
#include "app/network/NetworkAddress.h"

#include <cctype>

namespace NetworkAddress {
namespace {
// Scans the NUL-terminated set one character at a time; the loop stops at the terminator, so c ==
// '\0' never matches.
bool IsIn(char c, const char* set) {
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

// True for empty text, so each caller that needs something to be present checks for emptiness
// itself.
bool AllOf(const std::string& text, bool (*allowed)(char)) {
    for (char c : text)
        if (!allowed(c)) return false;
    return true;
}

// The cast to unsigned char keeps a negative char, such as a byte above 127, inside the range
// std::isalnum accepts.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsNameChar(char c) { return IsAlnum(c) || IsIn(c, "._-/"); }
bool IsHostChar(char c) { return IsAlnum(c) || IsIn(c, ".-"); }
bool IsPathChar(char c) { return IsAlnum(c) || IsIn(c, "._-/~"); }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Splits "scheme://rest"; the scheme lower-cased, empty when there is none.
void SplitScheme(const std::string& text, std::string* scheme, std::string* rest) {
    size_t mark = text.find("://");
    if (mark == std::string::npos) {
        scheme->clear();
        *rest = text;
        return;
    }
    *scheme = Lower(text.substr(0, mark));
    *rest = text.substr(mark + 3);
}

// A host name or an IPv4 address, or an IPv6 address in brackets. Every label of a name holds a
// character: a leading dot or two dots in a row name no host. One trailing dot is the root of a fully
// qualified name ("example.org."), which the resolver and curl take as the same host.
bool IsValidHost(const std::string& host) {
    // The bracketed form needs at least one character inside, so "[]" falls through to the name
    // check and fails on '['. "[::1]" passes because its inner "::1" holds only hex digits, ':'
    // and '.'.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        std::string inner = host.substr(1, host.size() - 2);
        return AllOf(inner, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.'; });
    }
    // The ".." test rejects "example..org" and also "example.org..", so at most one trailing dot
    // gets through.
    return !host.empty() && host.size() <= 253 && host.front() != '-' && host.front() != '.' &&
           host.find("..") == std::string::npos && AllOf(host, IsHostChar);
}
}  // namespace

// A text of blanks only gives an empty string. "  a b \n" gives "a b", because blanks inside the
// text stay.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Lower-casing first lets "1ABC" pass as "1abc", and it leaves only a-z to check among the
// letters.
bool NormalizePDBId(const char* text, std::string* out) {
    if (!text) return false;
    std::string id = Lower(text);
    if (id.size() != 4 || !std::isdigit(static_cast<unsigned char>(id[0]))) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'z')) return false;
    if (out) *out = id;
    return true;
}

// A '/' anywhere is allowed, but ".." is refused wherever it stands, including inside "a..b".
bool IsSafeRemoteName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && AllOf(name, IsNameChar) && name.find("..") == std::string::npos;
}

bool BuildServerUrl(const std::string& server, int port, const std::string& path, std::string* url,
                    std::string* error) {
    // Stores the reason only when the caller asked for one, and returns false so each check can
    // end with return fail(...).
    auto fail = [error](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::string scheme, host;
    SplitScheme(Trim(server), &scheme, &host);
    if (scheme.empty()) scheme = "http";
    if (scheme != "http" && scheme != "https") return fail("Unsupported protocol in the server name: " + server);
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (!IsValidHost(host)) return fail("Invalid server name: " + server);
    if (port < MIN_PORT || port > MAX_PORT) return fail("Invalid server port: " + std::to_string(port));
    std::string script = Trim(path);
    // The script path must start with '/' and contain no "..", so it can name nothing outside the
    // server's own paths.
    if (script.empty() || script.front() != '/' || !AllOf(script, IsPathChar) ||
        script.find("..") != std::string::npos)
        return fail("Invalid CGI path: " + path);
    if (url) *url = scheme + "://" + host + ":" + std::to_string(port) + script;
    return true;
}

bool ParseArchiveLocation(const std::string& text, CArchiveLocation* location, std::string* error) {
    auto fail = [error](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    std::string scheme, rest;
    SplitScheme(Trim(text), &scheme, &rest);
    // Unlike BuildServerUrl, no default scheme is used here: text without "://" has an empty
    // scheme and fails.
    if (scheme != "http" && scheme != "https" && scheme != "ftp")
        return fail("The PDB archive's location must be an http, https or ftp address: " + text);
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
    std::string host = authority;
    size_t colon = authority.rfind(':');
    // A port is looked for only when no ']' follows the last ':'. "[::1]" has no port, while in
    // "[::1]:8080" the last colon comes after ']', so 8080 is read as the port.
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        std::string digits = authority.substr(colon + 1);
        host = authority.substr(0, colon);
        // Checking the length of at most five digits before std::stoi keeps the conversion in
        // range. "99999" passes the digit test but fails the 65535 limit.
        if (digits.empty() || digits.size() > 5 || !AllOf(digits, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) ||
            std::stoi(digits) < MIN_PORT || std::stoi(digits) > MAX_PORT)
            return fail("Invalid port in the PDB archive's location: " + text);
    }
    if (!IsValidHost(host) || !AllOf(path, IsPathChar) || path.find("..") != std::string::npos)
        return fail("Invalid PDB archive location: " + text);
    // The path is never empty here, since it is "/" or starts with '/', so back() is safe. "/pub"
    // becomes "/pub/".
    if (path.back() != '/') path += '/';
    if (location) {
        // The base keeps the authority as typed, including any port.
        location->m_strBase = scheme + "://" + authority + path;
        location->m_bFtp = scheme == "ftp";
    }
    return true;
}

std::string ArchiveDirectory(const CArchiveLocation& location, const std::string& id) {
    // The id must have at least two characters, and is four after NormalizePDBId: "1abc" gives
    // base + "ab/".
    return location.m_strBase + id.substr(1, 2) + "/";
}

std::string ArchiveFileName(const std::string& id) { return "pdb" + id + ".ent.gz"; }

bool MatchesMask(const std::string& name, const std::string& mask) {
    // Greedy wildcard match with back-tracking to the last '*'.
    size_t n = 0, m = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        // A '*' records where it stands and the name position it began at, then first tries to
        // match an empty run.
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            mark = n;
        } else if (m < mask.size() && mask[m] == name[n]) {
            ++m;
            ++n;
        } else if (star != std::string::npos) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // Trailing stars match nothing. An empty mask matches only an empty name.
    return m == mask.size();
}
}  // namespace NetworkAddress
