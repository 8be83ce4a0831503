// What a reader noted of a file beyond its rows: the lines of text it skipped that the rows do not
// hold, the text beside the rows on the lines it read, MSF row weights, PIR sequence-type codes, rows
// shorter than the alignment and gaps written '.' or '~', and what the writers give back: the header
// of CLUSTAL text and whether it had conservation lines and residue counts, the words that name MSF
// text, the Stockholm markup of text read as pfam. A store keeps the notes with its alignment, so that
// a save over the file can say what it would not give back. Every line of a file is accounted for: it
// goes into the rows, into these notes, or it is layout that the writers make again from the rows
// (format words and versions, rulers, conservation marks, residue counts, lengths, checksums, blank
// lines); marks, counts, lengths and checksums of the file that do not fit its rows are noted as text
// beside the rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAlignmentStore;

// A column-bound annotation of Stockholm text: a "#=GR row feature text" line (row not empty) or a
// "#=GC feature text" line, its text joined over the file's blocks as the rows are.
struct SStockholmColumnLine {
    std::string row;
    std::string feature;
    std::string text;
    // The file's lines of it (one per block), and whether it can be given back as it was read: not
    // where it names no row of the alignment or is not as wide as it (known once every row was read).
    int fileLines = 0;
    enum EMisfit { FITS, NAMES_NO_ROW, OTHER_WIDTH } misfit = FITS;
    // The line's label as it stands before the text: "#=GR row feature" or "#=GC feature".
    std::string Label() const { return row.empty() ? "#=GC " + feature : "#=GR " + row + " " + feature; }
};

class CAlignmentReadNotes {
public:
    // Lines the reader skipped that hold text the rows do not (annotations, comments), which no writer
    // gives back. Layout the writers make again (headers, rulers, conservation marks, blank lines) is
    // not counted.
    int m_skippedLines = 0;
    // Description lines that hold text (PIR's line after each header, LOCAL's text after the subject's
    // name), which no writer gives back.
    int m_descriptions = 0;
    // Rows shorter than the alignment (their record or line ended early), which every writer fills up
    // to the alignment's width.
    int m_shortRows = 0;
    // Gap cells written '.' or '~' (Stockholm's insert columns, the end gaps of MSF rows), which the
    // clustal writer writes as '-'.
    int m_otherGaps = 0;
    // Text beside the rows on lines the reader read (the rows' lines, or the format's header and name
    // lines), which no writer gives back: per kind, what it is ("The text after '*'") and on how many
    // lines it stands.
    struct SLineText {
        std::string what;
        int lines = 0;
        bool operator==(const SLineText& other) const { return what == other.what && lines == other.lines; }
    };
    std::vector<SLineText> m_lineTexts;
    void AddLineText(const char* what);
    // Text follows the line that ends the alignment (m_endMark: "//", or "*" in blc), such as a further
    // alignment: it is not read.
    bool m_textAfterEnd = false;
    std::string m_endMark = "//";
    // Rows whose MSF weight ("Weight:") is not 1, which no writer gives back: the msf writer weighs
    // every row 1.0.
    int m_rowWeights = 0;
    // The sequence-type code of each record read from PIR text, by row (">DL;" gives "DL"); empty
    // where every record had "P1". The pir writer writes them back.
    std::vector<std::string> m_typeCodes;
    // The code the pir writer gives row: the one read, else "P1".
    const std::string& TypeCode(int row) const;
    // The header line of CLUSTAL text as read ("CLUSTAL O(1.2.4) multiple sequence alignment"), which
    // the clustal writer writes back; empty for other text.
    std::string m_clustalHeader;
    // The conservation lines (marks under a block) and the residue counts (a number after a row's
    // symbols) of CLUSTAL text: where it had any, the clustal writer makes them from the rows.
    int m_clustalMarks = 0;
    int m_clustalCounts = 0;
    // The words that name MSF text, which the msf writer writes back: its marker line as read
    // ("!!NA_MULTIPLE_ALIGNMENT 1.0"; empty without one), whether a "PileUp" line stood in its header,
    // and the sequence type of its MSF line ('N', 'P'; 0 without one).
    std::string m_msfMarker;
    bool m_msfPileUp = false;
    char m_msfType = 0;
    // The line with the star that starts BLC text's columns, as the format has it ("* iteration 1"; empty
    // for other text), which the blc writer writes back.
    std::string m_blcHeader;

    // ---- Stockholm markup, kept by the pfam reader for the pfam writer
    // The '#' lines that are not bound to columns, in file order: "# STOCKHOLM 1.0", #=GF, #=GS, comments.
    std::vector<std::string> m_fileLines;
    // The #=GR and #=GC annotations in the order they first came, and the file's lines of them (one
    // per annotation and block).
    std::vector<SStockholmColumnLine> m_columnLines;
    int m_columnLineCount = 0;
    // The alignment ended with "//".
    bool m_bEnd = false;
    // Whether a column line fits the rows as read (misfit FITS), and then RowsFingerprint of those
    // rows: such lines fit a store only while its rows are these.
    bool m_bColumnLinesRead = false;
    uint64_t m_rowsAsRead = 0;

    bool HasStockholmMarkup() const { return !m_fileLines.empty() || !m_columnLines.empty() || m_bEnd; }
    // The column lines describe store's columns: its rows are as they were read.
    bool ColumnLinesFit(const CAlignmentStore& store) const;

    // What a save of store in format (any case) would not give back of the file it was read from.
    struct SLoss {
        int annotationLines = 0;  // annotation and comment lines
        int descriptions = 0;     // PIR and LOCAL descriptions
        int shortRows = 0;        // rows shorter than the alignment, filled up with gaps
        int otherGaps = 0;        // gaps written '.' or '~' that the save writes as '-'
        int columnLines = 0;      // Stockholm column annotations that no longer fit the edited columns
        bool textAfterEnd = false;
        int rowWeights = 0;       // MSF row weights other than 1
        int noRowLines = 0;       // #=GR lines that name no row of the alignment
        int otherWidthLines = 0;  // column annotations not as wide as the alignment
        std::vector<SLineText> lineTexts;  // text beside the rows on the lines read
        std::string endMark = "//";        // the mark that ends the alignment, for textAfterEnd
        // PIR records whose sequence-type code the save would not write back as the file holds it,
        // and those codes, each once, in file order (">DL;").
        int typeCodes = 0;
        std::vector<std::string> lostTypeCodes;
    };
    // The type codes come from these notes (the file's) against those the pir writer would write,
    // which it takes from store's own read notes.
    SLoss NotWrittenBack(const CAlignmentStore& store, const std::string& format) const;
};

// A 64-bit hash of store's rows as a writer takes them: each row's name, then its cells with every
// gap as '-'. Two stores with the same hash hold the same rows for every practical purpose.
uint64_t RowsFingerprint(const CAlignmentStore& store);
// The Stockholm header as the format has it ("# STOCKHOLM 1.0"): the format's own line, which its
// writers make anew. Other text on it is the file's.
bool IsStockholmHeader(const std::string& line);
