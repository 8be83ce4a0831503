// The two result files: the completed atoms with charge and hydrophobicity, and the dots with Q and H.
#include "VzkPotentials.h"

#include "VzkStop.h"
#include "VzkText.h"

#include <cmath>
#include <fstream>

namespace {

// Truncates any existing file of that name. If the stream cannot be opened, the run stops with a
// Failure naming the kind of file and its path.
std::ofstream Create(const std::string& file, const char* what)
{
    std::ofstream out(file, std::ios::out | std::ios::trunc);
    if (!out)
        throw CVzkStop::Failure(std::string("cannot create the ") + what + " " + file);
    return out;
}

// Flushing before the state check makes a write error still held in the buffer show up here as a
// Failure, instead of at destruction where nothing checks it.
void Finish(std::ofstream& out, const std::string& file)
{
    out.flush();
    if (!out)
        throw CVzkStop::Failure("cannot write " + file);
}

// Three fields of width 8 with 3 decimals each, so a coordinate such as -123.456 fills its field
// exactly.
void AppendXyz(std::string& line, double x, double y, double z)
{
    AppendFixed(line, x, 8, 3);
    AppendFixed(line, y, 8, 3);
    AppendFixed(line, z, 8, 3);
}

}  // namespace

void writepdb_aqh(CVzkState& state, const std::string& file)
{
    const CVzkMolecule& m = state.mol;
    state.log.Line("In writePdb_vZK:pdbfile:", file);
    std::ofstream out = Create(file, "atom file");
    // substr(0, 28) drops the trailing blank of the 29-character text, so the 6-wide atom count
    // follows directly.
    out << std::string("REMARK: writePdb_vZK: Natom: ").substr(0, 28) << FormatInt(m.natom, 6) << '\n';
    out << std::string("REMARK: pdb extended + atomQ + atomHydrophobicity  ").substr(0, 50) << '\n';
    std::string line;
    for (int i = 1; i <= m.natom; ++i) {
        // a hydrogen carries the hydrophobicity of the heavy atom it is bonded to
        if (m.atomName[i][0] == 'H' && i < static_cast<int>(m.nPairL12.size()) && m.nPairL12[i] > 0)
            state.atomgsol[i] = state.atomgsol[m.pair12List[m.startPairL12[i]]];
        // The 6-character record name and the 5-wide serial come first; names, residue name and
        // chain are appended at their stored widths.
        line.assign("ATOM  ");
        AppendInt(line, i, 5);
        line.append("  ").append(m.atomName[i]).append(m.resName[i]).push_back(m.chain[i]);
        AppendInt(line, m.resIndex[i], 4);
        line.append("    ");
        AppendXyz(line, m.xyz[i][0], m.xyz[i][1], m.xyz[i][2]);
        // 27 blanks separate the coordinates from the charge (7 wide, 4 decimals) and the
        // hydrophobicity.
        line.append(27, ' ');
        AppendFixed(line, m.charge[i], 7, 4);
        line.push_back(' ');
        // The hydrophobicity is written at a tenth of atomgsol, e.g. 12.5 is written as 1.2500.
        AppendFixed(line, state.atomgsol[i] / 10.0f, 7, 4);
        line.push_back('\n');
        out << line;
    }
    out << "TER\nEND\n";
    Finish(out, file);
    state.log.Line("END of writePdb_vZK ");
}

void writesas_vzk(CVzkState& state, const std::string& file)
{
    state.log.Line("In writeSAS_vZK:vZKfile:", file);
    std::ofstream out = Create(file, "potential file");
    out << std::string("REMARK: writeSAS_vZK: nSdot: ").substr(0, 28) << FormatInt(state.nSdot, 6) << '\n';
    out << "REMARK: SDOT sdotXYZ + sQpot + sHpotential:       " << '\n';
    // Only the largest magnitudes matter; a run with no dots keeps both maxima at 0 and both
    // scales at 1.
    float maxQ = 0.0f, maxH = 0.0f;
    for (int i = 1; i <= state.nSdot; ++i) {
        maxQ = std::max(maxQ, std::fabs(state.sDotQpotential[i]));
        maxH = std::max(maxH, std::fabs(state.sDotHpotential[i]));
    }
    const float limit = 99.99f;
    // Each potential is scaled on its own so that its largest magnitude becomes 99.99, which fits
    // the 7-wide Q field as -99.990; e.g. max |Q| = 250 gives scale 0.39996. At or below the
    // limit, values are unchanged.
    const float scaleQ = maxQ > limit ? limit / maxQ : 1.0f;
    const float scaleH = maxH > limit ? limit / maxH : 1.0f;
    state.log.Line("writeSAS_vZK: scale spQ:", scaleQ);
    std::string line;
    for (int i = 1; i <= state.nSdot; ++i) {
        const float q = state.sDotQpotential[i] * scaleQ;
        const float h = state.sDotHpotential[i] * scaleH;
        const auto& p = state.sdot[i];
        line.assign("SDOT  ");
        AppendInt(line, i, 5);
        // Every dot is written as residue "DOT SAS" number 1, with the dot index as its serial.
        line.append("  DOT SAS  ");
        AppendInt(line, 1, 4);
        line.append("    ");
        AppendXyz(line, p[0], p[1], p[2]);
        line.append(27, ' ');
        AppendFixed(line, q, 7, 3);
        line.push_back(' ');
        AppendFixed(line, h, 8, 3);
        line.push_back('\n');
        out << line;
    }
    out << "END\n";
    Finish(out, file);
    state.log.Line("END of writeSAS_vZK ");
}
