// The records that close chains and the file in the structure copy for the potential program. The
// program builds a chain's termini only where a TER record ends it and reads up to the first END
// record; files cut out of entries by extraction tools often carry neither, and some leave out the
// TER between two chains.
#pragma once

#include <string>
#include <vector>

class CChainEndRecords {
public:
    // Appends to out the lines to write for the next line of the text: a TER for the open chain when
    // the line starts an ATOM record of another chain, or ends the model or file (ENDMDL, END); then
    // the line itself. A TER or END the text has is never doubled.
    void Add(const std::string& line, std::vector<std::string>& out);
    // Appends what the text still lacks at its end: the TER of a chain left open, and END when the
    // text has no END record.
    void Finish(std::vector<std::string>& out);

private:
    // TER after the last ATOM record: serial one past it, residue name, chain and number of it
    // (trailing blanks dropped).
    std::string TerRecord() const;

    bool m_bOpen = false;  // an ATOM record came after the last TER
    bool m_bEnded = false; // the text had an END record
    std::string m_strLastAtom;
};
