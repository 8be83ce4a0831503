// Growable zero-terminated text, used to build request bodies and output lines piece by piece.
#pragma once

#include <cstddef>

// Ownership of the text: GetBuffer returns the buffer's own text. While the buffer lives, the text is
// the buffer's: the next Append or DestroyBuffer may move or release it. When the buffer is destroyed
// while the text of its last GetBuffer is still current, that text passes to the caller, who releases
// it with CStringBuffer::FreeBuffer. Text that was never handed out is released by the destructor.
class CStringBuffer {
public:
    CStringBuffer() = default;
    CStringBuffer(const CStringBuffer&) = delete;
    CStringBuffer& operator=(const CStringBuffer&) = delete;
    ~CStringBuffer();

    // Adds text at the end; a null text adds nothing. The flag is accepted for the callers that pass
    // it (a padding piece); the text is appended the same way either way.
    void Append(const char* text, bool flag = false);
    // The text so far, zero-terminated; an empty text when nothing was appended. Never null.
    char* GetBuffer();
    // Number of characters so far (without the terminating zero).
    size_t GetLength() const { return m_nLength; }
    // Releases the text and empties the buffer; a text handed out by GetBuffer is invalid afterwards.
    void DestroyBuffer();

    // Releases a text that passed to the caller when its buffer was destroyed. Null is accepted.
    static void FreeBuffer(char* text);

private:
    void Reserve(size_t length);

    char* m_pText = nullptr;    // malloc'ed, m_nCapacity bytes
    size_t m_nLength = 0;
    size_t m_nCapacity = 0;
    bool m_bHandedOut = false;  // the current text was returned by GetBuffer and not changed since
};
