// Checks and builds what goes into a network address: the server setting with its port and script
// paths, names the server hands back, PDB identifiers and the archive's location. Nothing that comes
// from a setting, a dialog or a server reaches a URL or a path without passing through here.
#pragma once

#include <string>
#include <vector>

namespace NetworkAddress {
constexpr int MIN_PORT = 1;
constexpr int MAX_PORT = 65535;

// Trims blanks, tabs, CR and LF from both ends.
std::string Trim(const std::string& text);

// A PDB identifier, lower-cased: one digit and three letters or digits. False (out untouched) for
// anything else, so no mask character or '/' ever reaches a listing or a path.
bool NormalizePDBId(const char* text, std::string* out);

// A file name the server named in a reply or a result list, trimmed; true when it holds only
// letters, digits and . _ - / and no "..", so that it can stand in a query and name nothing else.
bool IsSafeRemoteName(const std::string& name);

// The URL of a script on the server: the server setting (a host name, or a host after "http://" or
// "https://"), the port setting (1..65535) and the script path (beginning with '/'). False with a
// reason for anything else (another protocol, a bad host, port or path).
bool BuildServerUrl(const std::string& server, int port, const std::string& path, std::string* url,
                    std::string* error);

// The archive's location: an http, https or ftp URL of the divided directory tree, ending with '/'.
struct CArchiveLocation {
    std::string m_strBase;  // normalised, with the trailing '/'
    bool m_bFtp = false;
};
bool ParseArchiveLocation(const std::string& text, CArchiveLocation* location, std::string* error);
// The directory of an entry: the base followed by the id's second and third characters and '/'.
std::string ArchiveDirectory(const CArchiveLocation& location, const std::string& id);
// The file of an entry in that directory: "pdb" + id + ".ent.gz".
std::string ArchiveFileName(const std::string& id);

// Whether name matches mask, where '*' stands for any run of characters (the listing's mask).
bool MatchesMask(const std::string& name, const std::string& mask);
}  // namespace NetworkAddress
