// Delimiter scans for the alignment readers. With SSE2 sixteen characters are compared at once and
// a mask of the matching positions says where the next run ends; the rest goes character by character.
#include "model/formats/AlignmentTextScan.h"

#include "model/formats/AlignmentAbstractReader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace AlignmentText {
namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

#if defined(__SSE2__)
using Chunk = __m128i;
inline Chunk Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(char* p, Chunk v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline Chunk Equal(Chunk v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
inline unsigned Bits(Chunk m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }
inline unsigned DelimiterBits(Chunk v) {
    return Bits(_mm_or_si128(_mm_or_si128(_mm_or_si128(Equal(v, ' '), Equal(v, '\t')), _mm_or_si128(Equal(v, '\n'), Equal(v, '\r'))),
                             Equal(v, '\f')));
}
inline unsigned BlankOrTabBits(Chunk v) { return Bits(_mm_or_si128(Equal(v, ' '), Equal(v, '\t'))); }
#else
// Without vectors the scans go character by character; these only keep the callers alike.
struct Chunk {};
inline Chunk Equal(Chunk, char) { return {}; }
inline unsigned Bits(Chunk) { return 0; }
inline unsigned DelimiterBits(Chunk) { return 0; }
inline unsigned BlankOrTabBits(Chunk) { return 0; }
#endif

// The first position in [p, end) where match holds; bits gives the matching positions of a chunk.
template <class Match, class ChunkBits>
const char* FindFirst(const char* p, const char* end, Match match, [[maybe_unused]] ChunkBits bits) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16)
        if (const unsigned found = bits(Load(p))) return p + __builtin_ctz(found);
#endif
    while (p < end && !match(*p)) ++p;
    return p;
}

// Appends the characters of [p, end) for which drop is false. A whole chunk is stored at the
// output's end and the end moved on past its run of kept characters only, so the next store
// overwrites what follows the run; the output never runs ahead of the input.
template <class Drop, class ChunkBits>
void AppendKept(std::string& out, const char* p, const char* end, Drop drop, [[maybe_unused]] ChunkBits bits) {
    const size_t first = out.size();
    out.resize(first + static_cast<size_t>(end - p));
    char* to = &out[first];
#if defined(__SSE2__)
    while (end - p >= 16) {
        const Chunk v = Load(p);
        const unsigned found = bits(v);
        Store(to, v);
        if (!found) {
            to += 16;
            p += 16;
        } else {
            const unsigned run = static_cast<unsigned>(__builtin_ctz(found));
            to += run;
            p += run + 1;
        }
    }
#endif
    for (; p < end; ++p) {
        *to = *p;
        to += !drop(*p);
    }
    out.resize(static_cast<size_t>(to - out.data()));
}

}  // namespace

const char* FindDelimiter(const char* p, const char* end) { return FindFirst(p, end, IsDelimiter, DelimiterBits); }

const char* FindBlankOrTab(const char* p, const char* end) { return FindFirst(p, end, IsBlankOrTab, BlankOrTabBits); }

const char* SkipDelimiters(const char* p, const char* end) {
    while (p < end && IsDelimiter(*p)) ++p;
    return p;
}

void AppendWords(std::string& out, const char* p, const char* end) { AppendKept(out, p, end, IsDelimiter, DelimiterBits); }

void AppendWithout(std::string& out, const char* p, const char* end, char drop) {
    AppendKept(out, p, end, [drop](char c) { return c == drop; }, [drop](Chunk v) { return Bits(Equal(v, drop)); });
}

}  // namespace AlignmentText
