// Fixed-column fields of PDB records, converted in place without tokenising.
#include "model/pdb/PDBColumns.h"

#include <cstring>

namespace pdbcolumns {

int StartsWith(const char* text, const char* prefix) {
    if (!text || !prefix) return 0;
    while (*prefix) {
        if (*text != *prefix) return 0;  // also ends a text shorter than the prefix
        ++text;
        ++prefix;
    }
    return 1;
}

int ReadInt(const char* line, size_t lineLength, unsigned start, unsigned length) {
    // Unsigned arithmetic: an absurdly long digit run wraps instead of overflowing.
    unsigned value = 0;
    bool negative = false;
    size_t end = static_cast<size_t>(start) + length;
    if (end > lineLength) end = lineLength;
    for (size_t i = start; i < end; ++i) {
        char c = line[i];
        if (c >= '0' && c <= '9')
            value = value * 10u + static_cast<unsigned>(c - '0');
        else if (c == '-')
            negative = true;
    }
    return static_cast<int>(negative ? 0u - value : value);
}

float ReadFloat(const char* line, size_t lineLength, unsigned start, unsigned length) {
    if (lineLength < start) return 0.0f;
    size_t end = static_cast<size_t>(start) + length;
    if (end > lineLength) end = lineLength;
    // The digits are gathered as an integer. Below 2^24 every partial value of the single-precision
    // accumulation (value x 10 + digit) is an exact integer in float, so converting the integer
    // once gives the same bits; a longer digit run takes the float accumulation itself.
    unsigned long long digits = 0;
    int count = 0, decimals = 0;
    bool negative = false;
    for (size_t i = start; i < end; ++i) {
        const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(line[i])) - '0';
        if (d <= 9) {
            if (count < 18) digits = digits * 10u + d;
            ++count;
            if (decimals != 0) ++decimals;
        } else if (line[i] == '.') {
            ++decimals;
        } else if (line[i] == '-') {
            negative = true;
        }
    }
    float value;
    if (count < 18 && digits < (1ull << 24)) {
        value = static_cast<float>(digits);
    } else {
        value = 0.0f;
        for (size_t i = start; i < end; ++i) {
            const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(line[i])) - '0';
            if (d <= 9) value = value * 10.0f + static_cast<float>(d);
        }
    }
    for (int i = 1; i < decimals; ++i) value /= 10.0f;
    return negative ? -value : value;
}

std::string ReadText(const char* line, size_t lineLength, unsigned start, unsigned length) {
    std::string text(length, ' ');
    for (unsigned i = 0; i < length; ++i) text[i] = CharAt(line, lineLength, static_cast<size_t>(start) + i);
    return text;
}

std::string ReadPacked(const char* line, size_t lineLength, unsigned start, unsigned length) {
    std::string text;
    for (unsigned i = 0; i < length; ++i) {
        char c = CharAt(line, lineLength, static_cast<size_t>(start) + i);
        if (c != ' ') text += c;
    }
    return text;
}

}  // namespace pdbcolumns
