// A 64-bit fingerprint of a byte stream: four multiply-rotate lanes over 32-byte stripes, then the
// lanes, the length and the last bytes mixed into one value.
#include "basekit/Fingerprint.h"

#include <cstring>

namespace {

constexpr uint64_t K1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t K2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t K3 = 0x165667B19E3779F9ULL;

// Callers pass only 1 to 31 bits, so neither shift reaches 64.
uint64_t RotateLeft(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

uint64_t Word(const unsigned char* bytes) {
    uint64_t word;
    // memcpy reads eight bytes at any alignment, in the machine's own byte order.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

uint64_t Round(uint64_t lane, uint64_t word) { return RotateLeft(lane + word * K2, 31) * K1; }

}  // namespace

// Lane 3 starts at 0 - K1, which wraps modulo 2^64; m_pendingSize and m_length start at 0 from
// their initializers.
CFingerprint::CFingerprint() : m_lanes{K1 + K2, K2, 0, 0 - K1} {}

void CFingerprint::AddStripe(const unsigned char* stripe) {
    for (int lane = 0; lane < 4; ++lane)
        m_lanes[lane] = Round(m_lanes[lane], Word(stripe + 8 * lane));
}

void CFingerprint::Add(const char* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    m_length += size;
    // Bytes held back by an earlier call complete their stripe first, so stripes fall on the same
    // 32-byte boundaries however the input was cut. For example, with 20 pending and 30 added, 12
    // complete the stripe and 18 stay pending.
    if (m_pendingSize > 0) {
        const std::size_t taken = size < STRIPE - m_pendingSize ? size : STRIPE - m_pendingSize;
        std::memcpy(m_pending + m_pendingSize, bytes, taken);
        m_pendingSize += taken;
        bytes += taken;
        size -= taken;
        if (m_pendingSize < STRIPE)
            return;
        AddStripe(m_pending);
        m_pendingSize = 0;
    }
    // Whole stripes are taken straight from the caller's buffer without copying.
    for (; size >= STRIPE; bytes += STRIPE, size -= STRIPE)
        AddStripe(bytes);
    std::memcpy(m_pending, bytes, size);
    m_pendingSize = size;
}

// The lanes and the pending bytes are only read, so more bytes may be added after a Value.
uint64_t CFingerprint::Value() const {
    uint64_t value = RotateLeft(m_lanes[0], 1) + RotateLeft(m_lanes[1], 7) + RotateLeft(m_lanes[2], 12) +
                     RotateLeft(m_lanes[3], 18);
    value = (value ^ m_length) * K1;
    std::size_t at = 0;
    // With 13 pending bytes, one 8-byte word is mixed in, then 5 single bytes.
    for (; at + 8 <= m_pendingSize; at += 8)
        value = RotateLeft(value ^ Round(0, Word(m_pending + at)), 27) * K1 + K3;
    for (; at < m_pendingSize; ++at)
        value = RotateLeft(value ^ (m_pending[at] * K3), 11) * K1;
    value ^= value >> 33;
    value *= K2;
    value ^= value >> 29;
    value *= K3;
    return value ^ (value >> 32);
}
