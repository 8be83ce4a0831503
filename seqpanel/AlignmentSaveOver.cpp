// What a save over a file an alignment stands for would change of it, and the question about it.
#include "seqpanel/AlignmentSaveOver.h"

#include <algorithm>
#include <cctype>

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

} // namespace

bool DescribeSaveOver(const CAlignmentStore& store, const std::string& path, const std::string& format,
                      SAlignmentSaveOver* saveOver) {
    SAlignmentKnownFile known;
    if (!CAlignmentFile::FindKnownFile(store, path, &known))
        return false;
    SAlignmentSaveOver facts;
    const size_t slash = path.find_last_of('/');
    facts.file = slash == std::string::npos ? path : path.substr(slash + 1);
    facts.readFormat = AlignmentText::Lower(known.format.c_str());
    facts.writeFormat = AlignmentText::Lower(format.c_str());
    facts.written = known.written;
    if (const std::shared_ptr<const CAlignmentReadNotes>& notes = known.notes) {
        const CAlignmentReadNotes::SLoss loss = notes->NotWrittenBack(store, facts.writeFormat);
        facts.annotationLines = loss.annotationLines;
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
    // names that save's format gave them.
    const std::vector<std::string> held = NamesInFormat(store, known.written ? facts.readFormat : std::string());
    // A format that writes no names has none to compare: the names the file holds go.
    const auto writer = CAlignmentAbstractWriter::CreateAlignmentWriter(facts.writeFormat.c_str());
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
    if (!s.readFormat.empty() && s.readFormat != s.writeFormat) {
        const bool writable = CAlignmentAbstractWriter::CreateAlignmentWriter(s.readFormat.c_str()) != nullptr;
        text += s.file + (s.written ? " was saved as " : " was read as ") + Upper(s.readFormat) +
                (writable ? "" : ", which cannot be written") + ": it would be saved as " + Upper(s.writeFormat) +
                ".\n";
    }
    if (s.annotationLines > 0)
        text += Lines(s.annotationLines, "annotation or comment", "annotation and comment") + " of " + s.file +
                " would not be written back.\n";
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
