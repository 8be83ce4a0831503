// Lines of a local file read in large chunks: the line source of every file the program reads.
// Only regular files open (a FIFO, a device or a directory would block or never end), and a line
// longer than the reader's limit is skipped past without being held.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "basekit/Fingerprint.h"
#include "model/DataSource.h"

class CFileLineSource : public CDataSource {
public:
    CFileLineSource() = default;
    CFileLineSource(const CFileLineSource&) = delete;
    CFileLineSource& operator=(const CFileLineSource&) = delete;
    ~CFileLineSource() override;

    // Closes any open file, then opens path for reading without ever blocking. False when it is
    // missing, unreadable or not a regular file; error (when given) then says why, without the path.
    bool Open(const char* path, std::string* error = nullptr);

    using CDataSource::ReadLine;
    int ReadLine(std::string& line) override;
    int ReadLine(std::string& line, size_t limit) override;
    int ReadLine(std::string& line, size_t limit, CLineScreen& screen) override;
    bool LeavesRestOfStoppedLine() const override { return true; }
    int IsOpen() override { return m_fd >= 0; }
    void Close() override;

    // The system's reason when reading stopped at an input error rather than at the end of the file.
    std::string GetReadError() const override;
    // The file's size in bytes when it was opened.
    long long GetFileSize() const { return m_size; }
    // The status of the file last opened (fstat at the open: device, inode, size, times), also once
    // it is closed; false before any file was opened.
    bool GetOpenedStatus(struct stat* status) const {
        if (m_bOpened) *status = m_opened;
        return m_bOpened;
    }
    // From now on, the bytes of the file open are fingerprinted as they are read (basekit/Fingerprint.h).
    // Called right after Open, before any line.
    void TakeFingerprint();
    // Reads on to the end of the file for the fingerprint, where the lines taken stopped short of it
    // (a reader that needs no more than the alignment's end).
    void FinishFingerprint();
    // The fingerprint of every byte of the file last opened, once FinishFingerprint read them: false
    // without it, for a file larger than SFileState::FINGERPRINT_LIMIT at the open, where reading
    // failed, or where the bytes read were not as many as the file held at the open (another program
    // changed it meanwhile).
    bool GetFingerprint(uint64_t* fingerprint) const;

private:
    static constexpr size_t kChunk = 1 << 20;
    // Bytes read at a time: the buffer's pages are touched only as far as lines need them, so that
    // a file of ordinary lines costs a few pages of buffer, not the whole chunk.
    static constexpr size_t kRead = 64 << 10;
    // Both limited forms; screen may be null.
    int ReadLimited(std::string& line, size_t limit, CLineScreen* screen);
    // Any line: one with a CR, one that goes on past the bytes read, one beyond the limit. Each part
    // is screened as it is read, so a line is never read past the byte it is given up at.
    int ReadLineInParts(std::string& line, size_t limit, CLineScreen* screen);
    // Moves the unread bytes to the buffer's front and reads behind them; sets m_atEnd at the end
    // of the file or at an error.
    void Fill();

    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer;
    size_t m_begin = 0;  // first unread byte
    size_t m_end = 0;    // end of the bytes read
    size_t m_crAt = 0;        // the first CR at or after the last place searched, m_end for none
    bool m_bCrKnown = false;  // m_crAt holds for the bytes in the buffer
    long long m_size = 0;
    struct stat m_opened {};
    bool m_bOpened = false;
    bool m_atEnd = false;
    int m_nReadError = 0;  // the errno of a read that failed, 0 while none did
    std::unique_ptr<CFingerprint> m_fingerprint;  // while the bytes read are fingerprinted
    bool m_bFingerprintRead = false;  // FinishFingerprint read every byte of the file
};
