// What a save over a file an alignment stands for would change of it, and the question about it.
#include "seqpanel/AlignmentSaveOver.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

#include "basekit/DataDestination.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/formats/AlignmentAbstractWriter.h"
#include "model/formats/AlignmentFile.h"
#include "model/formats/AlignmentReadNotes.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "the 12 annotation and comment lines", "the annotation or comment line".
std::string Lines(int count, const char* one, const char* many) {
    return count == 1 ? std::string("The ") + one + " line" : "The " + std::to_string(count) + " " + many + " lines";
}

// The names a file in format holds for store's rows: as the writer of that format writes them (none,
// empty, for a format without names), or as the rows have them where no writer is known (the file read).
std::vector<std::string> NamesInFormat(const CAlignmentStore& store, const std::string& format) {
    if (const auto writer = CAlignmentAbstractWriter::CreateAlignmentWriter(format.c_str()))
        return writer->WritesNames() ? writer->WrittenIds(store)
                                     : std::vector<std::string>(static_cast<size_t>(store.GetRowsNum()));
    std::vector<std::string> names;
    for (int r = 0; r < store.GetRowsNum(); ++r) {
        const char* id = store.GetSequenceIDPointer(r);
        names.push_back(id ? id : "");
    }
    return names;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Takes a writer's lines and drops them: a save is run for what its writer notes of the file it writes.
class CDroppedLines : public CDataDestination {
public:
    void WriteLine(const char*) override {}
    void Close() override {}
};

// What a save of store in format would put in the file beyond the rows, as its writer notes it; null
// for nothing (or a save the writer refuses, which writes nothing).
std::shared_ptr<const CAlignmentReadNotes> NotesOfSave(const CAlignmentStore& store, const std::string& format) {
    const auto writer = CAlignmentAbstractWriter::CreateAlignmentWriter(format.c_str());
    if (!writer)
        return nullptr;
    CDroppedLines lines;
    writer->SetDestination(&lines);
    // A writer only reads the store it writes.
    writer->SetAlignmentStore(const_cast<CAlignmentStore*>(&store));
    return writer->Extract() != 0 ? writer->GetWrittenNotes() : nullptr;
}

// The lines of a file read again (file: what it holds now) that a save of store in format (saved: what
// its writer notes of it) would not write, beyond those CAlignmentReadNotes::NotWrittenBack counts of
// any file. A save gives back what the alignment was read with, which is what a file it was read from
// or saved to holds only while no other program changed it. The clustal writer gives back the header
// line, the pfam writer the Stockholm markup but for its header, which is the format's. A column line
// that fits the file's own rows is lost where the save writes none like it: for want of any, where the
// alignment's own no longer fit its edited columns (columnLines), else as any other line
// (annotationLines).
struct SLacked {
    int annotationLines = 0;
    int columnLines = 0;
};
SLacked LinesTheSaveLacks(const CAlignmentReadNotes& file, const CAlignmentReadNotes* saved,
                          const CAlignmentStore& store, const std::string& format) {
    SLacked lacked;
    if (format == "clustal") {
        lacked.annotationLines =
            !file.m_clustalHeader.empty() && !(saved && saved->m_clustalHeader == file.m_clustalHeader) ? 1 : 0;
        return lacked;
    }
    if (format != "pfam" || !file.HasStockholmMarkup())
        return lacked;
    std::multiset<std::string> lines;
    if (saved)
        lines.insert(saved->m_fileLines.begin(), saved->m_fileLines.end());
    for (const std::string& line : file.m_fileLines) {
        const auto found = lines.find(line);
        if (found != lines.end())
            lines.erase(found);
        else if (!IsStockholmHeader(line))
            ++lacked.annotationLines;
    }
    const auto own = store.GetReadNotes();
    const bool edited = own && !own->m_columnLines.empty() && !own->ColumnLinesFit(store);
    for (const SStockholmColumnLine& line : file.m_columnLines) {
        const auto same = [&line](const SStockholmColumnLine& kept) {
            return kept.row == line.row && kept.feature == line.feature && kept.text == line.text;
        };
        if (line.misfit != SStockholmColumnLine::FITS ||
            (saved && std::any_of(saved->m_columnLines.begin(), saved->m_columnLines.end(), same)))
            continue;
        (edited ? lacked.columnLines : lacked.annotationLines) += line.fileLines;
    }
    return lacked;
}

// The same for the layout a writer makes again or gives back where the text it was read from had it:
// the clustal writer's conservation lines and residue counts, the msf writer's marker line, "PileUp"
// and sequence type, the blc writer's iteration line. Per kind, on how many lines of the file it stands.
std::vector<CAlignmentReadNotes::SLineText> LayoutTheSaveLacks(const CAlignmentReadNotes& file,
                                                               const CAlignmentReadNotes* saved,
                                                               const std::string& format) {
    std::vector<CAlignmentReadNotes::SLineText> texts;
    if (format == "clustal") {
        if (file.m_clustalMarks > 0 && !(saved && saved->m_clustalMarks > 0))
            texts.push_back({"The conservation marks", file.m_clustalMarks});
        if (file.m_clustalCounts > 0 && !(saved && saved->m_clustalCounts > 0))
            texts.push_back({"The residue counts", file.m_clustalCounts});
    } else if (format == "msf") {
        if (!file.m_msfMarker.empty() && !(saved && saved->m_msfMarker == file.m_msfMarker))
            texts.push_back({"The format's marker (" + file.m_msfMarker + ")", 1});
        if (file.m_msfPileUp && !(saved && saved->m_msfPileUp))
            texts.push_back({"The word PileUp", 1});
        if (file.m_msfType && !(saved && saved->m_msfType == file.m_msfType))
            texts.push_back({"The sequence type (Type: " + std::string(1, file.m_msfType) + ")", 1});
    } else if (format == "blc") {
        if (!file.m_blcHeader.empty() && !(saved && saved->m_blcHeader == file.m_blcHeader))
            texts.push_back({"The iteration line (" + file.m_blcHeader + ")", 1});
    }
    return texts;
}

// Whether two alignments hold the same cells, row by row, whatever their names: each gap with its
// own character ('-', '.', '~') where the save keeps them (keepGaps), else every gap alike.
bool SameCells(const CAlignmentStore& a, const CAlignmentStore& b, bool keepGaps) {
    const int columns = a.GetColsNum();
    if (a.GetRowsNum() != b.GetRowsNum() || columns != b.GetColsNum())
        return false;
    std::string rowA(static_cast<size_t>(columns), '-'), rowB = rowA;
    for (int r = 0; r < a.GetRowsNum() && columns > 0; ++r) {
        if (keepGaps) {
            a.GetCellCharacters(0, r, &rowA[0], columns);
            b.GetCellCharacters(0, r, &rowB[0], columns);
        } else {
            a.GetCharacters(0, r, &rowA[0], columns, '-');
            b.GetCharacters(0, r, &rowB[0], columns, '-');
        }
        // A cell holding character 0 (a gap without a character of its own) is written as '-'.
        std::replace(rowA.begin(), rowA.end(), '\0', '-');
        std::replace(rowB.begin(), rowB.end(), '\0', '-');
        if (rowA != rowB)
            return false;
    }
    return true;
}

} // namespace

