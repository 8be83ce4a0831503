/*
 * Keeps the text in one malloc'ed block that Reserve grows by doubling. Append and GetBuffer keep
 * a zero after the last character, and m_bHandedOut decides whether the destructor frees the
 * block.
 */
#include "basekit/StringBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

CStringBuffer::~CStringBuffer() {
    // A handed-out text now belongs to the caller.
    if (!m_bHandedOut) std::free(m_pText);
}

void CStringBuffer::Reserve(size_t length) {
    if (length + 1 <= m_nCapacity) return;
    // Example: reserving 100 characters from nothing starts at 64 bytes and doubles to 128, room
    // for the 100 and the terminating zero.
    size_t capacity = m_nCapacity < 64 ? 64 : m_nCapacity;
    while (capacity < length + 1) capacity *= 2;
    char* text = static_cast<char*>(std::realloc(m_pText, capacity));
    if (!text) throw std::bad_alloc();
    m_pText = text;
    m_nCapacity = capacity;
}

void CStringBuffer::Append(const char* text, bool /*flag*/) {
    if (!text) return;
    size_t add = std::strlen(text);
    Reserve(m_nLength + add);
    std::memcpy(m_pText + m_nLength, text, add);
    m_nLength += add;
    m_pText[m_nLength] = '\0';
    // The text may have moved or changed, so the block belongs to the buffer again.
    m_bHandedOut = false;
}

char* CStringBuffer::GetBuffer() {
    if (!m_pText) {
        Reserve(0);
        m_pText[0] = '\0';
    }
    m_bHandedOut = true;
    return m_pText;
}

void CStringBuffer::DestroyBuffer() {
    std::free(m_pText);
    m_pText = nullptr;
    m_nLength = 0;
    m_nCapacity = 0;
    m_bHandedOut = false;
}

void CStringBuffer::FreeBuffer(char* text) { std::free(text); }
