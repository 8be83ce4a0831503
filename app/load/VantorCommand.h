// Runs the external structure-alignment program pelagor as a child: two structure files each with
// its chain, the current directory and "-o" with the output stem, each a separate argument (no
// shell). While it runs the command reports a short timed progress; it reads none of its output.
#pragma once

#include <string>

#include "basekit/CommonCommand.h"

class CVantorCommand : public CCommonCommand {
public:
    // Fills the argument array: file1, chain1, file2, chain2, ".", "-o", stem.
    void SetAlignment(const std::string& file1, const std::string& chain1, const std::string& file2,
                      const std::string& chain2, const std::string& stem);

    // 1 when the program started, ran to its end and exited with status 0; 0 otherwise, with
    // GetErrorMessage telling why (not found, killed, exit status).
    int Execute() override;

protected:
    void InitCommand() override { CCommonCommand::InitCommand(); }
    // Eleven steps of 60 ms, "Calculating..." from 0 to 100 percent; ends early on a stop.
    int ReadOutput(int fd) override;
};
