// The potential program's command: files, per-run directory, child environment and output protocol.
#include "app/surface/VZKCommand.h"

#include <cstdlib>
#include <unistd.h>

#include "basekit/OutputLineReader.h"

namespace {
const char STATUS_PREFIX[] = " Status: ";
const char ERROR_PREFIX[] = " Error:";
}  // namespace

void CVZKCommand::SetHomeDirectory(const char* dir) {
    m_strHome = dir ? dir : "";
    AddEnvironmentEntry(("vZKHOME=" + m_strHome).c_str());
}

bool CVZKCommand::BeginRun() {
    if (!m_RunDir.Create(m_strWorkDir, "vzk")) {
        SetErrorMessage(m_RunDir.GetError());
        return false;
    }
    SetWorkingDir(m_RunDir.GetPath().c_str());
    return true;
}

const char* CVZKCommand::MakeTempFileName(const char* name) {
    if (!m_RunDir.IsCreated() || !name)
        return nullptr;
    m_strTempName = m_RunDir.File(name);
    return m_strTempName.c_str();
}

void CVZKCommand::InitCommand() {
    m_arguments = {"-c", m_strPDBFile, "-ap", m_strAtomsFile, "-sc", m_strDotsFile, "-sp", m_strPotentialsFile};
    CCommonCommand::InitCommand();
}

int CVZKCommand::Execute() {
    m_strErrorText.clear();
    // Before BeginRun, MakeTempFileName gives null, so both names are cleared and the check below
    // fails. SetAtomsFile copies the name before the second call reuses the same buffer.
    SetAtomsFile(MakeTempFileName("atoms.pdb"));
    SetPotentialsFile(MakeTempFileName("potentials.pdb"));
    if (m_strPDBFile.empty() || m_strAtomsFile.empty() || m_strDotsFile.empty() || m_strPotentialsFile.empty()) {
        SetErrorMessage("The files of the potentials run are not set");
        return 0;
    }
    // Output of an earlier run under the same names is never taken for this one's.
    unlink(m_strAtomsFile.c_str());
    unlink(m_strPotentialsFile.c_str());
    InitCommand();
    return CCommonCommand::Execute();
}

bool CVZKCommand::HandleLine(const std::string& line) {
    // sizeof counts the closing NUL, hence the minus one; " Status: " matches only at the start of
    // the line.
    const size_t statusLength = sizeof STATUS_PREFIX - 1;
    if (line.compare(0, statusLength, STATUS_PREFIX) == 0) {
        // Up to three characters before the first blank are the percent; the text starts at the blank.
        size_t end = statusLength;
        // Example: " Status: 45 Building" stops at the blank after "45", so percent is 45 and the
        // text is " Building". With no blank in three characters, the text starts right after
        // them; atoi gives 0 for non-digits.
        while (end < line.size() && end < statusLength + 3 && line[end] != ' ')
            ++end;
        int percent = std::atoi(line.substr(statusLength, end - statusLength).c_str());
        OnProgress(line.c_str() + end, percent);
        return true;
    }
    if (line.compare(0, sizeof ERROR_PREFIX - 1, ERROR_PREFIX) == 0) {
        // Returning false makes ReadOutput return 0 at once, so the run counts as failed whatever
        // the exit status.
        m_strErrorText = line;
        SetErrorMessage(line);
        return false;
    }
    return true;
}

int CVZKCommand::ReadOutput(int fd) {
    // The reader watches the stop flag, so a Stop ends the wait for output even while the child
    // writes nothing.
    COutputLineReader reader(fd, &m_bStop, MAX_OUTPUT_LINE);
    std::string line;
    for (;;) {
        switch (reader.ReadLine(line)) {
        case COutputLineReader::LINE:
            if (!HandleLine(line))
                return 0;
            break;
        case COutputLineReader::STOPPED:
            return 0;
        // Only the end of the output counts as success here; the base command still judges the
        // exit status.
        case COutputLineReader::END:
            return 1;
        }
    }
}
