// Writing the run log by the item rules.
#include "VzkLog.h"

#include <cstdio>

bool CVzkLog::Open(const std::string& path)
{
    m_file.open(path, std::ios::out | std::ios::trunc);
    if (!m_file)
        return false;
    m_out = &m_file;
    return true;
}

void CVzkLog::Close()
{
    if (m_out)
        m_out->flush();
    if (m_file.is_open())
        m_file.close();
    m_out = nullptr;
}

std::string CVzkLog::RealItem(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9G", value < 0 ? -value : value);
    std::string s = buf;
    if (s.find('E') != std::string::npos) {
        // exponent form keeps all nine significant digits
        std::snprintf(buf, sizeof buf, "%.8E", value < 0 ? -value : value);
        s = buf;
    }
    size_t e = s.find('E');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    std::string expo = e == std::string::npos ? std::string() : s.substr(e);
    if (mant.find('.') == std::string::npos)
        mant += '.';
    return std::string(" ") + (value < 0 ? "-" : " ") + mant + expo;
}

void CVzkLog::Add(const std::string& item)
{
    // an item that would make the line reach 80 characters starts a new line
    if (m_line.size() > 1 && m_line.size() + item.size() >= 80) {
        Flush();
        m_line = " ";
    }
    m_line += item;
}

void CVzkLog::Flush()
{
    if (m_out)
        *m_out << m_line << '\n';
    m_line.clear();
}

void CVzkLog::Fixed(const std::string& text)
{
    if (m_out)
        *m_out << text << '\n';
}
