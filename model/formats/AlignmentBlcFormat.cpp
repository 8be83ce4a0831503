// BLC: '>' lines name the rows; after the "* iteration" line each line is one alignment column, the
// symbol of row r at the position of the star plus r; a line with a star at the same place ends it.
// The writer gives the iteration line back; text before the star's column, and after a star but for
// the iteration, is noted: no writer gives it back.
#include "model/formats/AlignmentBlcFormat.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentReadNotes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Columns gathered before they are placed.
constexpr size_t kBlock = 64;

// What the reader notes of the text beside the columns, which no writer gives back.
constexpr const char* kBeforeColumns = "The text before the alignment's columns";
constexpr const char* kAfterStar = "The text after '*'";

// Whether the text of the star line from from on is the format's own: nothing, or "iteration" with
// the number of the iteration that made the alignment (the writer writes "* iteration").
bool IsIterationText(const std::string& line, size_t from) {
    from = line.find_first_not_of(" \t", from);
    if (from == std::string::npos) return true;
    if (line.compare(from, 9, "iteration") != 0) return false;
    const size_t number = line.find_first_not_of(" \t", from + 9);
    if (number == std::string::npos) return true;
    return number > from + 9 && line.find_first_not_of("0123456789", number) == std::string::npos;
}

// The star line as the writer writes it back: the star, and the iteration text after it (from from on)
// with one blank between its words.
std::string IterationLine(const std::string& line, size_t from) {
    std::string text = "*";
    for (size_t p = line.find_first_not_of(" \t", from); p != std::string::npos; p = line.find_first_not_of(" \t", p)) {
        const size_t end = std::min(line.find_first_of(" \t", p), line.size());
        text += " " + line.substr(p, end - p);
        p = end;
    }
    return text;
}

#if defined(__SSE2__)
// Transposes 16 x 16 characters: character k of run i (runs at from, one every fromStep) goes to
// place i of run k (runs at to, one every toStep). Four rounds of interleaving pair up 1, 2, 4 and
// then 8 characters that belong to the same place k.
void Transpose16(const char* from, size_t fromStep, char* to, size_t toStep) {
    __m128i x[16], s1[16], s2[16], s3[16];
    for (int i = 0; i < 16; ++i) x[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + static_cast<size_t>(i) * fromStep));
    // s1[2i], s1[2i + 1]: runs 2i and 2i + 1 paired at places 0-7 and 8-15.
    for (int i = 0; i < 8; ++i) {
        s1[2 * i] = _mm_unpacklo_epi8(x[2 * i], x[2 * i + 1]);
        s1[2 * i + 1] = _mm_unpackhi_epi8(x[2 * i], x[2 * i + 1]);
    }
    // s2[4q + i]: runs 4i to 4i + 3 at places 4q to 4q + 3.
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 4; ++i) {
            s2[(2 * h) * 4 + i] = _mm_unpacklo_epi16(s1[4 * i + h], s1[4 * i + 2 + h]);
            s2[(2 * h + 1) * 4 + i] = _mm_unpackhi_epi16(s1[4 * i + h], s1[4 * i + 2 + h]);
        }
    // s3[2d + m]: runs 8m to 8m + 7 at places 2d and 2d + 1.
    for (int q = 0; q < 4; ++q)
        for (int m = 0; m < 2; ++m) {
            s3[(2 * q) * 2 + m] = _mm_unpacklo_epi32(s2[q * 4 + 2 * m], s2[q * 4 + 2 * m + 1]);
            s3[(2 * q + 1) * 2 + m] = _mm_unpackhi_epi32(s2[q * 4 + 2 * m], s2[q * 4 + 2 * m + 1]);
        }
    for (int d = 0; d < 8; ++d) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + static_cast<size_t>(2 * d) * toStep),
                         _mm_unpacklo_epi64(s3[2 * d], s3[2 * d + 1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + static_cast<size_t>(2 * d + 1) * toStep),
                         _mm_unpackhi_epi64(s3[2 * d], s3[2 * d + 1]));
    }
}
#endif

// Puts the first count runs of width characters at from (one every width) into rows: character r
// of run j goes to to[r * kBlock + j].
void Transpose(const char* from, size_t width, size_t count, char* to) {
    size_t rows16 = 0, count16 = 0;
#if defined(__SSE2__)
    rows16 = width / 16 * 16;
    count16 = count / 16 * 16;
    for (size_t r = 0; r < rows16; r += 16)
        for (size_t j = 0; j < count16; j += 16) Transpose16(from + j * width + r, width, to + r * kBlock + j, kBlock);
#endif
    for (size_t r = 0; r < width; ++r)
        for (size_t j = r < rows16 ? count16 : 0; j < count; ++j) to[r * kBlock + j] = from[j * width + r];
}

}  // namespace

void CAlignmentBlcReader::GetName(char* buffer, int size) { CopyName("blc", buffer, size); }

