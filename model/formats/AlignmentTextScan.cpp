// Delimiter scans for the alignment readers. With SSE2 sixteen characters are compared at once and
// a mask of the matching positions says where the next run ends; the rest goes character by character.
#include "model/formats/AlignmentTextScan.h"

#include <cstring>

#include "model/formats/AlignmentAbstractReader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace AlignmentText {
namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
// Anything but the printable ASCII characters: C0 controls (the tab too), DEL and the high bytes.
bool IsUnusual(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return c < 0x20 || c >= 0x7F;
}
bool IsNonGraphic(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c >= 0x7F;
}
bool IsHighByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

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
inline unsigned UnusualBits(Chunk v) {
    // One added to every byte moves DEL and the high bytes below zero as signed bytes and keeps the
    // controls below 0x21: one comparison finds them all.
    return Bits(_mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x21)));
}
// The same as UnusualBits with the blank found too.
inline unsigned NonGraphicBits(Chunk v) { return Bits(_mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x22))); }
inline unsigned HighByteBits(Chunk v) { return Bits(v); }
#else
// Without vectors the scans go character by character; these only keep the callers alike.
struct Chunk {};
inline Chunk Equal(Chunk, char) { return {}; }
inline unsigned Bits(Chunk) { return 0; }
inline unsigned DelimiterBits(Chunk) { return 0; }
inline unsigned BlankOrTabBits(Chunk) { return 0; }
inline unsigned UnusualBits(Chunk) { return 0; }
inline unsigned NonGraphicBits(Chunk) { return 0; }
inline unsigned HighByteBits(Chunk) { return 0; }
#endif

// The first position in [p, end) where match holds; bits gives the matching positions of a chunk.
// A last part shorter than a chunk is taken from a chunk that ends with the text, when there is one.
template <class Match, class ChunkBits>
const char* FindFirst(const char* p, const char* end, Match match, [[maybe_unused]] ChunkBits bits) {
#if defined(__SSE2__)
    const char* begin = p;
    // Two chunks a step: one test of both masks for the common case of no match.
    for (; end - p >= 32; p += 32)
        if (const unsigned found = bits(Load(p)) | (bits(Load(p + 16)) << 16)) return p + __builtin_ctz(found);
    for (; end - p >= 16; p += 16)
        if (const unsigned found = bits(Load(p))) return p + __builtin_ctz(found);
    if (p < end && end - begin >= 16) {
        const unsigned seen = static_cast<unsigned>(16 - (end - p));
        const unsigned found = bits(Load(end - 16)) >> seen;
        return found ? p + __builtin_ctz(found) : end;
    }
#endif
    while (p < end && !match(*p)) ++p;
    return p;
}

#if defined(__SSE2__)
// Appends the kept characters of one chunk at to: each run of them is copied by storing the sixteen
// bytes from the run's start and moving to on by the run's length only; the next store overwrites
// the rest. Runs come from the chunk's bit mask alone, so they do not wait for one another. Reads
// go up to 32 bytes past at.
inline void AppendChunk(char*& to, const char* at, unsigned dropped) {
    unsigned start = 0;
    while (dropped) {
        const unsigned stop = static_cast<unsigned>(__builtin_ctz(dropped));
        Store(to, Load(at + start));
        to += stop - start;
        start = stop + 1;
        dropped &= dropped - 1;
    }
    // The last run may go on in the next chunk.
    Store(to, Load(at + start));
    to += 16 - start;
}
#endif

// Copies the characters of [p, end) for which drop is false to to and returns the end of the copy;
// bits gives the dropped positions of a chunk. Whole chunks are taken while 32 bytes remain; the
// rest is copied into a padded chunk pair whose padding counts as dropped.
template <class Drop, class ChunkBits>
char* CopyKept(char* to, const char* p, const char* end, [[maybe_unused]] Drop drop, [[maybe_unused]] ChunkBits bits) {
#if defined(__SSE2__)
    for (; end - p >= 32; p += 16) AppendChunk(to, p, bits(Load(p)));
    if (p < end) {
        char tail[48] = {};
        const unsigned size = static_cast<unsigned>(end - p);
        std::memcpy(tail, p, size);
        for (unsigned at = 0; at < size; at += 16) {
            unsigned dropped = bits(Load(tail + at));
            if (size - at < 16) dropped |= (0xFFFFu << (size - at)) & 0xFFFFu;
            AppendChunk(to, tail + at, dropped);
        }
    }
#else
    for (; p < end; ++p) {
        *to = *p;
        to += !drop(*p);
    }
#endif
    return to;
}

}  // namespace

const char* FindDelimiter(const char* p, const char* end) { return FindFirst(p, end, IsDelimiter, DelimiterBits); }

const char* FindBlankOrTab(const char* p, const char* end) { return FindFirst(p, end, IsBlankOrTab, BlankOrTabBits); }

const char* FindUnusual(const char* p, const char* end) { return FindFirst(p, end, IsUnusual, UnusualBits); }

const char* FindNonGraphic(const char* p, const char* end) { return FindFirst(p, end, IsNonGraphic, NonGraphicBits); }

const char* FindHighByte(const char* p, const char* end) { return FindFirst(p, end, IsHighByte, HighByteBits); }

const char* SkipDelimiters(const char* p, const char* end) {
    while (p < end && IsDelimiter(*p)) ++p;
    return p;
}

char* CopyWords(char* to, const char* p, const char* end) { return CopyKept(to, p, end, IsDelimiter, DelimiterBits); }

char* CopyWithoutBlanks(char* to, const char* p, const char* end) {
    return CopyKept(to, p, end, IsBlankOrTab, BlankOrTabBits);
}

}  // namespace AlignmentText
