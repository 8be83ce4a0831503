// CE: "Chain " header lines name the rows (the name follows the first ':'), then blocks of one
// "Chain n: start symbols" line per row, in header order.
#include "model/formats/AlignmentCEFormat.h"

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
    for (;;) {
        if (IsStopped() || !ReadLine(line)) return 0;
        if (line.empty()) continue;
        if (!IsChainLine(line)) {
            if (rows > 0) break;
            continue;
        }
        const size_t start = AfterColonWord(line);
        if (start == std::string::npos || start >= line.size()) continue;  // no name to take
        const size_t end = line.find(':', start);
        const std::string id = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        m_pStore->SetSequenceID(id.c_str(), firstRow + rows);
        ++rows;
    }
    std::vector<std::string> block(static_cast<size_t>(rows));
    int blockStart = 0;
    for (;;) {
        do {
            if (IsStopped()) return 0;
            if (!ReadLine(line)) return 1;
        } while (!IsChainLine(line));
        for (int k = 0; k < rows; ++k) {
            if (k > 0 && (IsStopped() || !ReadLine(line))) return 0;
            // After the ':' word: the start number, delimiters, then the symbols to the end of the line.
            size_t p = AfterColonWord(line);
            if (p == std::string::npos || p >= line.size()) return 0;
            p = AfterWord(line, p);
            if (p >= line.size()) return 0;
            block[static_cast<size_t>(k)].assign(line, p, std::string::npos);
        }
        const int width = SetBlockSymbols(blockStart, firstRow, block);
        if (width < 0) return 0;
        blockStart += width;
        // The line after a block is read and not looked at.
        if (!ReadLine(line)) return 1;
    }
}
