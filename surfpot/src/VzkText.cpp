// Fixed-column reading and writing rules shared by every file of the calculator.
#include "VzkText.h"

#include "VzkStop.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

bool ReadRecord(std::istream& in, std::string& record)
{
    // A line ends at LF, CR LF or a lone CR (old Mac files). Only the first 80 characters are kept, so a
    // file without line ends never grows the record beyond a card.
    std::streambuf* sb = in.rdbuf();
    if (!sb || !in.good())
        return false;
    using traits = std::char_traits<char>;
    traits::int_type c = sb->sbumpc();
    if (traits::eq_int_type(c, traits::eof())) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    record.assign(80, ' ');
    size_t n = 0;
    while (!traits::eq_int_type(c, traits::eof()) && c != '\n' && c != '\r') {
        if (n < 80)
            record[n++] = traits::to_char_type(c);
        c = sb->sbumpc();
    }
    if (c == '\r' && sb->sgetc() == '\n')
        sb->sbumpc();
    return true;
}

std::string Field(const std::string& record, int c1, int c2)
{
    if (c1 < 1 || c2 < c1 || static_cast<size_t>(c1) > record.size())
        return std::string(c2 >= c1 ? c2 - c1 + 1 : 0, ' ');
    std::string f = record.substr(c1 - 1, c2 - c1 + 1);
    f.resize(c2 - c1 + 1, ' ');
    return f;
}

static std::string Stripped(const std::string& s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return std::string();
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

int ReadFixedInt(const std::string& record, int c1, int c2, const std::string& where)
{
    std::string f = Stripped(Field(record, c1, c2));
    if (f.empty())
        return 0;
    char* end = nullptr;
    long v = std::strtol(f.c_str(), &end, 10);
    if (*end != '\0')
        throw CVzkStop::Failure("cannot read an integer from columns " + std::to_string(c1) + "-" +
                                std::to_string(c2) + " (\"" + f + "\") of " + where);
    return static_cast<int>(v);
}

namespace {

// A plain decimal ([sign] digits [. digits], at most 15 digits) read exactly as strtod reads it: its
// digits form an integer below 2^53 and the divisor 10^k (k <= 15) is exact, so the one division is
// the correctly rounded value strtod returns. False for any other text, which strtod then reads.
bool ReadPlainDecimal(const char* p, const char* end, double& value, bool& hasPoint)
{
    static const double tens[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    int64_t digits = 0;
    int count = 0, decimals = 0;
    hasPoint = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + (*p - '0');
            if (hasPoint)
                ++decimals;
        } else if (*p == '.' && !hasPoint) {
            hasPoint = true;
        } else {
            return false;
        }
    }
    if (count == 0)
        return false;
    const double magnitude = static_cast<double>(digits) / tens[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

double ReadFixedReal(const std::string& record, int c1, int c2, int implied, const std::string& where)
{
    if (c1 >= 1 && c2 >= c1 && static_cast<size_t>(c1) <= record.size()) {
        // the field without its blanks, read in place (columns past the record's end are blanks)
        const char* b = record.data() + (c1 - 1);
        const char* e = record.data() + std::min(record.size(), static_cast<size_t>(c2));
        while (b < e && *b == ' ')
            ++b;
        while (e > b && e[-1] == ' ')
            --e;
        if (b == e)
            return 0.0;
        double v = 0.0;
        bool hasPoint = false;
        if (ReadPlainDecimal(b, e, v, hasPoint)) {
            if (!hasPoint)
                v /= std::pow(10.0, implied);
            return v;
        }
    }
    std::string f = Stripped(Field(record, c1, c2));
    if (f.empty())
        return 0.0;
    char* end = nullptr;
    double v = std::strtod(f.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v))
        throw CVzkStop::Failure("cannot read a number from columns " + std::to_string(c1) + "-" +
                                std::to_string(c2) + " (\"" + f + "\") of " + where);
    if (f.find('.') == std::string::npos && f.find_first_of("eEdD") == std::string::npos)
        v /= std::pow(10.0, implied);
    return v;
}

void AppendInt(std::string& out, long long value, int w)
{
    char buf[24];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
    const int len = static_cast<int>(r.ptr - buf);
    if (len > w) {
        out.append(w, '*');
        return;
    }
    out.append(w - len, ' ');
    out.append(buf, len);
}

std::string FormatInt(long long value, int w)
{
    std::string s;
    AppendInt(s, value, w);
    return s;
}

void AppendFixed(std::string& out, double value, int w, int d)
{
    if (!std::isfinite(value)) {
        out.append(w, '*');
        return;
    }
    // std::to_chars gives the text printf's "%.*f" gives in the C locale, without printf's cost
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::fixed, d);
    // a number wider than the buffer fits no field
    if (r.ec != std::errc()) {
        out.append(w, '*');
        return;
    }
    *r.ptr = '\0';
    char* s = buf;
    int len = static_cast<int>(r.ptr - buf);
    // a negative value that rounds to zero loses its sign
    if (s[0] == '-' && std::strspn(s, "-0.") == static_cast<size_t>(len)) {
        ++s;
        --len;
    }
    if (len > w) {
        // drop the zero before the decimal point when that makes it fit
        if (len >= 2 && s[0] == '0' && s[1] == '.') {
            ++s;
            --len;
        } else if (len >= 3 && s[0] == '-' && s[1] == '0' && s[2] == '.') {
            s[1] = '-';
            ++s;
            --len;
        }
    }
    if (len > w) {
        out.append(w, '*');
        return;
    }
    out.append(w - len, ' ');
    out.append(s, len);
}

std::string FormatFixed(double value, int w, int d)
{
    std::string s;
    AppendFixed(s, value, w, d);
    return s;
}

std::string FormatText(const std::string& text, int w)
{
    if (static_cast<int>(text.size()) >= w)
        return text.substr(0, w);
    return std::string(w - text.size(), ' ') + text;
}

std::string PadRight(const std::string& text, size_t w)
{
    return text.size() >= w ? text : text + std::string(w - text.size(), ' ');
}

std::string Name4(const std::string& text)
{
    std::string s = text.substr(0, 4);
    s.resize(4, ' ');
    return s;
}

std::string TrimRight(const std::string& text)
{
    size_t b = text.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : text.substr(0, b + 1);
}
