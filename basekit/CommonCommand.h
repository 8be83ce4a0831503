// Runs an outside program as a child process: an argument array (no shell, no quoting), a working
// directory and extra environment entries for the child only, its standard output on a pipe that the
// subclass reads while the program runs, and a stop from another thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

#include "basekit/ProcessListener.h"

// A subclass reads the output in ReadOutput, typically with a COutputLineReader on the handle and the
// stop flag; ReadOutput runs while the program runs, so a subclass that reads nothing can use it to
// report timed progress before Execute waits for the end. One Execute at a time per object;
// Terminate may come from any thread.
class CCommonCommand {
public:
    CCommonCommand() = default;
    CCommonCommand(const CCommonCommand&) = delete;
    CCommonCommand& operator=(const CCommonCommand&) = delete;
    virtual ~CCommonCommand() = default;

    // The program: a path (absolute, or relative to the working directory) or a bare name looked up
    // in PATH. Null clears it.
    virtual void SetProgram(const char* path);
    // The arguments after the program name, copied; each reaches the program unchanged as one argument.
    // A null entry ends the array early.
    virtual void SetArguments(const char* const* arguments, int count);
    // The directory the program starts in; null or empty: the caller's current directory.
    virtual void SetWorkingDir(const char* dir);
    // Starts the program, hands its standard output to ReadOutput, then waits for it to end.
    // Nonzero when the program ran to its end with exit status 0 and ReadOutput returned nonzero.
    // On 0, GetErrorMessage tells why (not startable, stopped, killed, exit status); GetExitStatus
    // gives the status. A command that was terminated refuses to run until ResetStop.
    virtual int Execute();
    // Ends a running program (and what it started) at once and sets the stop flag. Safe from any
    // thread, also before or after Execute.
    virtual void Terminate();
    virtual void SetProcessListener(CProcessListener* listener) { m_pListener = listener; }

    // Adds "NAME=value" to the child's environment, replacing an inherited entry of that name (and an
    // extra entry given before under that name). The calling program's own environment never
    // changes. An entry without '=' is ignored.
    void AddEnvironmentEntry(const char* entry);
    void ClearEnvironmentEntries() { m_environment.clear(); }

    // The exit status of the last run (0..255), or -1 when it did not start or was ended by a signal.
    int GetExitStatus() const { return m_nExitStatus.load(); }
    // Why the last Execute failed; empty after a success.
    std::string GetErrorMessage() const;
    bool IsStopped() const { return m_bStop.load(); }
    // Clears the stop flag so that the command can run again.
    void ResetStop() { m_bStop.store(false); }

    const std::string& GetProgram() const { return m_strProgram; }
    const std::vector<std::string>& GetArguments() const { return m_arguments; }
    const std::string& GetWorkingDir() const { return m_strWorkingDir; }

protected:
    // Composes the command line (program, then arguments) from the program and m_arguments.
    // Subclasses fill m_arguments (or call SetArguments) and then call this.
    virtual void InitCommand();
    // Passes progress to the listener, if any.
    virtual void OnProgress(const char* text, int percent);
    // Reads the program's standard output from the pipe's read end (fd, blocking; do not close it).
    // Return nonzero when the output was as expected. Whatever is left unread afterwards is drained by
    // Execute, so the program never blocks on a full pipe.
    virtual int ReadOutput(int fd) = 0;

    void SetErrorMessage(const std::string& text);

    std::vector<std::string> m_arguments;     // the argument array, without the program name
    std::vector<std::string> m_commandLine;   // program followed by the arguments, made by InitCommand
    std::string m_strProgram;
    std::string m_strWorkingDir;
    std::vector<std::string> m_environment;   // extra "NAME=value" entries for the child
    CProcessListener* m_pListener = nullptr;
    std::atomic<bool> m_bStop{false};         // set by Terminate; ReadOutput polls it

private:
    // Builds the child's environment: the caller's, with the extra entries replacing or added.
    std::vector<std::string> ChildEnvironment() const;
    // Waits for the child to end and reaps it; sets the exit status. Returns the wait status.
    int WaitForChild(pid_t pid);

    std::mutex m_processMutex;   // guards m_pid against a concurrent Terminate
    pid_t m_pid = 0;             // the running child, 0 when none; also its process group
    std::atomic<int> m_nExitStatus{-1};
    mutable std::mutex m_errorMutex;
    std::string m_strError;
};
