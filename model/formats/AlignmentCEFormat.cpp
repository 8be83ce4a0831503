// CE: "Chain " header lines name the rows (the name follows the first ':', the chain the second), an
// "Alignment length" line, then blocks of one "Chain n: start symbols" line per row, in header order.
// What the rows and the format's numbers do not hold is noted: no writer gives it back.
#include "model/formats/AlignmentCEFormat.h"

#include <string>
#include <vector>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentTextScan.h"

namespace {

bool IsChainLine(const std::string& line) { return line.compare(0, 6, "Chain ") == 0; }

// Position after the word from p on and the delimiters after it.
size_t AfterWord(const std::string& line, size_t p) {
    const char* end = line.data() + line.size();
    return static_cast<size_t>(AlignmentText::SkipDelimiters(AlignmentText::FindDelimiter(line.data() + p, end), end) - line.data());
}

// Position after the word holding the first ':' and the delimiters after it; npos without ':'.
size_t AfterColonWord(const std::string& line) {
    size_t p = line.find(':');
    if (p == std::string::npos) return p;
    return AfterWord(line, p + 1);
}

}  // namespace

void CAlignmentCEReader::GetName(char* buffer, int size) { CopyName("ce", buffer, size); }

int CAlignmentCEReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading CE format...", "");
    std::string line;
    const int firstRow = m_pStore->GetRowsNum();
    int rows = 0;
    // The line after the Chain lines ("Alignment length = 224"), judged once the columns are known.
    std::string lengthLine;
    for (;;) {
        if (IsStopped() || !ReadLine(line)) return 0;
        if (line.empty()) continue;
        if (!IsChainLine(line)) {
            if (rows > 0) {
                lengthLine = line;
                break;
            }
            NoteSkippedLine(line);
            continue;
        }
        const size_t start = AfterColonWord(line);
        if (start == std::string::npos || start >= line.size()) {
            NoteSkippedLine(line);  // no name to take
            continue;
        }
        const size_t end = line.find(':', start);
        const std::string id = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The chain after the second ':' ("1a0q_L:L") goes with the format.
        if (end != std::string::npos) NoteLineText("The text after the second ':'", line, end + 1);
        m_pStore->SetSequenceID(id.c_str(), firstRow + rows);
        ++rows;
    }
    // The end of the text: the length line is the format's when it states the alignment's length.
    auto finish = [&]() {
        if (lengthLine != "Alignment length = " + std::to_string(m_pStore->GetColsNum())) NoteSkippedLine(lengthLine);
        return 1;
    };
    std::vector<std::string> block(static_cast<size_t>(rows));
    // Residues of each row so far: a block's start number is the format's when it numbers the row's
    // next residue from 1.
    std::vector<long long> residues(static_cast<size_t>(rows), 0);
    int blockStart = 0;
    for (;;) {
        do {
            if (IsStopped()) return 0;
            if (!ReadLine(line)) return finish();
            if (!IsChainLine(line)) NoteSkippedLine(line);
        } while (!IsChainLine(line));
        for (int k = 0; k < rows; ++k) {
            if (k > 0 && (IsStopped() || !ReadLine(line))) return 0;
            // After the ':' word: the start number, delimiters, then the symbols to the end of the line.
            const size_t number = AfterColonWord(line);
            if (number == std::string::npos || number >= line.size()) return 0;
            const size_t p = AfterWord(line, number);
            if (p >= line.size()) return 0;
            std::string& text = block[static_cast<size_t>(k)];
            text.assign(line, p, std::string::npos);
            long long& count = residues[static_cast<size_t>(k)];
            const std::string expected = std::to_string(count + 1);
            if (line.compare(number, expected.size(), expected) != 0 ||
                !AlignmentText::IsDelimiter(line[number + expected.size()]))
                NoteLineText("The text before the residues", line, number, p);
            for (char c : text) count += IsGapSymbol(c) ? 0 : 1;
        }
        const int width = SetBlockSymbols(blockStart, firstRow, block);
        if (width < 0) return 0;
        blockStart += width;
        // The line after a block, empty in CE's output, is not read for rows.
        if (!ReadLine(line)) return finish();
        NoteSkippedLine(line);
    }
}
