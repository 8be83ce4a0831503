// Where a line of text ends: LF, CR LF and a lone CR (old Mac files) each end one line, as
// universal newlines do, so files written on any system read alike.
#pragma once

#include <cstddef>
#include <cstring>

namespace LineEnds {

// The length of the line at the start of [p, p + n), without its line end. next gets the bytes it
// takes with its line end; a last line without one takes all n. A CR that is the last byte of the
// range ends the line too (callers reading in chunks make sure a CR LF pair is never split).
// A caller that reads one text line after line may pass nextCr (null at first): the next CR is then
// looked for once and kept there (p + n for none), not looked for again on every line.
inline size_t Find(const char* p, size_t n, size_t* next, const char** nextCr = nullptr) {
    const void* lf = std::memchr(p, '\n', n);
    const size_t limit = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) : n;
    const char* cr;
    if (nextCr) {
        if (!*nextCr || *nextCr < p) {
            const void* found = std::memchr(p, '\r', n);
            *nextCr = found ? static_cast<const char*>(found) : p + n;
        }
        cr = *nextCr < p + limit ? *nextCr : nullptr;
    } else {
        cr = static_cast<const char*>(std::memchr(p, '\r', limit));
    }
    if (cr) {
        const size_t at = static_cast<size_t>(cr - p);
        *next = at + (at + 1 < n && p[at + 1] == '\n' ? 2 : 1);
        return at;
    }
    *next = lf ? limit + 1 : n;
    return limit;
}

}  // namespace LineEnds
