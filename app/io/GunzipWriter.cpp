// Streaming gzip inflation with zlib into a temporary file renamed into place.
#include "app/io/GunzipWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
// "Cannot create file: PATH (REASON)", in the form of the other file messages, with the system's reason.
std::string FileMessage(const char* what, const std::string& path, int code) {
    // The code is passed in because errno may change before the message is built.
    return std::string("Cannot ") + what + " file: " + path + " (" + std::strerror(code) + ")";
}
}  // namespace

CGunzipWriter::~CGunzipWriter() { Discard(); }

void CGunzipWriter::Discard() {
    if (m_bStreamOpen) inflateEnd(&m_stream);
    m_bStreamOpen = false;
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    // Each step clears its own state, so Discard can run again, from Fail and then from the
    // destructor, without a double close or removal.
    if (!m_strTemporary.empty()) std::remove(m_strTemporary.c_str());
    m_strTemporary.clear();
}

bool CGunzipWriter::Fail(const std::string& text) {
    // Only the first error is kept. A later Fail during the same cleanup does not overwrite the
    // cause.
    if (m_strError.empty()) m_strError = text;
    Discard();
    return false;
}

bool CGunzipWriter::Open(const std::string& target, std::int64_t sizeLimit) {
    Discard();
    m_strError.clear();
    m_strTarget = target;
    m_nLimit = sizeLimit;
    m_nTotal = 0;
    m_bMemberEnded = false;
    // A 128 KiB output buffer (1 << 17 = 131072) that each inflate pass fills.
    m_buffer.resize(1 << 17);
    m_strTemporary = target + ".XXXXXX";
    // mkstemp rewrites the six X's in place, so the temporary name sits beside the target, for
    // example "a.pdb.XXXXXX".
    int fd = mkstemp(&m_strTemporary[0]);
    if (fd < 0) {
        const int code = errno;
        // Cleared so that Discard does not remove a file that was never made.
        m_strTemporary.clear();
        return Fail(FileMessage("create", target, code));
    }
    m_pFile = fdopen(fd, "wb");
    if (!m_pFile) {
        const int code = errno;
        // The descriptor is not yet owned by a FILE, so it is closed here. The temporary name is
        // still set, so Fail's Discard removes the file.
        close(fd);
        return Fail(FileMessage("create", target, code));
    }
    // Zeroing leaves zalloc, zfree and opaque null, which selects zlib's default allocator.
    m_stream = z_stream{};
    // 16 + window bits: a gzip header is required, so plain data are refused.
    if (inflateInit2(&m_stream, 16 + MAX_WBITS) != Z_OK) return Fail("Cannot start unpacking");
    m_bStreamOpen = true;
    return true;
}

bool CGunzipWriter::Write(const char* data, size_t size) {
    if (!m_bStreamOpen) return false;
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    m_stream.avail_in = static_cast<uInt>(size);
    while (m_stream.avail_in > 0) {
        if (m_bMemberEnded) {
            // Another gzip member follows the one that ended.
            if (inflateReset(&m_stream) != Z_OK) return Fail("The compressed data are damaged");
            m_bMemberEnded = false;
        }
        m_stream.next_out = m_buffer.data();
        m_stream.avail_out = static_cast<uInt>(m_buffer.size());
        int result = inflate(&m_stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress was possible; it is not damage.
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return Fail(m_stream.msg ? std::string("The compressed data are damaged (") + m_stream.msg + ")"
                                     : std::string("The compressed data are damaged"));
        size_t produced = m_buffer.size() - m_stream.avail_out;
        m_nTotal += static_cast<std::int64_t>(produced);
        // The limit is checked before writing, so the exceeding chunk never reaches the file. With
        // a limit of 1000, a total of 900 and 200 more bytes gives 1100, and the write fails. A
        // limit of 0 or less means no limit.
        if (m_nLimit > 0 && m_nTotal > m_nLimit)
            return Fail("The unpacked data exceed " + std::to_string(m_nLimit) + " bytes");
        if (produced && std::fwrite(m_buffer.data(), 1, produced, m_pFile) != produced)
            return Fail(FileMessage("write", m_strTarget, errno));
        if (result == Z_STREAM_END) m_bMemberEnded = true;
        // Without this break, input that inflate cannot consume and that produces no output would
        // loop forever.
        if (result == Z_BUF_ERROR && produced == 0) break;
    }
    return true;
}

bool CGunzipWriter::Finish() {
    if (!m_bStreamOpen) return Fail("No data to unpack");
    // Data that were never fed are told apart from a stream cut short inside a member.
    if (!m_bMemberEnded) return Fail(m_nTotal == 0 && m_stream.total_in == 0 ? "The compressed file holds no data"
                                                                             : "The compressed data end too early");
    // A complete member that unpacks to zero bytes also counts as empty.
    if (m_nTotal == 0) return Fail("The compressed file holds no data");
    inflateEnd(&m_stream);
    m_bStreamOpen = false;
    int closed = std::fclose(m_pFile);
    m_pFile = nullptr;
    // errno comes from whichever of fclose or rename failed. The rename puts the file under the
    // target's name only after the whole stream was checked.
    if (closed != 0 || std::rename(m_strTemporary.c_str(), m_strTarget.c_str()) != 0)
        return Fail(FileMessage("write", m_strTarget, errno));
    // Cleared so that Discard does not try to remove the name that was just renamed.
    m_strTemporary.clear();
    return true;
}
