// Reads a PDB coordinate file into molecule trees.
#include "model/pdb/PDBParser.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "basekit/ProcessListener.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/DataSource.h"
#include "model/ElementTable.h"
#include "model/Feature.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/Sheet.h"
#include "model/formats/AlignmentTextScan.h"
#include "model/pdb/PDBColumns.h"
#include "model/pdb/RelationManager.h"

using namespace pdbcolumns;

struct CPDBParser::CHelixRecord {
    std::string id, comment;
    int serial, first, last, helixClass, length;
    char chain, firstCode, lastCode;
};

struct CPDBParser::CTurnRecord {
    std::string id, comment;
    int serial, first, last;
    char chain, firstCode, lastCode;
};

struct CPDBParser::CStrandRecord {
    std::string sheetId, regAtom, prevAtom;
    int strand, first, last, regResidue, prevResidue, sense;
    char chain, regChain, prevChain, firstCode, lastCode;
};

struct CPDBParser::CSheetRecord {
    std::string id;
    char chain;
    std::vector<CStrandRecord> strands;
};

// What an atom record's name and element columns (13-16 and 77-78) gave: records with the same
// six characters there share the name, the element and the CA test. The interned name belongs to one
// molecule; so does the list of element symbols already added to a molecule's table.
struct CPDBParser::CRecordCache {
    static const int SIZE = 512;  // a power of two, well above the distinct names of one entry
    struct CEntry {
        unsigned long long key = 0;  // the six characters, with bit 63 set in a used slot
        const CMolecule* molecule = nullptr;
        char* name = nullptr;
        int element = 0;
        bool ca = false;             // column 13 blank and the name "CA"
    };
    CEntry entries[SIZE];
    const CMolecule* elementsOf = nullptr;
    bool elementAdded[CElementsManager::ELEMENT_COUNT] = {};

    void Reset() {
        for (CEntry& e : entries) e = CEntry();
        elementsOf = nullptr;
    }
};

// Values local to one Parse.
struct CPDBParser::CParseState {
    std::string headerName, headerId;
    int modelCounter = 0;
    int lastPercent = -1;
    int atomCount = 0;
    std::vector<std::string> headerLines, trailerLines;
    std::vector<char*> ownLines;  // in the current molecule's blocks
    bool inModel = true, headerFlag = true, trailerFlag = false;
};

