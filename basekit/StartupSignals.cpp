// The start-up signal settings of the system's programs.
#include "basekit/StartupSignals.h"

#include <csignal>

void SetStartupSignals() { std::signal(SIGXFSZ, SIG_IGN); }
