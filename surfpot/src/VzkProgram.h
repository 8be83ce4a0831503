// The frame of one calculator run: command line, home directory, run log and the steps in order.
#pragma once

#include "VzkState.h"

#include <ostream>
#include <string>
#include <vector>

// Reads the arguments (flag, value pairs) into the state's file names; unknown flags are returned.
std::vector<std::string> getargline_vzk(CVzkState& state, const std::vector<std::string>& args);
// Home directory and data-file paths.
void inputmdsapar_vzk(CVzkState& state, const std::string& home);

// One whole run. Returns the exit status: 0 after a normal end, 2 after an error line, 1 when a file
// cannot be opened or a field cannot be read.
int RunVzk(const std::vector<std::string>& args, const std::string& home, std::ostream& out, std::ostream& err,
           const CVzkLimits& limits = CVzkLimits());
