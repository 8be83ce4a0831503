// Cleaning, parsing, range rule and spin steps of a numeric entry field.
#include "app/controls/NumericValue.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>

void CNumericValue::SetIntValue(int value) {
    m_bFloat = false;
    m_nValue = value;
    m_nAccepted = value;
}

void CNumericValue::SetFloatValue(float value) {
    m_bFloat = true;
    m_fValue = value;
    m_fAccepted = value;
}

void CNumericValue::AcceptValue() {
    m_nAccepted = m_nValue;
    m_fAccepted = m_fValue;
}

void CNumericValue::RevertValue() {
    m_nValue = m_nAccepted;
    m_fValue = m_fAccepted;
}

bool CNumericValue::IsModified() const {
    return m_bFloat ? m_fValue != m_fAccepted : m_nValue != m_nAccepted;
}

std::string CNumericValue::Clean(const std::string& text) const {
    size_t start = 0;
    if (!m_bFloat)
        while (start + 1 < text.size() && text[start] == '0') ++start;
    std::string out;
    out.reserve(text.size() - start);
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if ((c >= '0' && c <= '9') || c == '.') out += c;
    }
    return out;
}

bool CNumericValue::Parse(const std::string& text) {
    if (m_bFloat) {
        double value = std::atof(text.c_str());
        SetCurrent(value);
        return value <= FLT_MAX;
    }
    // strtol instead of atoi: a long run of digits saturates instead of wrapping.
    long value = std::strtol(text.c_str(), nullptr, 10);
    bool exact = value <= INT_MAX && value >= INT_MIN;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    m_nValue = static_cast<int>(value);
    return exact;
}

void CNumericValue::SetCurrent(double value) {
    if (m_bFloat) {
        // Clamped to the float range: a typed 40-digit number or the default maximum stay finite.
        if (value > FLT_MAX) value = FLT_MAX;
        if (value < -FLT_MAX) value = -FLT_MAX;
        m_fValue = static_cast<float>(value);
    } else if (value >= static_cast<double>(INT_MAX)) {
        m_nValue = INT_MAX;
    } else if (value <= static_cast<double>(INT_MIN)) {
        m_nValue = INT_MIN;
    } else {
        m_nValue = static_cast<int>(value);
    }
}

double CNumericValue::Bound(double bound) const {
    if (!m_bFloat) return bound;
    // A float field compares with its bounds as floats: the bound 1.2 is held as 1.2f, which lies
    // above the double 1.2, and must count as inside.
    if (bound > FLT_MAX) return FLT_MAX;
    if (bound < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(bound);
}

bool CNumericValue::ApplyRange() {
    double value = Current();
    double low = Bound(m_dMin);
    double high = Bound(m_dMax);
    if (value >= low && value <= high) return false;
    double accepted = Accepted();
    if (accepted >= low && accepted <= high) {
        SetCurrent(accepted);
    } else if (value < low) {
        SetCurrent(low);
    } else {
        SetCurrent(high);
    }
    return Current() != value;
}

void CNumericValue::Spin(int delta) {
    double value = m_bFloat ? m_fValue + (-delta * 0.1) : static_cast<double>(m_nValue) - delta;
    if (value < Bound(m_dMin)) value = Bound(m_dMin);
    if (value > Bound(m_dMax)) value = Bound(m_dMax);
    SetCurrent(value);
}

std::string CNumericValue::Text() const {
    char text[64];
    if (m_bFloat) {
        // %.2f of a float near FLT_MAX has 39 digits before the point: still inside the buffer.
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(m_fValue));
    } else {
        std::snprintf(text, sizeof text, "%d", m_nValue);
    }
    return text;
}
