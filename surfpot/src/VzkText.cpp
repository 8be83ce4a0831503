// Fixed-column reading and writing rules shared by every file of the calculator.
#include "VzkText.h"

#include "VzkStop.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

double ReadFixedReal(const std::string& record, int c1, int c2, int implied, const std::string& where)
{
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

std::string FormatInt(long long value, int w)
{
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) > w)
        return std::string(w, '*');
    return std::string(w - s.size(), ' ') + s;
}

std::string FormatFixed(double value, int w, int d)
{
    if (!std::isfinite(value))
        return std::string(w, '*');
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", d, value);
    std::string s = buf;
    // a negative value that rounds to zero loses its sign
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    if (static_cast<int>(s.size()) > w) {
        // drop the zero before the decimal point when that makes it fit
        if (s.compare(0, 2, "0.") == 0)
            s.erase(0, 1);
        else if (s.compare(0, 3, "-0.") == 0)
            s.erase(1, 1);
    }
    if (static_cast<int>(s.size()) > w)
        return std::string(w, '*');
    return std::string(w - s.size(), ' ') + s;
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