int CAlignmentBlcReader::InternalRead() {
    const int state = BeginRead();
    if (state >= 0) return state;
    OnProgress("Reading BLC format...", "");
    std::string line;
    // Rows the store already holds stay; the file's rows follow them.
    const int firstRow = m_pStore->GetRowsNum();
    int rows = 0;
    size_t start = 0;
    // Header: '>' lines up to the line with the star.
    for (;;) {
        if (IsStopped() || !ReadLine(line) || line.empty()) return 0;
        if (line[0] != '>') {
            start = line.find('*');
            if (start == std::string::npos) return 0;
            NoteLineText(kBeforeColumns, line, 0, start);
            if (!IsIterationText(line, start + 1)) Notes().AddLineText(kAfterStar);
            else Notes().m_blcHeader = IterationLine(line, start + 1);
            break;
        }
        BeginNewSequenceLine();
        m_pStore->SetCurrentSequenceID(line.c_str() + 1);
        ++rows;
    }
    // The column lines are gathered kBlock at a time, each made up to the row count with gaps, turned
    // into rows and placed with one call per row. A row that a short line leaves out gets no cell in that
    // column: a hole inside the row is a gap cell (as the store fills skipped cells), and the row
    // ends at its last cell.
    const size_t width = static_cast<size_t>(rows);
    std::string columns(kBlock * width, '-');  // column j of the block at j * width
    std::string cells(kBlock * width, '-');    // the same block by rows: row r at r * kBlock
    std::vector<size_t> lengths;               // cells of each gathered column
    lengths.reserve(kBlock);
    int blockStart = 0;
    auto placeBlock = [&]() {
        const size_t count = lengths.size();
        size_t shortest = width, longest = 0;
        for (size_t length : lengths) {
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
        }
        Transpose(columns.data(), width, count, &cells[0]);
        for (size_t r = 0; r < longest; ++r) {
            size_t used = count;
            if (r >= shortest)
                while (lengths[used - 1] <= r) --used;
            const char* row = cells.data() + r * kBlock;
            if (!SetSymbols(blockStart, firstRow + static_cast<int>(r), row, row + used)) return false;
        }
        blockStart += static_cast<int>(count);
        lengths.clear();
        return true;
    };
    for (;;) {
        do {
            if (IsStopped() || !ReadLine(line)) return 0;
        } while (line.empty());
        const size_t star = line.find('*');
        NoteLineText(kBeforeColumns, line, 0, std::min(start, star));
        if (star != std::string::npos) {
            if (star != start || !placeBlock()) return 0;
            // The line with the star ends the alignment: what follows it, on its line too, is not read.
            NoteLineText(kAfterStar, line, star + 1);
            NoteTextAfterEnd("*");
            return 1;
        }
        if (line.size() > start + width) return 0;
        const size_t length = line.size() > start ? line.size() - start : 0;
        char* column = &columns[lengths.size() * width];
        std::copy(line.data() + start, line.data() + start + length, column);
        std::fill(column + length, column + width, '-');
        lengths.push_back(length);
        if (lengths.size() == kBlock && !placeBlock()) return 0;
    }
}

CAlignmentBlcWriter::CAlignmentBlcWriter() {
    SetName("blc", ID_LINE);
    // The reader keeps the blanks and tabs of a column line as cells, but at the line's end.
    m_bWritesBlankCells = true;
}

bool CAlignmentBlcWriter::CheckLayout() {
    // A column line holding '*' is read as the end of the alignment.
    for (int r = 0; r < m_rows; ++r)
        if (const void* star = std::memchr(RowCells(r), '*', static_cast<size_t>(m_columns)))
            return Refuse(r, "'*' in column " + std::to_string(static_cast<const char*>(star) - RowCells(r) + 1) +
                                 " would end the alignment in blc format");
    // The last row's cell ends each column line, where a blank or a tab would be taken for layout.
    return RefuseBlankCells(m_rows - 1, m_rows, 0, m_columns,
                            "is the last cell of its column's line, and a line's last blanks and tabs are layout in "
                            "blc format");
}

int CAlignmentBlcWriter::InternalWrite() {
    if (!IsStateValid()) return 0;
    if (!BeginWrite()) return 0;
    for (int r = 0; r < m_rows; ++r) {
        if (IsStopped()) return 0;
        WriteLine(">" + m_ids[static_cast<size_t>(r)]);
    }
    // The iteration line the text was read with, or the format's own.
    const std::shared_ptr<const CAlignmentReadNotes>& read = m_pStore->GetReadNotes();
    CAlignmentReadNotes& written = WrittenNotes();
    written.m_blcHeader = read && !read->m_blcHeader.empty() ? read->m_blcHeader : "* iteration";
    WriteLine(written.m_blcHeader);
    // Each line is a column, so the rows' characters are turned round a band of columns at a time:
    // every row's characters for the band are read once, in order, into the band's lines.
    std::vector<std::string> lines(std::min(static_cast<size_t>(m_columns), kBlock),
                                   std::string(static_cast<size_t>(m_rows), ' '));
    for (int first = 0; first < m_columns; first += static_cast<int>(kBlock)) {
        if (IsStopped()) return 0;
        const int width = std::min(static_cast<int>(kBlock), m_columns - first);
        for (int r = 0; r < m_rows; ++r) {
            const char* cells = RowCells(r) + first;
            for (int i = 0; i < width; ++i) lines[static_cast<size_t>(i)][static_cast<size_t>(r)] = cells[i];
        }
        for (int i = 0; i < width; ++i) {
            WriteLine(lines[static_cast<size_t>(i)]);
            OnProgress("Writing BLC format...", 1);
        }
    }
    WriteLine("*");
    return 1;
}
