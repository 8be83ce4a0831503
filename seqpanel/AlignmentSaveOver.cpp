// What a save over a file an alignment stands for would change of it, and the question about it.
#include "seqpanel/AlignmentSaveOver.h"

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
    if (s.textAfterEnd)
        text += "The text after the alignment's end (//) in " + s.file + " would not be written back.\n";
    return text.empty() ? text : text + "Do you want to replace it?";
}

std::string AlignmentSaveFolder(const CAlignmentStore& store) {
    const std::string& path = store.GetSourceFile().path;
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}
