// The run log (-o file): lines of items that wrap before column 80, and fixed-column lines.
#pragma once

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

class CVzkLog {
public:
    // Opens (creates or replaces) the log file; false when it cannot be created.
    bool Open(const std::string& path);
    // Sends the log to a stream instead of a file (tests).
    void SetStream(std::ostream* out) { m_out = out; }
    void Close();

    // One log line: each item is a text (as it stands), an integer (" " and its digits) or a real
    // (two blanks, the second a minus sign when negative, nine significant digits and a decimal point).
    template <class... T>
    void Line(const T&... items)
    {
        m_line = " ";
        (Put(items), ...);
        Flush();
    }
    // A line written exactly as given (fixed-column layouts).
    void Fixed(const std::string& text);

    static std::string RealItem(double value);
    static std::string IntItem(long long value) { return " " + std::to_string(value); }

private:
    void Put(const std::string& text) { Add(text); }
    void Put(const char* text) { Add(text); }
    void Put(int value) { Add(IntItem(value)); }
    void Put(long value) { Add(IntItem(value)); }
    void Put(long long value) { Add(IntItem(value)); }
    void Put(float value) { Add(RealItem(value)); }
    void Put(double value) { Add(RealItem(value)); }
    void Add(const std::string& item);
    void Flush();

    std::ofstream m_file;
    std::ostream* m_out = nullptr;
    std::string m_line;
};
