// File access for the alignment formats: reading through the file line source, a checked line
// sink, and the write-then-rename that keeps an existing file intact when writing fails.
#include "model/formats/AlignmentFile.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "basekit/DataDestination.h"
#include "basekit/FileReplacement.h"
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
    void WriteLine(const char* text) override {
        m_buffer += text;
        m_buffer += '\n';
        if (m_buffer.size() >= kFlushSize) Close();
    }
    // Hands what is buffered to the file (the writers close their sink when they are done).
    void Close() override {
        m_file.Write(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

private:
    static constexpr size_t kFlushSize = 1 << 20;
    CFileReplacement& m_file;
    std::string m_buffer;
};

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

bool SameFile(const SAlignmentSourceFile& a, const SAlignmentSourceFile& b) {
    return !a.path.empty() && !b.path.empty() && a.device == b.device && a.inode == b.inode;
}

// The written file goes first among store's known files. An entry of the same file goes (a write in
// place keeps the inode), and so does that of the file the name held before, when the write renamed
// over its only name: its inode is free for another file to take.
void RecordWrittenFile(CAlignmentStore& store, const SAlignmentSourceFile& replaced, SAlignmentKnownFile written) {
    std::vector<SAlignmentKnownFile> files;
    if (!written.file.path.empty()) files.push_back(written);
    for (SAlignmentKnownFile& known : store.GetKnownFiles())
        if (!SameFile(known.file, written.file) && !SameFile(known.file, replaced)) files.push_back(std::move(known));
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
    reader->SetSource(&source);
    reader->SetData(&store);
    reader->Read();
    if (!reader->GetErrorText().empty()) {
        SetError(error, std::string(path) + ": " + reader->GetErrorText());
        return false;
    }
    if (store.GetRowsNum() == 0) {
        SetError(error, std::string(path) + ": no alignment in " + reader->GetNameString() + " format");
        return false;
    }
    store.SetSourceFile(IdentifySource(path));
    return true;
}

SAlignmentSourceFile CAlignmentFile::IdentifySource(const std::string& path) {
    SAlignmentSourceFile source;
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return source;
    std::string absolute = path;
    if (path[0] != '/') {
        // A relative name is taken in the current folder now; kept whole, it names the file wherever
        // it is used later (a chooser's folder is no current folder).
        std::string folder(4096, '\0');
        while (!::getcwd(&folder[0], folder.size())) {
            if (errno != ERANGE) return source;
            folder.resize(folder.size() * 2);
        }
        folder.resize(folder.find('\0'));
        absolute = folder + (folder.back() == '/' ? "" : "/") + path;
    }
    source.path = absolute;
    source.device = static_cast<uint64_t>(info.st_dev);
    source.inode = static_cast<uint64_t>(info.st_ino);
    return source;
}

bool CAlignmentFile::IsSourceFile(const SAlignmentSourceFile& source, const std::string& path) {
    struct stat info;
    return !source.path.empty() && ::stat(path.c_str(), &info) == 0 &&
           static_cast<uint64_t>(info.st_dev) == source.device && static_cast<uint64_t>(info.st_ino) == source.inode;
}

bool CAlignmentFile::FindKnownFile(const CAlignmentStore& store, const std::string& path, SAlignmentKnownFile* known) {
    for (SAlignmentKnownFile& file : store.GetKnownFiles())
        if (IsSourceFile(file.file, path)) {
            *known = std::move(file);
            return true;
        }
    return false;
}

bool CAlignmentFile::Write(const char* format, const char* path, CAlignmentStore& store, std::string* error) {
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
    const SAlignmentSourceFile replaced = onlyName ? IdentifySource(path) : SAlignmentSourceFile();
    CFileReplacement file;
    if (!file.Begin(path)) {
        SetError(error, std::string(path) + ": " + file.GetError());
        return false;
    }
    CReplacementLineSink sink(file);
    writer->SetDestination(&sink);
    writer->SetAlignmentStore(&store);
    const bool written = writer->Extract() != 0;
    sink.Close();
    if (!written) {
        file.Abandon();
        SetError(error, std::string(path) + ": " +
                            (writer->GetErrorText().empty() ? std::string("writing stopped") : writer->GetErrorText()));
        return false;
    }
    if (!file.Commit()) {
        SetError(error, std::string(path) + ": " + file.GetError());
        return false;
    }
    RecordWrittenFile(store, replaced, {IdentifySource(path), writer->GetName(), writer->GetWrittenNotes(), true});
    return true;
}
