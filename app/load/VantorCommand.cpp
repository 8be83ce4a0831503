// The alignment program's argument array and its timed progress.
#include "app/load/VantorCommand.h"

#include <chrono>
#include <thread>

void CVantorCommand::SetAlignment(const std::string& file1, const std::string& chain1, const std::string& file2,
                                  const std::string& chain2, const std::string& stem) {
    // The program takes the first file and chain, the second file and chain, the current
    // directory, then "-o" and the output stem.
    const char* arguments[] = {file1.c_str(), chain1.c_str(), file2.c_str(), chain2.c_str(), ".", "-o", stem.c_str()};
    SetArguments(arguments, 7);
}

int CVantorCommand::Execute() {
    InitCommand();
    return CCommonCommand::Execute();
}

// The fd is ignored; with no listener it returns at once, otherwise the steps last at most about
// 660 ms.
int CVantorCommand::ReadOutput(int) {
    if (!m_pListener) return 1;
    for (int step = 0; step <= 10 && !m_bStop.load(); ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        OnProgress("Calculating...", 10 * step);
    }
    return 1;
}