bool DescribeSaveOver(const CAlignmentStore& store, const std::string& path, const std::string& format,
                      SAlignmentSaveOver* saveOver) {
    SAlignmentKnownFile known;
    bool changed = false;
    if (!CAlignmentFile::FindKnownFile(store, path, &known, &changed))
        return false;
    SAlignmentSaveOver facts;
    const size_t slash = path.find_last_of('/');
    facts.file = slash == std::string::npos ? path : path.substr(slash + 1);
    facts.readFormat = AlignmentText::Lower(known.format.c_str());
    facts.writeFormat = AlignmentText::Lower(format.c_str());
    facts.written = known.written;
    const auto writer = CAlignmentAbstractWriter::CreateAlignmentWriter(facts.writeFormat.c_str());
    // A file whose stamp changed since it was read or written is no longer what was noted of it:
    // another program wrote it, or another file took its inode. It is read again, in the format
    // noted, and described from what it holds now; where it does not read in that format, nothing of
    // it is told but that.
    CAlignmentStore now;
    std::shared_ptr<const CAlignmentReadNotes> notes = known.notes;
    if (changed) {
        facts.readNow = true;
        if (!CAlignmentFile::Read(facts.readFormat.c_str(), path.c_str(), now)) {
            facts.unreadable = true;
            *saveOver = facts;
            return true;
        }
        notes = now.GetReadNotes();
        facts.otherRows = !SameCells(now, store, writer && !writer->WritesDashGapsOnly());
    }
    if (notes) {
        CAlignmentReadNotes::SLoss loss = notes->NotWrittenBack(store, facts.writeFormat);
        if (changed) {
            // NotWrittenBack judges the column lines of a file read again by the alignment's rows, which
            // may not be the file's: what the save writes tells instead.
            if (facts.writeFormat == "pfam")
                loss.columnLines = 0;
            const std::shared_ptr<const CAlignmentReadNotes> saved = NotesOfSave(store, facts.writeFormat);
            const SLacked lacked = LinesTheSaveLacks(*notes, saved.get(), store, facts.writeFormat);
            loss.annotationLines += lacked.annotationLines;
            loss.columnLines += lacked.columnLines;
            for (const CAlignmentReadNotes::SLineText& text : LayoutTheSaveLacks(*notes, saved.get(), facts.writeFormat))
                loss.lineTexts.push_back(text);
        }
        facts.annotationLines = loss.annotationLines;
        facts.descriptions = loss.descriptions;
        facts.shortRows = loss.shortRows;
        facts.otherGaps = loss.otherGaps;
        facts.columnLines = loss.columnLines;
        facts.textAfterEnd = loss.textAfterEnd;
        facts.rowWeights = loss.rowWeights;
        facts.noRowLines = loss.noRowLines;
        facts.otherWidthLines = loss.otherWidthLines;
        for (const CAlignmentReadNotes::SLineText& text : loss.lineTexts)
            facts.lineTexts.push_back({text.what, text.lines});
        facts.typeCodes = loss.typeCodes;
        facts.lostTypeCodes = loss.lostTypeCodes;
        facts.endMark = loss.endMark;
    }
    // The file read holds the names as its reader gave them to the rows; a file a save wrote, the
    // names that save's format gave them; a file read again, the names that reading gave its rows.
    const std::vector<std::string> held =
        changed ? NamesInFormat(now, std::string())
                : NamesInFormat(store, known.written ? facts.readFormat : std::string());
    // A format that writes no names has none to compare: the names the file holds go.
    if (writer && !writer->WritesNames()) {
        facts.namesDropped = static_cast<int>(
            std::count_if(held.begin(), held.end(), [](const std::string& name) { return !name.empty(); }));
    } else {
        const std::vector<std::string> written = NamesInFormat(store, facts.writeFormat);
        for (size_t r = 0; r < held.size() && r < written.size(); ++r)
            if (held[r] != written[r])
                facts.renamed.push_back({static_cast<int>(r) + 1, held[r], written[r]});
    }
    *saveOver = facts;
    return true;
}