namespace {

const int UNKNOWN_ELEMENT = 103;
const int HYDROGEN = 0;
const char* const LOAD_TEXT = "Load data";

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A control character other than a tab (a NUL of a damaged file) makes a line unreadable.
bool IsControl(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// An insertion code column: a letter, or blank (a digit there belongs to the number).
char InsertionCode(const char* line, size_t length, size_t column) {
    const char code = CharAt(line, length, column);
    return std::isdigit(static_cast<unsigned char>(code)) ? ' ' : code;
}

void SetInsertionCodes(CFeature* feature, char first, char last) {
    feature->m_firstInsertionCode = first;
    feature->m_lastInsertionCode = last;
}

}  // namespace

CPDBParser::CPDBParser() : m_molecules(new CVector_CNode()), m_cache(new CRecordCache()) {}

CPDBParser::~CPDBParser() {
    // The molecules of the list belong to the caller; one still under construction is ours.
    m_molecules->RemoveAllElements();
}

int CPDBParser::startwith(const char* text, const char* prefix) { return StartsWith(text, prefix); }

bool CPDBParser::IsDamagedLine(const std::string& line) {
    // The chunked scan for bytes other than printable ASCII finds none in almost every line; what it
    // finds (a tab, a high byte, a control) is looked at one by one.
    const char* end = line.data() + line.size();
    for (const char* p = AlignmentText::FindUnusual(line.data(), end); p != end;
         p = AlignmentText::FindUnusual(p + 1, end))
        if (IsControl(*p)) return true;
    return false;
}

int CPDBParser::ReadValue(unsigned start, unsigned length, const char* line) {
    return line ? ReadInt(line, std::strlen(line), start, length) : 0;
}

float CPDBParser::ReadFloatValue(unsigned start, unsigned length, int, const char* line) {
    return line ? ReadFloat(line, std::strlen(line), start, length) : 0.0f;
}

std::string CPDBParser::GetSkippedLinesText() const {
    if (m_skippedLines == 0) return std::string();
    return std::to_string(m_skippedLines) + (m_skippedLines == 1 ? " line" : " lines") + " could not be read";
}

void CPDBParser::CleanUp() {
    m_current.reset();
    for (int i = 0; i < m_molecules->Size(); ++i) delete static_cast<CMolecule*>(m_molecules->Get(i));
    m_molecules->RemoveAllElements();
    m_ownLines.clear();
}

void CPDBParser::Parse() {
    m_stop.store(false);
    m_molecules->RemoveAllElements();
    m_ownLines.clear();
    m_helices.clear();
    m_turns.clear();
    m_sheets.clear();
    m_current.reset();
    m_currentChain = nullptr;
    m_currentResidue = nullptr;
    m_residueAtoms.clear();
    m_currentSheet = -1;
    m_bytesRead = 0;
    m_skippedLines = 0;
    m_cache->Reset();
    std::time_t start = std::time(nullptr);

    CParseState state;
    try {
        ParseLines(state);
        FinishMolecules(state);
    } catch (...) {
        m_residueAtoms.clear();
        CleanUp();
        m_helices.clear();
        m_turns.clear();
        m_sheets.clear();
            throw;
    }
    m_helices.clear();
    m_turns.clear();
    m_sheets.clear();
    if (m_stop.load()) CleanUp();

    std::time_t end = std::time(nullptr);
    std::printf("end time : %ld\nstart time: %ld\ntime for parse: %ld\n", static_cast<long>(end),
                static_cast<long>(start), static_cast<long>(end - start));
}

void CPDBParser::CreateMolecule(bool estimated) {
    m_current.reset(new CMolecule());
    // A record line holds 80 columns and its line end: the rest of the input bounds the atoms. A
    // model of an ensemble takes what the model before it took.
    if (estimated && m_estimatedSize > m_bytesRead)
        m_current->ExpectAtoms(static_cast<int>((m_estimatedSize - m_bytesRead) / 81));
    else if (!estimated && m_molecules->Size() > 0)
        m_current->ExpectAs(*static_cast<CMolecule*>(m_molecules->Get(m_molecules->Size() - 1)));
}

void CPDBParser::StartMolecule(CParseState& state, bool identified) {
    if (!m_current) CreateMolecule(false);
    if (!identified) return;
    if (!IsBlank(state.headerId)) m_current->SetID(state.headerId.c_str());
    m_current->SetName(state.headerName.c_str());
}

void CPDBParser::EndMolecule(CParseState& state) {
    FlushResidueAtoms();
    if (m_current) {
        m_ownLines.push_back(std::move(state.ownLines));
        m_molecules->Add(m_current.release());
    }
    state.ownLines.clear();
    m_currentChain = nullptr;
    m_currentResidue = nullptr;
    m_currentSheet = -1;
}

void CPDBParser::ParseLines(CParseState& state) {
    if (!m_source) return;
    std::string line;
    // One record a line: the tail of a line beyond any record's width is skipped while reading,
    // never held, and the line is left out; a line up to that width is cut to MAX_LINE characters.
    while (!m_stop.load()) {
        const int got = m_source->ReadLine(line, MAX_RECORD_WIDTH);
        if (!got) break;
        m_bytesRead += static_cast<long long>(line.size()) + 1;
        if (got == 2 || IsDamagedLine(line)) {
            ++m_skippedLines;
            continue;
        }
        if (line.size() > static_cast<size_t>(MAX_LINE)) line.resize(MAX_LINE);
        m_lineText.swap(line);
        m_line = m_lineText.c_str();
        m_lineLength = m_lineText.size();

        if (StartsWith(m_line, "HEADER")) {
            state.headerName = m_lineLength > 50 ? ReadText(m_line, m_lineLength, 7, 42)
                                                 : (m_lineLength > 7 ? m_lineText.substr(7) : std::string());
            state.headerId = m_lineLength > 66 ? ReadText(m_line, m_lineLength, 62, 4) : std::string();
        } else if (StartsWith(m_line, "ATOM")) {
            if (!state.inModel) continue;
            state.headerFlag = state.trailerFlag = false;
            if (!m_current) {
                CreateMolecule(true);
                StartMolecule(state, true);
            }
            ProcessAtomRecord(0);
            ++state.atomCount;
        } else if (StartsWith(m_line, "HETATM")) {
            if (!state.inModel) continue;
            state.headerFlag = state.trailerFlag = false;
            ProcessAtomRecord(CNode::HETEROGEN_MASK);
            ++state.atomCount;
        } else if (StartsWith(m_line, "ENDMDL")) {
            state.trailerFlag = true;
            if (!state.inModel) {
                state.inModel = true;
                continue;
            }
            KeepOwnLine(state);
            EndMolecule(state);
            continue;
        } else if (StartsWith(m_line, "MODEL")) {
            ++state.modelCounter;
            if (m_allModels) {
                std::string n = "_" + std::to_string(state.modelCounter);
                if (state.headerId.size() >= 4) state.headerId = state.headerId.substr(0, 4) + n;
                if (state.headerName.size() >= 42) state.headerName = state.headerName.substr(0, 42) + n;
            } else if (state.modelCounter != m_modelNumber) {
                state.inModel = false;
                continue;
            } else {
                state.inModel = true;
            }
            StartMolecule(state, true);
            m_current->m_isNMR = true;
            state.headerFlag = state.trailerFlag = false;
        } else if (StartsWith(m_line, "HELIX") || StartsWith(m_line, "SHEET") || StartsWith(m_line, "TURN")) {
            if (!state.inModel) continue;
            state.headerFlag = true;
            if (m_line[0] == 'H')
                ProcessHelixRecord();
            else if (m_line[0] == 'S')
                ProcessSheetRecord();
            else
                ProcessTurnRecord();
        }

        ReportProgress(state);
        if (!state.inModel) continue;
        if (state.headerFlag)
            state.headerLines.push_back(m_lineText);
        else if (state.trailerFlag)
            state.trailerLines.push_back(m_lineText);
        else
            KeepOwnLine(state);
    }
}

void CPDBParser::KeepOwnLine(CParseState& state) {
    // Own lines come after the record that made the molecule; a stray ENDMDL before any has none
    // to belong to and is dropped, as the molecule's end would drop it.
    if (!m_current) return;
    if (state.ownLines.empty()) {
        // The list is sized once: a model has as many lines as the one before it, and the rest of
        // the input bounds them (pages of the list that stay unused are never touched).
        size_t expected = !m_ownLines.empty() ? m_ownLines.back().size()
                          : m_estimatedSize > m_bytesRead ? static_cast<size_t>(m_estimatedSize - m_bytesRead) / 81 + 1
                                                      : 0;
        state.ownLines.reserve(expected);
    }
    state.ownLines.push_back(m_current->KeepText(m_lineText.data(), m_lineText.size()));
}

void CPDBParser::ReportProgress(CParseState& state) {
    if (!m_listener) return;
    // Without a total size (or with a wrong one) the percentage stays within 0 .. 100.
    int percent = 0;
    if (m_totalSize > 0) {
        double p = static_cast<double>(m_bytesRead) / static_cast<double>(m_totalSize) * 100.0;
        percent = p >= 100.0 ? 100 : static_cast<int>(p);
    }
    if (percent != state.lastPercent) {
        m_listener->OnProgress(LOAD_TEXT, percent);
        state.lastPercent = percent;
    }
}

void CPDBParser::FinishMolecules(CParseState& state) {
    std::printf("acount: %d\n", state.atomCount);
    EndMolecule(state);

    int maxChainAtoms = 0;
    for (int i = 0; i < m_molecules->Size() && !m_stop.load(); ++i) {
        CMolecule* molecule = static_cast<CMolecule*>(m_molecules->Get(i));
        AddFeatures(molecule);
        molecule->init();
        if (molecule->m_maxChainAtoms > maxChainAtoms) maxChainAtoms = molecule->m_maxChainAtoms;
    }

    CRelationManager builder(maxChainAtoms);
    for (int i = 0; i < m_molecules->Size() && !m_stop.load(); ++i) {
        CMolecule* molecule = static_cast<CMolecule*>(m_molecules->Get(i));
        molecule->CreateRelationList(&builder);
        CopyDataText(molecule, state.headerLines, m_ownLines[static_cast<size_t>(i)], state.trailerLines);
        molecule->TrimBlocks();
    }
    m_ownLines.clear();
}

void CPDBParser::AddFeatures(CMolecule* molecule) {
    for (const CSheetRecord& s : m_sheets) {
        CSheet* sheet = new CSheet(s.id.c_str(), s.chain);
        molecule->AddSheet(sheet);
        for (const CStrandRecord& r : s.strands) {
            auto* strand = new CSheetFeature(r.sheetId.c_str(), r.strand, r.first, r.last, r.chain, r.regAtom.c_str(),
                                             r.regResidue, r.regChain, r.prevAtom.c_str(), r.prevResidue, r.prevChain,
                                             r.sense);
            SetInsertionCodes(strand, r.firstCode, r.lastCode);
            sheet->AddStrand(strand);
        }
    }
    for (const CHelixRecord& h : m_helices) {
        auto* helix = new CHelixFeature(h.id.c_str(), h.serial, h.chain, h.first, h.last, h.helixClass, h.length,
                                        h.comment.c_str());
        SetInsertionCodes(helix, h.firstCode, h.lastCode);
        molecule->AddHelix(helix);
    }
    for (const CTurnRecord& t : m_turns) {
        auto* turn = new CTurnFeature(t.id.c_str(), t.serial, t.chain, t.first, t.last, t.comment.c_str());
        SetInsertionCodes(turn, t.firstCode, t.lastCode);
        molecule->AddTurn(turn);
    }
}

void CPDBParser::CopyDataText(CMolecule* molecule, const std::vector<std::string>& header, COwnLines& own,
                              const std::vector<std::string>& trailer) {
    size_t total = header.size() + own.size() + trailer.size();
    auto lines = std::make_unique<CVector_char>(static_cast<unsigned>(total > 0 ? total : 1));
    for (const std::string& text : header) lines->Add(molecule->KeepText(text.data(), text.size()));
    for (char* text : own) lines->Add(text);
    for (const std::string& text : trailer) lines->Add(molecule->KeepText(text.data(), text.size()));
    own.clear();
    molecule->ReplaceData(lines.release());
}

int CPDBParser::AtomElement(const std::string& name) const {
    // Columns 77-78: the element symbol, right-justified, when the file carries it.
    char symbol[3] = {0, 0, 0};
    int n = 0;
    for (size_t col = 76; col <= 77; ++col) {
        char c = CharAt(m_line, m_lineLength, col);
        if (c != ' ') symbol[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (n > 0) {
        int element = CElementsManager::GetElementNo(symbol);
        if (element >= 0 && element != UNKNOWN_ELEMENT) return element;
    }
    // Otherwise from the name: a one-letter symbol stands in column 14, a two-letter one in 13-14.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))
        return CElementsManager::GetAtomRefNo(name.c_str() + 1, 1);
    bool column13Blank = CharAt(m_line, m_lineLength, 12) == ' ';
    int element = CElementsManager::GetAtomRefNo(name.c_str(), column13Blank ? 1 : 0);
    // Four-character hydrogen names (HG12, HD21) fill columns 13-16: hydrogens, not mercury.
    if (element == UNKNOWN_ELEMENT && !column13Blank && !name.empty() && name[0] == 'H') return HYDROGEN;
    return element;
}

void CPDBParser::ProcessAtomRecord(int heteroMask) {
    if (!m_current) CreateMolecule(true);

    float charge = 0.0f, hydrophobicity = 0.0f;
    int extensions = 0;
    if (m_lineLength >= 88) {
        charge = ReadFloat(m_line, m_lineLength, 81, 7);
        extensions |= CMolecule::CHARGE_EXTENSION;
    }
    if (m_lineLength >= 96) {
        hydrophobicity = ReadFloat(m_line, m_lineLength, 89, 7);
        extensions |= CMolecule::HYDROPHOBICITY_EXTENSION;
    }
    m_current->m_extensions |= extensions;

    int serial = ReadInt(m_line, m_lineLength, 6, 5);

    // The name (13-16, packed and upper-cased), its element and the CA test depend on columns
    // 13-16 and 77-78 only; a file repeats a few dozen such combinations.
    unsigned long long key = 1ull << 63;
    const size_t columns[6] = {12, 13, 14, 15, 76, 77};
    for (int k = 0; k < 6; ++k)
        key |= static_cast<unsigned long long>(static_cast<unsigned char>(CharAt(m_line, m_lineLength, columns[k])))
               << (8 * k);
    CRecordCache::CEntry& entry =
        m_cache->entries[(key * 0x9E3779B97F4A7C15ull) >> 55 & (CRecordCache::SIZE - 1)];
    if (entry.key != key || entry.molecule != m_current.get()) {
        std::string name = ReadPacked(m_line, m_lineLength, 12, 4);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (entry.key != key) {
            entry.element = AtomElement(name);
            entry.ca = CharAt(m_line, m_lineLength, 12) == ' ' && name == "CA";
            entry.key = key;
        }
        entry.name = m_current->AddAtomName(name.c_str());
        entry.molecule = m_current.get();
    }
    int caMask = entry.ca && heteroMask == 0 ? CNode::CA_ATOM_MASK : 0;

    ProcessChain(heteroMask);
    ProcessResidue();

    float x = ReadFloat(m_line, m_lineLength, 30, 8);
    float y = ReadFloat(m_line, m_lineLength, 38, 8);
    float z = ReadFloat(m_line, m_lineLength, 46, 8);

    int flags = heteroMask | caMask | (m_currentResidue->IsSolvent() ? CNode::SOLVENT_MASK : 0);
    ProcessAtom(serial, entry.name, entry.element, x, y, z, charge, hydrophobicity, flags);
}

void CPDBParser::ProcessAtom(int serial, char* name, int element, float x, float y, float z, float charge,
                             float hydrophobicity, int flags) {
    CAtom* atom = m_current->NewAtom(serial, name, element, x, y, z, 0.0f, flags);
    atom->m_charge = charge;
    atom->m_hydrophobicity = hydrophobicity;
    atom->SetResidue(m_currentResidue);
    // The residue takes its atoms when it is complete (FlushResidueAtoms), in one sized list.
    m_residueAtoms.push_back(atom);
    atom->m_altLoc = CharAt(m_line, m_lineLength, 16);
    // Each symbol enters the molecule's element table once, in the order of first appearance.
    if (m_cache->elementsOf != m_current.get()) {
        for (bool& added : m_cache->elementAdded) added = false;
        m_cache->elementsOf = m_current.get();
    }
    if (element >= 0 && element < CElementsManager::ELEMENT_COUNT && !m_cache->elementAdded[element]) {
        m_cache->elementAdded[element] = true;
        m_current->AddElementName(CElementsManager::GetElement(element)->m_symbol);
    }
}

void CPDBParser::ProcessChain(int heteroMask) {
    char id = CharAt(m_line, m_lineLength, 21);
    if (m_currentChain && m_currentChain->m_id == id && m_currentChain->m_hetero == heteroMask) return;
    // A chain letter that comes back later continues its chain of the same kind.
    m_currentChain = m_current->GetChain(id, heteroMask);
    if (!m_currentChain) {
        m_currentChain = new CChain(id, heteroMask);
        m_current->AddChain(m_currentChain);
        m_currentChain->SetMolecule(m_current.get());
    }
}

void CPDBParser::ProcessResidue() {
    // Columns 23-27: the number, and in column 27 the insertion code (a digit there is part of it).
    int number = ReadInt(m_line, m_lineLength, 22, 5);
    char insertion = InsertionCode(m_line, m_lineLength, 26);
    std::string name = CharAt(m_line, m_lineLength, 19) == ' ' ? std::string("UNK")
                                                               : ReadPacked(m_line, m_lineLength, 17, 4);
    // A residue is one number, insertion code and name of one chain: 52 and 52A are two residues,
    // and a chain change always starts a new residue in the new chain.
    if (m_currentResidue && m_currentResidue->m_chain == m_currentChain && m_currentResidue->m_number == number &&
        m_currentResidue->m_insertionCode == insertion && name == m_currentResidue->m_name)
        return;
    FlushResidueAtoms();
    char* interned = m_current->AddResidueName(name.c_str());
    CResidue* residue = m_current->NewResidue(number, interned);
    residue->m_resNo = CElementsManager::GetResNo(interned);
    m_currentChain->AddResidue(residue);
    residue->SetChain(m_currentChain);
    residue->m_insertionCode = insertion;
    m_currentResidue = residue;
}

void CPDBParser::FlushResidueAtoms() {
    if (m_residueAtoms.empty()) return;
    m_currentResidue->ReserveAtoms(static_cast<int>(m_residueAtoms.size()));
    for (CAtom* atom : m_residueAtoms) m_currentResidue->AddAtomA(atom);
    m_residueAtoms.clear();
}

void CPDBParser::ProcessHelixRecord() {
    CHelixRecord h;
    h.serial = ReadInt(m_line, m_lineLength, 7, 4);
    if (h.serial == 0) {
        std::printf("Error parsing HELIX\n");
        return;
    }
    h.id = ReadText(m_line, m_lineLength, 11, 4);
    // Columns 22-25 and 26: first residue and its insertion code; 34-37 and 38: the last. As in
    // atom records, the number is read over the code's column too: a letter there is skipped, a
    // digit is part of the number.
    h.chain = CharAt(m_line, m_lineLength, 19);
    h.first = ReadInt(m_line, m_lineLength, 21, 5);
    h.firstCode = InsertionCode(m_line, m_lineLength, 25);
    h.last = ReadInt(m_line, m_lineLength, 33, 5);
    h.lastCode = InsertionCode(m_line, m_lineLength, 37);
    h.helixClass = ReadInt(m_line, m_lineLength, 38, 3);
    h.comment = ReadText(m_line, m_lineLength, 40, 30);
    h.length = ReadInt(m_line, m_lineLength, 71, 6);
    m_helices.push_back(std::move(h));
}

void CPDBParser::ProcessTurnRecord() {
    CTurnRecord t;
    t.serial = ReadInt(m_line, m_lineLength, 7, 4);
    t.id = ReadText(m_line, m_lineLength, 11, 4);
    // Columns 21-24 and 25: first residue and its insertion code; 32-35 and 36: the last.
    t.chain = CharAt(m_line, m_lineLength, 19);
    t.first = ReadInt(m_line, m_lineLength, 20, 5);
    t.firstCode = InsertionCode(m_line, m_lineLength, 24);
    t.last = ReadInt(m_line, m_lineLength, 31, 5);
    t.lastCode = InsertionCode(m_line, m_lineLength, 35);
    t.comment = ReadText(m_line, m_lineLength, 40, 30);
    m_turns.push_back(std::move(t));
}

void CPDBParser::ProcessSheetRecord() {
    CStrandRecord s;
    s.strand = ReadInt(m_line, m_lineLength, 7, 4);
    s.sheetId = ReadText(m_line, m_lineLength, 11, 4);
    // Columns 23-26 and 27: first residue and its insertion code; 34-37 and 38: the last.
    s.chain = CharAt(m_line, m_lineLength, 21);
    s.first = ReadInt(m_line, m_lineLength, 22, 5);
    s.firstCode = InsertionCode(m_line, m_lineLength, 26);
    s.last = ReadInt(m_line, m_lineLength, 33, 5);
    s.lastCode = InsertionCode(m_line, m_lineLength, 37);
    s.sense = ReadInt(m_line, m_lineLength, 38, 3);
    s.regAtom = ReadText(m_line, m_lineLength, 41, 5);
    s.regChain = CharAt(m_line, m_lineLength, 49);
    s.regResidue = ReadInt(m_line, m_lineLength, 50, 5);
    s.prevAtom = ReadText(m_line, m_lineLength, 56, 5);
    s.prevChain = CharAt(m_line, m_lineLength, 64);
    s.prevResidue = ReadInt(m_line, m_lineLength, 65, 5);
    // Every SHEET record of a model joins one sheet, named after its first record.
    if (m_currentSheet < 0) {
        m_sheets.push_back(CSheetRecord{s.sheetId, s.chain, {}});
        m_currentSheet = static_cast<int>(m_sheets.size()) - 1;
    }
    m_sheets[static_cast<size_t>(m_currentSheet)].strands.push_back(std::move(s));
}
