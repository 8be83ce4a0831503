// Typing filter, reading and checking of the options dialog's fields.
#include "dialogs/OptionsDialogRules.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "app/document/Settings.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// firstDot is found in the unfiltered text, so only that one '.' survives. A '-' survives only at
// index 0. For example, "-1a.5.2" gives "-1.52", and "a-1" gives "1".
std::string FilterNumber(const std::string& text) {
    std::string kept;
    std::size_t firstDot = text.find('.');
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c) || (c == '.' && i == firstDot) || (c == '-' && i == 0))
            kept += c;
    }
    return kept;
}
} // namespace

std::string COptionsDialogRules::FilterOnce(const std::string& text, bool detailLevel) {
    if (text.empty())
        return text;
    // Detail level: each pass removes only the first '.'. A text without one goes through the
    // number filter, which then also drops any other character.
    if (detailLevel) {
        std::size_t dot = text.find('.');
        if (dot != std::string::npos)
            return text.substr(0, dot) + text.substr(dot + 1);
    }
    return FilterNumber(text);
}

std::string COptionsDialogRules::Filter(const std::string& text, bool detailLevel) {
    std::string current = text;
    // Ends because every pass that changes the text makes it shorter. For example, as detail level
    // "2.5.1" becomes "25.1", then "251", then stays "251".
    for (;;) {
        std::string next = FilterOnce(current, detailLevel);
        if (next == current)
            return current;
        current = next;
    }
}

int COptionsDialogRules::ReadInt(const std::string& text) {
    // strtol reads the leading digits and ignores the rest, so "12abc" gives 12 and "" gives 0.
    // Out-of-range text gives LONG_MAX or LONG_MIN, which are then clamped to the int range.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double COptionsDialogRules::ReadNumber(const std::string& text) {
    // Read without regard to the user's locale: the point is the decimal separator.
    double value = 0.0;
    const char* begin = text.data();
    // from_chars does not use the locale. An empty text or a lone "-" is invalid_argument and
    // reads as 0.
    auto [end, error] = std::from_chars(begin, begin + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large for a double (a digit other than 0 before any point) or too small to tell from 0.
        bool large = false;
        // Only the digits before any point count. For example, "1" followed by 400 zeros is large,
        // while "0." followed by 400 zeros and then "1" is tiny.
        for (char c : text) {
            if (c == '.')
                break;
            if (c >= '1' && c <= '9')
                large = true;
        }
        if (!large)
            return 0.0;
        // The sign comes from the first character, the only place a '-' can stand.
        return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return error == std::errc() ? value : 0.0;
}

std::string COptionsDialogRules::Check(const std::string texts[4], int* field) {
    auto fail = [field](int which, const std::string& message) {
        if (field)
            *field = which;
        return message;
    };
    // A detail level that is out of range or empty (read as 0) fails, because the minimum is 1.
    int level = ReadInt(texts[DETAIL_LEVEL]);
    if (level < MIN_DETAIL_LEVEL || level > CSettings::MAX_DETAIL_LEVEL)
        return fail(DETAIL_LEVEL, "The detail level must be a whole number from " + std::to_string(MIN_DETAIL_LEVEL) +
                                      " to " + std::to_string(CSettings::MAX_DETAIL_LEVEL) + ".");
    if (!std::isfinite(ReadNumber(texts[MODEL_SCALE])))
        return fail(MODEL_SCALE, "The model scale must be a number.");
    const char* names[2] = {"rotation", "scaling"};
    for (int f : {ROTATION_SPEED, SCALING_SPEED}) {
        double speed = ReadNumber(texts[f]);
        // Written as a negated range, so anything outside (0, MAX_SPEED], infinity included,
        // fails.
        if (!(speed > 0.0 && speed <= CSettings::MAX_SPEED))
            return fail(f, std::string("The ") + names[f - ROTATION_SPEED] +
                               " speed must be a number above 0 and at most " +
                               std::to_string(static_cast<int>(CSettings::MAX_SPEED)) + ".");
    }
    // On success the field is set to -1, so a caller that started with a stale index cannot keep
    // it.
    if (field)
        *field = -1;
    return std::string();
}
