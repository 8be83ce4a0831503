// File access for the alignment formats: reading through the file line source, a checked line
// sink, and the write-then-rename that keeps an existing file intact when writing fails.
#include "model/formats/AlignmentFile.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "basekit/DataDestination.h"
#include "basekit/FileReplacement.h"
#include "basekit/FileState.h"
#include "basekit/Fingerprint.h"
#include "model/FileLineSource.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"

namespace {

// Lines into a whole-file replacement through a large buffer; the first failing write is remembered
// by the replacement.
class CReplacementLineSink : public CDataDestination {
public:
    explicit CReplacementLineSink(CFileReplacement& file) : m_file(file) { m_buffer.reserve(kFlushSize + 4096); }
    // The fingerprint of the bytes handed to the file.
    const CFingerprint& Written() const { return m_written; }
    void WriteLine(const char* text) override {
        m_buffer += text;
        m_buffer += '\n';
        if (m_buffer.size() >= kFlushSize) Close();
    }
    // Hands what is buffered to the file (the writers close their sink when they are done).
    void Close() override {
        m_written.Add(m_buffer.data(), m_buffer.size());
        m_file.Write(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

private:
    static constexpr size_t kFlushSize = 1 << 20;
    CFileReplacement& m_file;
    std::string m_buffer;
    CFingerprint m_written;
};

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

SAlignmentFileStamp StampOf(const struct stat& info) {
    SAlignmentFileStamp stamp;
    stamp.size = static_cast<int64_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    stamp.changedSeconds = static_cast<int64_t>(info.st_ctim.tv_sec);
    stamp.changedNanoseconds = static_cast<int64_t>(info.st_ctim.tv_nsec);
    return stamp;
}

bool SameInode(const SAlignmentSourceFile& file, const struct stat& info) {
    return file.device == static_cast<uint64_t>(info.st_dev) && file.inode == static_cast<uint64_t>(info.st_ino);
}

// Whether the file path leads to (its status info) is still as noted: the same size and times and,
// where a fingerprint was noted, the same bytes.
bool StillAsNoted(const SAlignmentFileStamp& noted, const std::string& path, const struct stat& info) {
    if (noted != StampOf(info))
        return false;
    if (!noted.fingerprinted)
        return true;
    const SFileState now = LookAtFile(path);
    return now.fingerprinted && now.fingerprint == noted.fingerprint &&
           now.inode == static_cast<uint64_t>(info.st_ino) && now.device == static_cast<uint64_t>(info.st_dev);
}

// path with every link and every . and .. resolved; empty where it cannot be (no such file).
std::string RealPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string real(resolved);
    std::free(resolved);
    return real;
}

// path made absolute against the current folder now; false when that folder cannot be named. A
// relative name kept whole names the file wherever it is used later (a chooser's folder is no current
// folder).
bool MakeAbsolute(const std::string& path, std::string* absolute) {
    *absolute = path;
    if (path.empty() || path[0] == '/') return !path.empty();
    std::string folder(4096, '\0');
    while (!::getcwd(&folder[0], folder.size())) {
        if (errno != ERANGE) return false;
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    *absolute = folder + (folder.back() == '/' ? "" : "/") + path;
    return true;
}

// The file path names as the file status info tells it.
SAlignmentSourceFile Identify(const std::string& path, const struct stat& info) {
    SAlignmentSourceFile file;
    if (!MakeAbsolute(path, &file.path)) return SAlignmentSourceFile();
    file.device = static_cast<uint64_t>(info.st_dev);
    file.inode = static_cast<uint64_t>(info.st_ino);
    file.stamp = StampOf(info);
    return file;
}

// The written file goes first among store's known files. An entry of the same file goes (a write in
// place keeps the inode), and so does that of the file the name held before (freed, when given),
// whose inode the write's rename freed for another file to take.
void RecordWrittenFile(CAlignmentStore& store, const struct stat* freed, SAlignmentKnownFile written) {
    std::vector<SAlignmentKnownFile> files;
    const bool known = !written.file.path.empty();
    if (known) files.push_back(written);
    for (SAlignmentKnownFile& file : store.GetKnownFiles()) {
        const bool same = known && file.file.device == written.file.device && file.file.inode == written.file.inode;
        if (!same && !(freed && SameInode(file.file, *freed))) files.push_back(std::move(file));
    }
    store.SetKnownFiles(std::move(files));
}

}  // namespace

bool CAlignmentFile::Read(const char* format, const char* path, CAlignmentStore& store, std::string* error) {
    store.Clear();
    store.SetSourceFile(SAlignmentSourceFile());
    std::unique_ptr<CAlignmentAbstractReader> reader = CAlignmentAbstractReader::CreateAlignmentReader(format);
    if (!reader) {
        SetError(error, "Can't read format");
        return false;
    }
    if (!path) {
        SetError(error, "No file name");
        return false;
    }
    CFileLineSource source;
    std::string reason;
    if (!source.Open(path, &reason)) {
        SetError(error, std::string(path) + ": " + reason);
        return false;
    }
    ReadFrom(*reader, source, path, store);
    if (!reader->GetErrorText().empty()) {
        SetError(error, std::string(path) + ": " + reader->GetErrorText());
        return false;
    }
    if (store.GetRowsNum() == 0) {
        SetError(error, std::string(path) + ": no alignment in " + reader->GetNameString() + " format");
        return false;
    }
    return true;
}

void CAlignmentFile::ReadFrom(CAlignmentAbstractReader& reader, CDataSource& source, const std::string& path,
                              CAlignmentStore& store) {
    store.SetSourceFile(SAlignmentSourceFile());
    auto* file = dynamic_cast<CFileLineSource*>(&source);
    if (file)
        file->TakeFingerprint();
    reader.SetSource(&source);
    reader.SetData(&store);
    reader.Read();
    reader.SetSource(nullptr);
    reader.SetData(nullptr);
    const bool read = reader.GetErrorText().empty() && store.GetRowsNum() > 0;
    // The fingerprint takes the bytes the reader left unread too (a failed read reads no further).
    if (file && read)
        file->FinishFingerprint();
    source.Close();
    if (read && !path.empty())
        store.SetSourceFile(IdentifyRead(path, source));
}

SAlignmentSourceFile CAlignmentFile::IdentifySource(const std::string& path) {
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return SAlignmentSourceFile();
    return Identify(path, info);
}

SAlignmentSourceFile CAlignmentFile::IdentifyRead(const std::string& path, const CDataSource& source) {
    struct stat opened;
    const auto* file = dynamic_cast<const CFileLineSource*>(&source);
    if (file && file->GetOpenedStatus(&opened)) {
        SAlignmentSourceFile read = Identify(path, opened);
        read.stamp.fingerprinted = file->GetFingerprint(&read.stamp.fingerprint);
        return read;
    }
    SAlignmentSourceFile now = IdentifySource(path);
    now.stamp = SAlignmentFileStamp();
    return now;
}

bool CAlignmentFile::IsSourceFile(const SAlignmentSourceFile& source, const std::string& path) {
    struct stat info;
    return !source.path.empty() && ::stat(path.c_str(), &info) == 0 && SameInode(source, info);
}

bool CAlignmentFile::FindKnownFile(const CAlignmentStore& store, const std::string& path, SAlignmentKnownFile* known,
                                   bool* changed) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return false;
    std::vector<SAlignmentKnownFile> files = store.GetKnownFiles();
    for (SAlignmentKnownFile& file : files)
        if (!file.file.path.empty() && SameInode(file.file, info)) {
            if (changed) *changed = !StillAsNoted(file.file.stamp, path, info);
            *known = std::move(file);
            return true;
        }
    // A name the alignment was read from or saved to that leads to another file now: another program
    // put a file there (sed -i, most editors and mv rename a new file over the name). It holds what
    // that program left, which no note tells: a changed file.
    const std::string named = RealPath(path);
    for (SAlignmentKnownFile& file : files)
        if (!named.empty() && RealPath(file.file.path) == named) {
            if (changed) *changed = true;
            *known = std::move(file);
            return true;
        }
    return false;
}

bool CAlignmentFile::Write(const char* format, const char* path, CAlignmentStore& store, std::string* error,
                           const SFileState* expected, bool* changed) {
    if (changed)
        *changed = false;
    std::unique_ptr<CAlignmentAbstractWriter> writer = CAlignmentAbstractWriter::CreateAlignmentWriter(format);
    if (!writer) {
        SetError(error, "Can't write format");
        return false;
    }
    if (!path || !*path) {
        SetError(error, "No file name");
        return false;
    }
    // The file a link names is the one written, as every other writer of the program does; the link
    // stays. Only a regular file (or a new one) is written: opening a FIFO would wait for a reader
    // for ever and a device is no place for an alignment. The text goes to a new file beside the
    // target and is renamed over it once complete, so a failed write never leaves the old file cut
    // short.
    // The file the name holds now, which a write through a rename frees where this is its only name.
    struct stat before;
    const bool onlyName = ::stat(path, &before) == 0 && before.st_nlink == 1;
    CFileReplacement file;
    if (!file.Begin(path)) {
        SetError(error, std::string(path) + ": " + file.GetError());
        return false;
    }
    if (expected)
        file.ExpectTarget(*expected);
    CReplacementLineSink sink(file);
    writer->SetDestination(&sink);
    writer->SetAlignmentStore(&store);
    const bool written = writer->Extract() != 0;
    sink.Close();
    if (!written) {
        // The reason names a temporary file that could not be removed and that no record tells the
        // next start of, as the replacement's own reasons do.
        file.Abandon();
        SetError(error, std::string(path) + ": " +
                            (writer->GetErrorText().empty() ? std::string("writing stopped") : writer->GetErrorText()) +
                            file.GetLeftBehind());
        return false;
    }
    if (!file.Commit()) {
        if (changed)
            *changed = file.IsTargetChanged();
        SetError(error, std::string(path) + ": " + file.GetError());
        return false;
    }
    SAlignmentSourceFile saved = IdentifySource(path);
    // The bytes written, where the file holds as many now (else another program is at it already).
    saved.stamp.fingerprinted = saved.stamp.size == static_cast<int64_t>(sink.Written().Length()) &&
                                saved.stamp.size <= SFileState::FINGERPRINT_LIMIT;
    saved.stamp.fingerprint = sink.Written().Value();
    RecordWrittenFile(store, onlyName ? &before : nullptr, {saved, writer->GetName(), writer->GetWrittenNotes(), true});
    return true;
}
