// Runs the surface potential program vZKex as a child process: the argument list "-c" structure,
// "-ap" atom file, "-sc" dot file, "-sp" potential file (each one argument, never through a shell),
// vZKHOME naming the directory of its data files in the child's environment only, and a private
// per-run directory under the per-user work directory as its working directory and the home of
// every file of the run. Its " Status:" lines become progress; an " Error:" line is kept.
#pragma once

#include <mutex>
#include <string>

#include "app/io/RunDirectory.h"
#include "basekit/CommonCommand.h"
#include "surfpot/src/VzkDotLimit.h"

class CVZKCommand : public CCommonCommand {
public:
    // Output lines longer than this are cut there.
    static constexpr int MAX_OUTPUT_LINE = 199;
    // The most surface dots the program takes (its own limit); a larger surface is never sent to it.
    static constexpr int MAX_SURFACE_DOTS = VZK_MAX_SURFACE_DOTS;

    CVZKCommand() = default;
    ~CVZKCommand() override = default;

    // The directory holding dat/ (absolute), given to the child as vZKHOME.
    void SetHomeDirectory(const char* dir);
    // The per-user work directory (absolute) under which every run makes its own directory.
    void SetWorkDirectory(const char* dir) { m_strWorkDir = dir ? dir : ""; }

    // A new private directory for the next run (the previous one is removed with its files); it is
    // the program's working directory. False, with the reason in GetErrorMessage, when it cannot be
    // made.
    bool BeginRun();
    // Removes the run's directory and every file in it.
    void EndRun() { m_RunDir.Remove(); }
    // The absolute path of a file named name in the run's directory; null before BeginRun. The text is
    // kept by the command until the next call.
    const char* MakeTempFileName(const char* name);

    // The four files; null clears one. The setters keep copies.
    void SetPDBFile(const char* path) { m_strPDBFile = path ? path : ""; }
    void SetAtomsFile(const char* path) { m_strAtomsFile = path ? path : ""; }
    void SetSurfaceDotsFile(const char* path) { m_strDotsFile = path ? path : ""; }
    void SetPotentialsFile(const char* path) { m_strPotentialsFile = path ? path : ""; }
    const char* GetPotentialsFile() const { return m_strPotentialsFile.empty() ? nullptr : m_strPotentialsFile.c_str(); }
    // The program's " Error:" line of the last run (whole), null when it wrote none.
    const char* GetErrorText() const { return m_strErrorText.empty() ? nullptr : m_strErrorText.c_str(); }

    // Gives the atom and potential files fresh names in the run's directory (so no earlier output
    // can be read as this run's), then runs the program and waits for it. 0 when a file is missing,
    // the program cannot start, is stopped, ends by a signal or with a status other than 0, or
    // reports an error line; GetErrorMessage tells why.
    int Execute() override;

protected:
    void InitCommand() override;
    int ReadOutput(int fd) override;

private:
    // One output line: progress, an error, or nothing.
    bool HandleLine(const std::string& line);

    std::string m_strHome;
    std::string m_strWorkDir;
    CRunDirectory m_RunDir;
    std::string m_strTempName;
    std::string m_strPDBFile, m_strAtomsFile, m_strDotsFile, m_strPotentialsFile;
    std::string m_strErrorText;
};
