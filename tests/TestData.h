// Where the tests find their fixtures: the real entries and alignments in testdata/ of the repository.
// A fixture that is not there ends the test that asked for it with a message naming the file (the
// test framework reports the exception as the test's failure) instead of a crash further on.
#pragma once

#include <sys/stat.h>

#include <stdexcept>
#include <string>

namespace testdata {

class CMissingTestData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path itself when a regular file is there; otherwise throws CMissingTestData naming it.
inline const std::string& Require(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw CMissingTestData("test fixture missing: " + path +
                               " (the fixtures belong to the repository; is the checkout complete?)");
    return path;
}

// The absolute path of a file given by its path under testdata/ ("pdb/1ubq.pdb"); throws
// CMissingTestData when no regular file is there.
inline std::string Path(const std::string& relative) {
    return Require(std::string(ZENTRIO_TESTDATA) + "/" + relative);
}

inline std::string Pdb(const std::string& name) { return Path("pdb/" + name); }
inline std::string Aln(const std::string& name) { return Path("aln/" + name); }

} // namespace testdata
