// Closing chains by their ATOM records: the chain identifier (column 22) of each ATOM record against
// the open chain's; HETATM records (ligands, waters) neither open nor close a chain, as in the program.
#include "app/surface/ChainEndRecords.h"

#include <cstdlib>

#include "model/pdb/PDBColumns.h"

namespace {

bool IsRecord(const std::string& line, const char* name) { return pdbcolumns::StartsWith(line.c_str(), name); }

// END itself, not ENDMDL.
bool IsEnd(const std::string& line) {
    return IsRecord(line, "END") && (line.size() == 3 || line[3] == ' ');
}

char ChainOf(const std::string& line) { return line.size() > 21 ? line[21] : ' '; }

} // namespace

void CChainEndRecords::Add(const std::string& line, std::vector<std::string>& out) {
    if (IsRecord(line, "ATOM")) {
        if (m_bOpen && ChainOf(line) != ChainOf(m_strLastAtom))
            out.push_back(TerRecord());
        m_bOpen = true;
        m_strLastAtom = line;
    } else if (IsRecord(line, "TER")) {
        m_bOpen = false;
    } else if (IsRecord(line, "END")) {
        if (m_bOpen)
            out.push_back(TerRecord());
        m_bOpen = false;
        m_bEnded = m_bEnded || IsEnd(line);
    }
    out.push_back(line);
}

void CChainEndRecords::Finish(std::vector<std::string>& out) {
    if (m_bOpen)
        out.push_back(TerRecord());
    m_bOpen = false;
    if (!m_bEnded)
        out.emplace_back("END");
    m_bEnded = true;
}

std::string CChainEndRecords::TerRecord() const {
    std::string atom = m_strLastAtom;
    atom.resize(27, ' ');
    // The serial one past the atom's when it is a plain number that leaves room for it.
    std::string serial(5, ' ');
    const std::string digits = atom.substr(6, 5);
    char* end = nullptr;
    const long n = std::strtol(digits.c_str(), &end, 10);
    if (end && end != digits.c_str() && *end == '\0' && n >= 0 && n < 99999) {
        const std::string next = std::to_string(n + 1);
        serial.replace(serial.size() - next.size(), next.size(), next);
    }
    std::string ter = "TER   " + serial + "      " + atom.substr(17, 10);
    ter.erase(ter.find_last_not_of(' ') + 1);
    return ter;
}
