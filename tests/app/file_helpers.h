// Whole-file reading and writing for the runtime tests, the names a folder holds, and a folder's
// removal at the end of a scope.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A long text told as its runs ("8192 o, 15808 \0"), so that a failure shows what was overwritten
// or what zeros lie behind a text without printing it.
inline std::string Runs(const std::string& text) {
    std::string runs;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = std::min(text.find_first_not_of(text[i], i), text.size());
        runs += (runs.empty() ? "" : ", ") + std::to_string(end - i) + ' ' + (text[i] ? std::string(1, text[i]) : "\\0");
        i = end;
    }
    return runs;
}

// The names in a folder as the system keeps them (bytes, also where they are not UTF-8, which Qt's
// folder listings leave out), sorted, without "." and "..".
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a folder with all it holds when the scope ends, also when a failed assertion ended the test
// early. It goes by the names' bytes: QTemporaryDir's own removal cannot name what is not UTF-8 and
// leaves such entries, and so the folder, behind.
class CFolderRemovedAtScopeEnd {
public:
    explicit CFolderRemovedAtScopeEnd(std::string folder) : m_folder(std::move(folder)) {}
    ~CFolderRemovedAtScopeEnd() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CFolderRemovedAtScopeEnd(const CFolderRemovedAtScopeEnd&) = delete;
    CFolderRemovedAtScopeEnd& operator=(const CFolderRemovedAtScopeEnd&) = delete;

private:
    std::string m_folder;
};
