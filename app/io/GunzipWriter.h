// Inflates a gzip stream that arrives in pieces (from a file or from a download) into a local file.
// The file appears under its name only when the whole stream was good; a size limit stops a
// decompression bomb, and data without a gzip header are refused rather than passed through.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CGunzipWriter {
public:
    CGunzipWriter() = default;
    CGunzipWriter(const CGunzipWriter&) = delete;
    CGunzipWriter& operator=(const CGunzipWriter&) = delete;
    // Without a successful Finish nothing is left behind.
    ~CGunzipWriter();

    // Starts writing the unpacked data for target (into a temporary file beside it).
    bool Open(const std::string& target, std::int64_t sizeLimit);
    // The next piece of the packed stream; false (with GetErrorText) on damaged data, the size
    // limit or a write error.
    bool Write(const char* data, size_t size);
    // Checks that the stream ended whole and puts the file in place.
    bool Finish();

    std::int64_t GetUnpackedSize() const { return m_nTotal; }
    const std::string& GetErrorText() const { return m_strError; }

private:
    bool Fail(const std::string& text);
    void Discard();

    z_stream m_stream{};
    bool m_bStreamOpen = false;
    bool m_bMemberEnded = false;  // the last member reached its end
    std::FILE* m_pFile = nullptr;
    std::string m_strTarget, m_strTemporary, m_strError;
    std::int64_t m_nLimit = 0, m_nTotal = 0;
    std::vector<unsigned char> m_buffer;
};
