// Runs a peer program of the field (a surface tool) as a child process and measures its wall time
// and peak memory, for benchmarks that set our figures beside the peer's in the same run.
#pragma once

#include <string>
#include <vector>

struct CPeerRun {
    bool ok = false;          // started, and ended with exit status 0
    double seconds = 0.0;     // wall time from start to end
    long peakKB = 0;          // the child's peak resident set, in KiB
    std::string error;
};

// Starts program (searched in PATH) with argv (argv[0] included) in directory dir, standard output
// and error to /dev/null or, when outFile is given, standard output to that file. PATH is the
// system's own (/usr/bin:/bin), so that tools find the system interpreter.
CPeerRun RunPeer(const std::vector<std::string>& argv, const std::string& dir,
                 const std::string& outFile = std::string());

// A fresh private directory under /tmp (mode 0700); empty on failure.
std::string MakeScratchDir();
