// Reading the hydrogen and solvation tables from their 80-column data files.
#include "VzkDataTables.h"

#include "VzkInputFile.h"
#include "VzkStop.h"
#include "VzkText.h"

namespace {

// True for a record whose first three characters are "end" or "END"; the solvation readers stop
// there, while the hydrogen reader tests only the lowercase form itself.
bool IsEnd(const std::string& rec)
{
    return rec.compare(0, 3, "end") == 0 || rec.compare(0, 3, "END") == 0;
}

}  // namespace

// Reads records until end of file or a lowercase "end" record. It skips rows that begin with three
// blanks, '#' or '!', and appends each other row to the key table and the three parallel vectors.
// It then hashes the keys. A file that cannot be opened, or holds more than nhtmax data rows,
// stops the run.
void ReadHydrogenTable(CVzkState& state, const std::string& path, CVzkHydrogenTable& table)
{
    CVzkInputFile in(path);
    if (!in.IsOpen()) {
        state.log.Line("ERROR:Dat file:", path, " does not exist");
        throw CVzkStop::Failure("cannot open the hydrogen table " + path + ": " + in.Error());
    }
    state.log.Line("reading hatoms info from file", path);
    const std::string where = "the hydrogen table " + path;
    std::string rec;
    while (ReadRecord(in, rec)) {
        if (rec.compare(0, 3, "end") == 0)
            break;
        if (rec.compare(0, 3, "   ") == 0 || rec[0] == '#' || rec[0] == '!')
            continue;
        // The count is tested before the row is added, so exactly nhtmax rows are accepted and the
        // next data row stops the run.
        if (table.keys.Count() >= state.limits.nhtmax) {
            state.log.Line("assingHtag:maximum # of records exceeded");
            state.log.Line(" increase nhtmax in assign_htg.h");
            throw CVzkStop::Condition({" too many rows in the hydrogen table " + path});
        }
        // Five key columns: columns 1-4, 7-10, 11-14 and 15-18, plus the single column 19. The
        // placement type sits in columns 20-21, the hydrogen names in 26-29, 32-35 and 38-41, and
        // the orienting atoms in 44-47, 50-53 and 56-59.
        table.keys.AddRow(Field(rec, 1, 4), Field(rec, 7, 10), Field(rec, 11, 14), Field(rec, 15, 18), Field(rec, 19, 19));
        table.hvar.push_back(ReadFixedInt(rec, 20, 21, where));
        table.hydrogens.push_back({Field(rec, 26, 29), Field(rec, 32, 35), Field(rec, 38, 41)});
        table.atmJKL.push_back({Field(rec, 44, 47), Field(rec, 50, 53), Field(rec, 56, 59)});
    }
    state.log.Line("# htgfile:of parameter records:", table.keys.Count());
    // Hashing comes only after every row is in, so the hash covers the whole table.
    hash_dict_tabl(table.keys, 2047);
}

// Reads the type file, then the parameter file, and only then checks every type row's parameter
// number. The check has to wait because the rows it names come from the second file.
void ReadSolvationTables(CVzkState& state, const std::string& typeFile, const std::string& parFile,
                         CVzkSolvationTables& tables)
{
    std::string rec;
    {
        // Scoped so the type file is closed before the parameter file is opened; rec is shared by
        // both loops.
        CVzkInputFile in(typeFile);
        if (!in.IsOpen())
            throw CVzkStop::Failure("cannot open the solvation type file " + typeFile + ": " + in.Error());
        const std::string where = "the solvation type file " + typeFile;
        while (ReadRecord(in, rec)) {
            if (IsEnd(rec))
                break;
            if (rec[0] == '!' || rec[0] == '#')
                continue;
            if (tables.types.Count() >= state.limits.ntbmax) {
                state.log.Line("ERROR!in solvAtmParDefQV: ", " ntbmax (param) is SMALL ");
                throw CVzkStop::Condition({" too many rows in the solvation type file " + typeFile});
            }
            // The type file has no fourth key, so four blanks fill that column and the key table
            // keeps the same five-column shape as the hydrogen table.
            tables.types.AddRow(Field(rec, 1, 4), Field(rec, 7, 10), Field(rec, 11, 14), "    ", Field(rec, 16, 16));
            tables.parRow.push_back(ReadFixedInt(rec, 20, 21, where));
        }
    }
    state.log.Line("solvAtmDatFile:", parFile);
    CVzkInputFile in(parFile);
    if (!in.IsOpen())
        throw CVzkStop::Failure("cannot open the solvation parameter file " + parFile + ": " + in.Error());
    const std::string where = "the solvation parameter file " + parFile;
    while (ReadRecord(in, rec)) {
        if (IsEnd(rec))
            break;
        if (rec[0] == '!' || rec[0] == '#')
            continue;
        // par starts with an unused row 0, so size() - 1 is the count of real rows; at most
        // nsolvParMAX rows are accepted.
        if (static_cast<int>(tables.par.size()) - 1 >= state.limits.nsolvParMAX) {
            state.log.Line("ERROR!in solvAtmParDef: more parameter rows than", state.limits.nsolvParMAX);
            throw CVzkStop::Condition({" too many rows in the solvation parameter file " + parFile});
        }
        std::array<float, 5> v;
        for (int k = 0; k < 5; ++k)
            v[k] = static_cast<float>(ReadFixedReal(rec, 11 + 8 * k, 18 + 8 * k, 3, where));
        tables.par.push_back(v);
    }
    // reject what would index outside the parameter rows or divide by a width of zero
    const int npar = static_cast<int>(tables.par.size()) - 1;
    for (int r = 1; r <= tables.types.Count(); ++r) {
        // parRow and par are both 1-based, so 0, a negative value or anything past the last
        // parameter row is refused.
        int k = tables.parRow[r];
        if (k < 1 || k > npar) {
            state.log.Line("ERROR!in solvAtmParDef: parameter row out of range in type row", r, k);
            throw CVzkStop::Condition({" solvation type row " + std::to_string(r) + " names parameter row " +
                                       std::to_string(k) + ", which the parameter file does not hold"});
        }
        // Index 3 is the width, the fourth of the five values.
        if (tables.par[k][3] == 0.0f) {
            state.log.Line("ERROR!in solvAtmParDef: width 0 in parameter row", k);
            throw CVzkStop::Condition({" solvation parameter row " + std::to_string(k) + " has a width of 0"});
        }
    }
}
