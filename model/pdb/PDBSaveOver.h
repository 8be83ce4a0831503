// A save of an entry's PDB text over the entry's own file: what that file, as it is on disk now, holds
// that the text does not (models of an ensemble, lines the reader left out or cut), and the question
// that names it before the save replaces the file.
#pragma once

#include <string>
#include <vector>

// What a save of the text would drop or change of the file.
struct SPDBSaveOver {
    std::string file;              // the file's name, as the question names it
    std::string unread;            // why the file could not be compared (the system's words); empty when it was
    bool tooLarge = false;         // the file is larger than the comparison reads, and was not compared
    int models = 0;                // its MODEL records
    std::vector<int> shownModels;  // the models the text holds, numbered from 1 in the file's order
    std::vector<int> droppedModels;// the models it does not hold
    int droppedAtomLines = 0;      // their ATOM and HETATM lines
    int unreadableLines = 0;       // lines the reader could not read (a control character, too wide)
    int cutLines = 0;              // lines the text holds cut to the reader's longest line
    int otherLines = 0;            // other lines the text does not hold
    int movedLines = 0;            // lines the text holds in another place than the file
    int crLineEnds = 0;            // line ends with a CR (CR LF, or a CR alone), which a save writes as LF
};

class CPDBSaveOver {
public:
    // Files larger than this are not read to be compared: the question says it does not know.
    static constexpr long long MAX_COMPARED_SIZE = 256LL << 20;

    // Fills saveOver for a save of text over path when path reaches one of entryFiles now (the same
    // file through any link or second name). False, saveOver untouched, when it reaches none.
    static bool Describe(const std::string& path, const std::vector<std::string>& entryFiles,
                         const std::string& text, SPDBSaveOver* saveOver, long long maxSize = MAX_COMPARED_SIZE);
    // Compares the file at path, line by line as the PDB reader splits it, with text (the bytes a save
    // would write): a model whose ATOM and HETATM lines are all missing from the text is dropped whole;
    // any other line the text lacks is counted by why. Reads one line at a time, never a line longer
    // than a record, and stops past maxSize bytes.
    static SPDBSaveOver Compare(const std::string& path, const std::string& text,
                                long long maxSize = MAX_COMPARED_SIZE);
    // The question before such a save: each thing the save would drop or change on a line of its own,
    // then "Do you want to replace it?". Empty when the file holds nothing the text does not.
    static std::string Question(const SPDBSaveOver& saveOver);
};
