// How a run of the calculator ends early: the exception that carries the exit status and messages.
#pragma once

#include <string>
#include <vector>

struct CVzkStop {
    // A condition the program detected itself: error lines for standard output (each written as
    // " Error:" followed by the text), exit status 2.
    static CVzkStop Condition(std::vector<std::string> errorTexts)
    {
        return CVzkStop{2, std::move(errorTexts), std::string(), std::string()};
    }
    // A line written to standard output as it stands (no "Error:" label), exit status 2.
    static CVzkStop Plain(const std::string& line) { return CVzkStop{2, {}, line, std::string()}; }
    // A file that cannot be opened or a field that is not a number: diagnostic on standard error, status 1.
    static CVzkStop Failure(const std::string& diagnostic) { return CVzkStop{1, {}, std::string(), diagnostic}; }

    int m_exitCode;
    std::vector<std::string> m_errorTexts;
    std::string m_plainLine;
    std::string m_diagnostic;
};
