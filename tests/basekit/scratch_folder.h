// A private folder under /tmp for one test, removed with everything in it when the test is done;
// any user may enter it (the tests that act as another user reach into it).
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

class CFolder {
public:
    explicit CFolder(const char* prefix = "zentrio-replace") {
        std::string name = std::string("/tmp/") + prefix + ".XXXXXX";
        m_path = ::mkdtemp(name.data()) ? name : "";
        ::chmod(m_path.c_str(), 0755);
    }
    ~CFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
