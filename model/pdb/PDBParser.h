// Reads a PDB coordinate file, line by line from a line source, into molecule trees: chains,
// residues and atoms, the HELIX, SHEET and TURN features, covalent and backbone hydrogen bonds,
// secondary-structure axes and the file's text. Two columns beyond the standard 80 carry a charge
// (82-88) and a hydrophobicity (90-96) per atom. Multi-model files give one chosen model or one
// molecule per model.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "model/Vector.h"

class CAtom;
class CChain;
class CDataSource;
class CMolecule;
class CProcessListener;
class CResidue;

class CPDBParser {
public:
    CPDBParser();
    // The molecules of the last Parse are not deleted: they belong to whoever took them.
    virtual ~CPDBParser();
    CPDBParser(const CPDBParser&) = delete;
    CPDBParser& operator=(const CPDBParser&) = delete;

    void SetSource(CDataSource* source) { m_source = source; }
    // Size of the input in bytes (a file's length): the base of the progress percentage (none:
    // progress stays 0) and the estimate that sizes a molecule's blocks and its list of kept lines
    // before its atoms are read.
    void SetSize(int size) { m_totalSize = m_estimatedSize = size; }
    // A size the input's sender claims (a server's size line): the base of the progress only. Memory
    // grows with what arrives, since a false claim would reserve it for text that never comes.
    void SetSizeHint(int size) {
        m_totalSize = size;
        m_estimatedSize = 0;
    }
    void SetProcessListener(CProcessListener* listener) { m_listener = listener; }
    // True: every model becomes a molecule of its own. False: only model SetNMRModel is read.
    void SetAllNMRMode(bool all) { m_allModels = all; }
    void SetNMRModel(int model) { m_modelNumber = model; }

    // Reads the whole source; the molecules are then in GetMolecules. A Stop from another thread
    // ends it at the next line and leaves no molecule. Throws what allocation throws, after
    // deleting every molecule it built.
    void Parse();
    // The finished molecules as plain pointers; the caller copies them out and owns them.
    CVector_CNode* GetMolecules() { return m_molecules.get(); }
    // The molecule under construction; null outside Parse.
    CMolecule* GetMolecule() { return m_current.get(); }
    void Stop() { m_stop.store(true); }
    // Deletes the molecule under construction and every molecule of the list.
    void CleanUp();

    // Lines of the last Parse that could not be read (a NUL or another control character in them, or
    // wider than MAX_RECORD_WIDTH) and were left out, and the words for the load's message: "12 lines
    // could not be read", empty when every line was read.
    int GetSkippedLineCount() const { return m_skippedLines; }
    std::string GetSkippedLinesText() const;

    // True for a line that cannot be read as a record (a NUL or another control character in it):
    // its fields may be cut anywhere, so Parse leaves it out and counts it.
    static bool IsDamagedLine(const std::string& line);

    // Line helpers shared with the program's other fixed-column readers.
    // 1 when text is at least as long as prefix and begins with it.
    static int startwith(const char* text, const char* prefix);
    // An integer from columns start + 1 .. start + length (start is 0-based): digits accumulate,
    // a '-' anywhere negates, everything else is skipped; columns past the line's end are blanks.
    static int ReadValue(unsigned start, unsigned length, const char* line);
    // A decimal from the same kind of range; the number of decimals comes from the text (precision
    // is not used). 0 when the line ends before start.
    static float ReadFloatValue(unsigned start, unsigned length, int precision, const char* line);

    // Longest line held: a longer one is cut to it, and its rest is never read as a record of its own.
    static const int MAX_LINE = 201;
    // Widest line that is still a record. Records are 80 columns, 96 with the charge and
    // hydrophobicity columns; files padded with blanks or carrying extra columns reach some hundreds.
    // A longer line is damaged (binary data, lines run together): it is left out and counted, never
    // read as a record from its first MAX_LINE characters.
    static const int MAX_RECORD_WIDTH = 1024;

private:
    struct CHelixRecord;
    struct CTurnRecord;
    struct CStrandRecord;
    struct CSheetRecord;
    struct CParseState;
    struct CRecordCache;

    void ParseLines(CParseState& state);
    void FinishMolecules(CParseState& state);
    void ProcessAtomRecord(int heteroMask);
    void ProcessAtom(int serial, char* name, int element, float x, float y, float z, float charge,
                     float hydrophobicity, int flags);
    void ProcessChain(int heteroMask);
    void ProcessResidue();
    void ProcessHelixRecord();
    void ProcessSheetRecord();
    void ProcessTurnRecord();
    void AddFeatures(CMolecule* molecule);
    using COwnLines = std::vector<char*>;
    // The molecule's text: copies of the header lines, its own lines (kept in its blocks as they
    // were read) and copies of the trailer lines.
    void CopyDataText(CMolecule* molecule, const std::vector<std::string>& header, COwnLines& own,
                      const std::vector<std::string>& trailer);
    // Keeps the current line as one of the current molecule's own lines.
    void KeepOwnLine(CParseState& state);
    // Makes the molecule under construction; estimated tells whether the rest of the input is
    // taken as its size (a model of an ensemble is not).
    void CreateMolecule(bool estimated);
    // Adds the atoms read for the current residue to it, its atom list sized once.
    void FlushResidueAtoms();
    // The element of the current atom record.
    int AtomElement(const std::string& name) const;
    void ReportProgress(CParseState& state);
    void StartMolecule(CParseState& state, bool identified);
    void EndMolecule(CParseState& state);

    CProcessListener* m_listener = nullptr;
    CDataSource* m_source = nullptr;
    int m_totalSize = 0;      // the base of the progress
    int m_estimatedSize = 0;  // the input's own size, 0 when unknown or only claimed
    long long m_bytesRead = 0;
    int m_skippedLines = 0;
    std::unique_ptr<CMolecule> m_current;
    std::unique_ptr<CVector_CNode> m_molecules;
    std::vector<COwnLines> m_ownLines;  // per finished molecule, in list order
    std::vector<CHelixRecord> m_helices;
    std::vector<CTurnRecord> m_turns;
    std::vector<CSheetRecord> m_sheets;
    std::string m_lineText;   // the current line, at most MAX_LINE characters
    const char* m_line = "";  // its characters
    size_t m_lineLength = 0;
    CChain* m_currentChain = nullptr;
    CResidue* m_currentResidue = nullptr;
    std::vector<CAtom*> m_residueAtoms;  // atoms of m_currentResidue not yet added to it
    int m_modelNumber = 1;
    bool m_allModels = false;
    int m_currentSheet = -1;  // index into m_sheets, -1 for none
    std::unique_ptr<CRecordCache> m_cache;  // names and elements of atom records already seen
    std::atomic<bool> m_stop{false};
};
