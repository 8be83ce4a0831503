// Gaussian solvation parameters of every heavy atom from the solvation type and parameter tables.
#include "VzkPotentials.h"

#include "VzkDataTables.h"
#include "VzkText.h"

void solvatmpardef(CVzkState& state)
{
    CVzkLog& log = state.log;
    const CVzkMolecule& m = state.mol;
    log.Line("In solvAtmParDef:");
    log.Line("solvAtmTypeFile:", state.solvTypeFile);
    CVzkSolvationTables tables;
    ReadSolvationTables(state, state.solvTypeFile, state.solvParFile, tables);
    // Every atom starts with six zeros. Hydrogens and unmatched atoms therefore keep zero
    // parameters, apart from the charge set below.
    state.solv.assign(m.natom + 1, std::array<float, 6>{0, 0, 0, 0, 0, 0});
    for (int i = 1; i <= m.natom; ++i) {
        if (m.atmNameEx[i][0] == 'H')
            continue;
        int row = 0;
        // The lookup keys are the first four characters of the extended atom name, and the residue
        // name joined to the chain-end tag.
        if (find_match_word(m.atmNameEx[i].substr(0, 4), m.resName[i] + m.atmNameEx[i].substr(4, 4), "    ", " ",
                            tables.types, row)) {
            const std::array<float, 5>& p = tables.par[tables.parRow[row]];
            auto& s = state.solv[i];
            s[0] = p[0];
            s[1] = p[1];
            s[2] = p[3];
            // dV, dGref and Ra copy table values 1, 2 and 5, and lamb copies value 4. alfa is
            // derived from values 3 and 4, so 10 and 3.5 give 10 * 0.0898 / 3.5 = 0.2566.
            s[3] = p[2] * 0.0898f / p[3];
            s[4] = p[4];
        } else {
            // An unmatched heavy atom is only logged, and the run goes on with its zero
            // parameters.
            log.Line("ERROR:! atom ia:", i, m.atmNameEx[i]);
            log.Line(" is not found in solvAtmDatFile:", state.solvParFile);
        }
    }
    // Only atoms inside some residue's start-to-stop range receive their charge.
    for (int r = 1; r <= m.nres; ++r)
        for (int i = m.startAtInRes[r]; i <= m.stopAtInRes[r]; ++i) {
            state.solv[i][5] = m.charge[i];
            // a whole elementary charge on the atom widens its Gaussian
            if (m.charge[i] >= 0.999999f || m.charge[i] <= -0.999999f)
                state.solv[i][2] = 6.0f;
        }
    log.Line();
    log.Line("SolvationGSmodel Parameters : ");
    log.Line("atomNb atomName res     dV   dGref    lamb    alfa      Ra     qat");
    for (int i = 1; i <= m.natom; ++i) {
        std::string s = FormatInt(i, 6) + " " + m.atmNameEx[i] + m.resName[i];
        for (float v : state.solv[i])
            s += FormatFixed(v, 8, 3);
        log.Fixed(s);
    }
    log.Line("End of solvAtmParDef: ");
}
