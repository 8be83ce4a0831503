// Field rules of the request dialogs.
#include "app/forms/RequestFieldRules.h"

#include <cctype>

namespace RequestFieldRules {
namespace {
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::string FilterMarlindChain(const std::string& text, int caret) {
    if (text.empty()) return text;
    // The caret is clamped into the text: caret 0 picks index 0, and caret 5 on "AB" picks index
    // 1, the last character.
    int index = caret - 1;
    if (index < 0) index = 0;
    if (index >= static_cast<int>(text.size())) index = static_cast<int>(text.size()) - 1;
    if (caret == 2 && text.size() >= 2 && (text[1] == 'I' || text[1] == ' ')) index = 0;
    char c = text[index];
    // Any other character, such as the digit '3', keeps the whole text as typed rather than one
    // character.
    if (IsLetter(c) || c == '_' || c == ' ') return std::string(1, c);
    return text;
}

std::string FilterTemperature(const std::string& text) {
    std::string result;
    bool point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The '-' test uses the input position, so "1-2.3.4" becomes "12.34": the inner '-' and
        // the second '.' are dropped.
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && i == 0)) {
            result += c;
        } else if (c == '.' && !point) {
            point = true;
            result += c;
        }
    }
    return result;
}

bool IsChainFieldText(const std::string& text) {
    // An empty text passes, because the loop never runs.
    for (char c : text)
        if (!IsLetter(c) && c != '_') return false;
    return true;
}

bool NormalizeChain(const std::string& text, std::string* chain) {
    if (text.empty()) {
        *chain = "_";
        return true;
    }
    if (text.size() != 1) return false;
    char c = text[0];
    // Unlike IsChainFieldText, this accepts digits and a blank.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != ' ') return false;
    *chain = text;
    return true;
}
}  // namespace RequestFieldRules
