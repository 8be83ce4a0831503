// The rules of a numeric entry field without the widget: cleaning of typed text, parsing, the range rule
// with its accepted value, and spin steps of 1 (integer mode) or 0.1 (float mode).
#pragma once

#include <cfloat>
#include <string>

class CNumericValue {
public:
    // Integer mode: digits only, shown with "%d". Float mode: shown with "%.2f".
    void SetIntValue(int value);
    void SetFloatValue(float value);
    int GetIntValue() const { return m_bFloat ? static_cast<int>(m_fValue) : m_nValue; }
    float GetFloatValue() const { return m_bFloat ? m_fValue : static_cast<float>(m_nValue); }
    bool IsFloatMode() const { return m_bFloat; }

    // The current value becomes the accepted one, or (RevertValue) the accepted value the current one;
    // IsModified compares the two in the field's mode.
    void AcceptValue();
    void RevertValue();
    bool IsModified() const;

    void SetMinValue(double value) { m_dMin = value; }
    void SetMaxValue(double value) { m_dMax = value; }
    double GetMinValue() const { return m_dMin; }
    double GetMaxValue() const { return m_dMax; }

    // Typed text with everything removed that is no decimal digit or '.', and in integer mode the
    // leading zeros (a lone 0 stays). A minus sign is removed like any other character.
    std::string Clean(const std::string& text) const;
    // Reads cleaned text into the value. A number too large for the field becomes the largest one it
    // holds; the result is then false (the text no longer shows the value).
    bool Parse(const std::string& text);
    // A value outside [min, max] becomes the accepted value when that lies inside, else the bound it
    // passed. Returns true when the value changed.
    bool ApplyRange();
    // One spin step: delta -1 is the up arrow (+1 or +0.1), +1 the down arrow; the result is clamped to
    // [min, max].
    void Spin(int delta);
    // The value as the field shows it.
    std::string Text() const;

private:
    double Current() const { return m_bFloat ? m_fValue : m_nValue; }
    double Accepted() const { return m_bFloat ? m_fAccepted : m_nAccepted; }
    void SetCurrent(double value);
    double Bound(double bound) const;

    bool m_bFloat = false;
    int m_nValue = 0;
    float m_fValue = 0.0f;
    int m_nAccepted = 0;
    float m_fAccepted = 0.0f;
    double m_dMin = 0.0;
    double m_dMax = DBL_MAX;
};
