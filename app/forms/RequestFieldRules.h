// The typing rules of the request and chain dialogs' fields, kept apart from the widgets so that
// tables of cases test them: the chain fields, the annealing temperature and the chain a command
// accepts.
#pragma once

#include <string>

namespace RequestFieldRules {
// The modelling form's chain field after a change: one character is kept, the one before the caret,
// except that with the caret after the second character and that character 'I' or a blank the
// first is kept; a letter, '_' or a blank becomes the whole text, any other character leaves the
// text as typed.
std::string FilterMarlindChain(const std::string& text, int caret);

// The temperature field: digits, the first '.', and a '-' in the first position stay.
std::string FilterTemperature(const std::string& text);

// The chain fields of the chain dialogs accept only letters and '_' (digits are refused).
bool IsChainFieldText(const std::string& text);

// The chain a command passes on: empty becomes "_"; otherwise exactly one character of
// [A-Za-z0-9_ ]. False for anything else.
bool NormalizeChain(const std::string& text, std::string* chain);
}  // namespace RequestFieldRules
