// Unpacks a gzip-compressed archive entry in the program itself (zlib, CGunzipWriter): the packed
// file's name without its ".gz" or ".Z" is the unpacked file. A size limit stops a decompression bomb,
// and a failed unpack leaves no file behind, so a stale or partial file is never taken for a result.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class CUnzipCommand {
public:
    // The largest unpacked size accepted: far above any entry of the archive in PDB format.
    static constexpr std::int64_t DEFAULT_SIZE_LIMIT = std::int64_t(1) << 30;

    void SetFile(const char* path) { m_strFile = path ? path : ""; }
    void SetSizeLimit(std::int64_t bytes) { m_nSizeLimit = bytes; }
    void SetStopFlag(const std::atomic<bool>* stop) { m_pStop = stop; }

    // 1 when the file was unpacked whole into GetOutputFile(); 0 otherwise, with GetErrorText.
    int Execute();

    // The unpacked file's name: the packed one without ".gz" or ".Z" (with ".out" added otherwise).
    std::string GetOutputFile() const;
    const std::string& GetErrorText() const { return m_strError; }

private:
    std::string m_strFile;
    std::int64_t m_nSizeLimit = DEFAULT_SIZE_LIMIT;
    const std::atomic<bool>* m_pStop = nullptr;
    std::string m_strError;
};
