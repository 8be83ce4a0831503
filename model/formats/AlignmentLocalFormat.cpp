// LOCAL: a '>' query line and a subject line name one or two rows; then blocks of two lines that the
// rows do not hold, one line per row ("word symbols") and one more line. Their text, but for rulers
// and match marks, is noted: no writer gives it back.
#include "model/formats/AlignmentLocalFormat.h"

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentTextScan.h"

void CAlignmentLocalReader::NoteTextLine(const std::string& line) {
    // Position rulers and match marks are made from the rows; anything else is the file's text.
    if (line.find_first_not_of(" \t0123456789:.*|+") != std::string::npos) NoteSkippedLine(line);
}

void CAlignmentLocalReader::GetName(char* buffer, int size) { CopyName("local", buffer, size); }

int CAlignmentLocalReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading Local format...", "");
    std::string line;
    const int firstRow = m_pStore->GetRowsNum();
    int rows = 0;
    if (IsStopped() || !ReadLine(line)) return 0;
    if (!line.empty() && line[0] == '>')
        m_pStore->SetSequenceID(line.c_str() + 1, firstRow + rows++);
    else
        NoteSkippedLine(line);
    if (IsStopped() || !ReadLine(line)) return 0;
    const size_t nameEnd = line.find(' ');
    m_pStore->SetSequenceID(line.substr(0, nameEnd).c_str(), firstRow + rows++);
    // The subject's description after its name ("subject 120 aa") is held by no row.
    NoteDescription(line, nameEnd);
    std::vector<std::string> block(static_cast<size_t>(rows));
    int blockStart = 0;
    for (;;) {
        for (int skip = 0; skip < 2; ++skip) {
            if (IsStopped()) return 0;
            if (!ReadLine(line)) return blockStart > 0 ? 1 : 0;
            NoteTextLine(line);
        }
        for (int k = 0; k < rows; ++k) {
            if (IsStopped() || !ReadLine(line)) return 0;
            // The first word and the delimiters after it are skipped; the rest are the symbols. The word
            // is the format's when it is the row's name.
            const char* end = line.data() + line.size();
            const char* wordEnd = AlignmentText::FindDelimiter(line.data(), end);
            const char* p = AlignmentText::SkipDelimiters(wordEnd, end);
            if (p == end) return 0;
            const char* name = m_pStore->GetSequenceIDPointer(firstRow + k);
            if (line.compare(0, static_cast<size_t>(wordEnd - line.data()), name ? name : "") != 0)
                NoteLineText("The text before the residues", line, 0, static_cast<size_t>(wordEnd - line.data()));
            block[static_cast<size_t>(k)].assign(p, end);
        }
        const int width = SetBlockSymbols(blockStart, firstRow, block);
        if (width < 0) return 0;
        blockStart += width;
        if (IsStopped() || !ReadLine(line)) return 0;
        NoteTextLine(line);
    }
}