std::string SaveOverQuestion(const SAlignmentSaveOver& s) {
    std::string text;
    if (s.unreadable)
        return s.file + " could not be read" + (s.readFormat.empty() ? "" : " as " + Upper(s.readFormat)) +
               ": the save would replace whatever it holds.\nDo you want to replace it?";
    if (!s.readFormat.empty() && s.readFormat != s.writeFormat) {
        const bool writable = CAlignmentAbstractWriter::CreateAlignmentWriter(s.readFormat.c_str()) != nullptr;
        // What a file read again holds is told as it reads now: it may be another file than the one
        // read or saved.
        text += s.file + (s.readNow ? " reads as " : s.written ? " was saved as " : " was read as ") +
                Upper(s.readFormat) + (s.readNow ? " now" : "") + (writable ? "" : ", which cannot be written") +
                ": it would be saved as " + Upper(s.writeFormat) + ".\n";
    }
    if (s.otherRows)
        text += "The rows in " + s.file + " are not those of the alignment: the save would replace them.\n";
    if (s.annotationLines > 0)
        text += Lines(s.annotationLines, "annotation or comment", "annotation and comment") + " of " + s.file +
                " would not be written back.\n";
    if (s.descriptions > 0)
        text += (s.descriptions == 1 ? std::string("The description")
                                     : "The " + std::to_string(s.descriptions) + " descriptions") +
                " of " + s.file + " would not be written back.\n";
    if (s.columnLines > 0)
        text += Lines(s.columnLines, "column annotation", "column annotation") + " (#=GR, #=GC) of " + s.file +
                (s.columnLines == 1 ? " no longer fits" : " no longer fit") +
                " the edited columns and would not be written back.\n";
    if (s.noRowLines > 0)
        text += Lines(s.noRowLines, "column annotation", "column annotation") + " (#=GR) of " + s.file +
                (s.noRowLines == 1 ? " names" : " name") + " no row of the alignment and would not be written back.\n";
    if (s.otherWidthLines > 0)
        text += Lines(s.otherWidthLines, "column annotation", "column annotation") + " (#=GR, #=GC) of " + s.file +
                (s.otherWidthLines == 1 ? " is" : " are") +
                " not as wide as the alignment and would not be written back.\n";
    if (s.rowWeights > 0)
        text += (s.rowWeights == 1 ? std::string("The row weight")
                                   : "The " + std::to_string(s.rowWeights) + " row weights") +
                " (Weight:) of " + s.file + " would not be written back.\n";
    if (s.typeCodes > 0) {
        std::string codes;
        for (const std::string& code : s.lostTypeCodes) codes += (codes.empty() ? ">" : ", >") + code + ";";
        text += (s.typeCodes == 1 ? std::string("The sequence-type code")
                                  : "The " + std::to_string(s.typeCodes) + " sequence-type codes") +
                " (" + codes + ") of " + s.file + " would not be written back.\n";
    }
    for (const SAlignmentSaveOver::SLineText& lineText : s.lineTexts)
        if (lineText.lines > 0)
            text += lineText.what + " on " +
                    (lineText.lines == 1 ? std::string("one line") : std::to_string(lineText.lines) + " lines") +
                    " of " + s.file + " would not be written back.\n";
    if (s.namesDropped > 0)
        text += (s.namesDropped == 1 ? std::string("The row name") : "The " + std::to_string(s.namesDropped) + " row names") +
                " of " + s.file + " would not be written back: " + Upper(s.writeFormat) + " writes no names.\n";
    if (s.renamed.size() == 1) {
        const SAlignmentSaveOver::SRename& name = s.renamed.front();
        text += "The name of row " + std::to_string(name.row) + " of " + s.file + ", " + Quoted(name.from) +
                ", would be saved as " + Quoted(name.to) + ".\n";
    } else if (!s.renamed.empty()) {
        // The first few, so that the question stays readable over thousands of rows.
        const size_t shown = std::min<size_t>(s.renamed.size(), 4);
        text += "The names of " + std::to_string(s.renamed.size()) + " rows of " + s.file + " would change: ";
        for (size_t i = 0; i < shown; ++i)
            text += (i ? ", " : "") + Quoted(s.renamed[i].from) + " to " + Quoted(s.renamed[i].to);
        text += shown < s.renamed.size() ? ", and " + std::to_string(s.renamed.size() - shown) + " more.\n" : ".\n";
    }
    if (s.shortRows > 0)
        text += (s.shortRows == 1 ? std::string("The row") : "The " + std::to_string(s.shortRows) + " rows") + " of " +
                s.file + " shorter than the alignment would be filled up with gaps to its width.\n";
    if (s.otherGaps > 0)
        text += (s.otherGaps == 1 ? std::string("The '.' or '~' gap")
                                  : "The " + std::to_string(s.otherGaps) + " '.' and '~' gaps") +
                " of " + s.file + " would be saved as '-': " + Upper(s.writeFormat) + " writes no other.\n";
    if (s.textAfterEnd)
        text += "The text after the alignment's end (" + s.endMark + ") in " + s.file + " would not be written back.\n";
    return text.empty() ? text : text + "Do you want to replace it?";
}

std::string AlignmentSaveFolder(const CAlignmentStore& store) {
    const std::string& path = store.GetSourceFile().path;
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string AlignmentSaveStartFormat(const CAlignmentStore& store) {
    const std::vector<SAlignmentKnownFile> files = store.GetKnownFiles();
    return !files.empty() && files.front().written ? files.front().format : std::string(store.GetFormat());
}
