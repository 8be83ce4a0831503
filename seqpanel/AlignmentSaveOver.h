// A save over a file the alignment stands for (the file it was read from, or one a save of it wrote):
// what it would change of that file beyond the rows (its format, lines or text its reader skipped or
// kept that the writer does not give back, the rows' names), judged from the file as it is now, and the
// question the editor asks about exactly that before it writes; the folder and the file type the save
// chooser starts on.
#pragma once

#include <string>
#include <vector>

class CAlignmentStore;

// What a save over such a file would do to it.
struct SAlignmentSaveOver {
    std::string file;          // the file's name, as the question names it
    std::string readFormat;    // the format it holds (read in, or saved in), lower case ("ce")
    std::string writeFormat;   // the format the save writes, lower case ("fasta")
    int annotationLines = 0;   // annotation and comment lines that would not be written back
    int columnLines = 0;       // Stockholm #=GR and #=GC lines that no longer fit the edited columns
    bool textAfterEnd = false; // text after the alignment's end ("//") that would not be written back
    int rowWeights = 0;        // MSF row weights other than 1 that would not be written back
    int noRowLines = 0;        // Stockholm #=GR lines that name no row of the alignment
    int otherWidthLines = 0;   // Stockholm #=GR and #=GC lines not as wide as the alignment
    bool written = false;      // a save of the alignment wrote the file; else it is the file read
    // Rows whose name in the file would change (the format cuts it at a blank, makes it unique or gives
    // a row without one a name): their number from 1, the name the file holds and the name written.
    struct SRename {
        int row;
        std::string from, to;
    };
    std::vector<SRename> renamed{};
    // Rows whose names the file holds and the save would not write: the save's format writes no names.
    int namesDropped = 0;
    // Text beside the rows on the lines read that no writer gives back: per kind, what it is ("The text
    // after '*'") and on how many lines it stands.
    struct SLineText {
        std::string what;
        int lines = 0;
    };
    std::vector<SLineText> lineTexts{};
    // PIR records whose sequence-type code the save would not write back, and those codes (">DL;").
    int typeCodes = 0;
    std::vector<std::string> lostTypeCodes{};
    std::string endMark = "//";  // the mark that ends the alignment, for textAfterEnd
    // The file changed since it was read or written (or another file took its inode): it was read again
    // in readFormat, and the facts above tell what it holds now; or it could not be read so (unreadable),
    // and nothing else of it is known.
    bool readNow = false;
    bool unreadable = false;
    bool otherRows = false;    // read again, its rows' cells are not the alignment's
    int descriptions = 0;      // PIR and LOCAL descriptions that would not be written back
    int shortRows = 0;         // rows shorter than the alignment that the save fills up with gaps
    int otherGaps = 0;         // gaps written '.' or '~' that the save writes as '-'
};

// Fills saveOver for a save of store in format to path, when path names one of the files store stands
// for (CAlignmentStore::GetKnownFiles, through any link or second name): what that file holds now
// against what the save writes. What was noted of the file when it was read or written tells it while
// its stamp is the same; a file whose stamp changed is read again. False, saveOver untouched, when it
// names none.
bool DescribeSaveOver(const CAlignmentStore& store, const std::string& path, const std::string& format,
                      SAlignmentSaveOver* saveOver);
// The question before such a save: each change on a line of its own ("fab.ce was read as CE, which
// cannot be written: it would be saved as FASTA.", "fab.msf was saved as MSF: ..."), then "Do you want
// to replace it?". Empty when the save keeps the format and gives back every line the file held. A
// file that could not be read again gets that line alone ("fab.sto could not be read as PFAM: ...").
std::string SaveOverQuestion(const SAlignmentSaveOver& saveOver);
// The folder the save chooser starts in: that of the file store was read from; empty without one.
std::string AlignmentSaveFolder(const CAlignmentStore& store);
// The format the save chooser starts on: that of the last save of store's alignment (the newest of its
// known files, where a save wrote it), else the one it was read in.
std::string AlignmentSaveStartFormat(const CAlignmentStore& store);
