// A 64-bit fingerprint of a stream of bytes, taken as they come in pieces of any size: the same bytes
// give the same value however they were cut. It tells a file's bytes from other bytes where its size and
// times cannot (a write through a shared memory mapping keeps both); it is no checksum against an
// adversary.
#pragma once

#include <cstddef>
#include <cstdint>

class CFingerprint {
public:
    CFingerprint();
    void Add(const char* data, std::size_t size);
    // The fingerprint of every byte added so far.
    uint64_t Value() const;
    // The bytes added so far.
    uint64_t Length() const { return m_length; }

private:
    // Four lanes of eight bytes each take a 32-byte stripe, so that the lanes' multiplications do not
    // wait on one another.
    static constexpr std::size_t STRIPE = 32;
    void AddStripe(const unsigned char* stripe);
    uint64_t m_lanes[4];
    unsigned char m_pending[STRIPE];
    std::size_t m_pendingSize = 0;
    uint64_t m_length = 0;
};
