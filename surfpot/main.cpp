// Entry of vZKex: runs one surface-potential job with the process's arguments and environment.
#include "VzkProgram.h"
#include "basekit/StartupSignals.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    SetStartupSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    const char* home = std::getenv("vZKHOME");
    return RunVzk(args, home ? std::string(home) : std::string(), std::cout, std::cerr);
}
