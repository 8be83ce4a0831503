// Reading residue entries ($MTRES, header, atom records, optional LOOP, DONE) into Z-matrix tables.
#include "VzkResLib.h"

#include "VzkInputFile.h"
#include "VzkStop.h"
#include "VzkText.h"

// Opening again replaces both the records and the index. A file that cannot be opened stops the
// run with status 1 before anything is read.
void CVzkLibrary::Open(const std::string& file)
{
    path = file;
    records.clear();
    CVzkInputFile in(file);
    if (!in.IsOpen())
        throw CVzkStop::Failure("cannot open the residue library " + file + ": " + in.Error());
    std::string rec;
    while (ReadRecord(in, rec))
        records.push_back(rec);
    IndexEntries();
}

namespace {

bool IsComment(const std::string& rec)
{
    return rec[0] == '!' || rec[0] == '#';
}

}  // namespace

void CVzkLibrary::IndexEntries()
{
    // an entry's header is the first record after its $MTRES record that is no comment
    entries.clear();
    for (size_t m = 0; m < records.size(); ++m) {
        // Every $MTRES record starts an entry, even one that lies inside another entry's records.
        // Search skips those.
        if (records[m].compare(0, 6, "$MTRES") != 0)
            continue;
        size_t q = m + 1;
        while (q < records.size() && IsComment(records[q]))
            ++q;
        // A $MTRES record with no header before the end of the file is not indexed. Entries with
        // the same name keep file order in their vector, so two ALA entries give two pairs.
        if (q < records.size())
            entries[records[q].substr(0, 4)].emplace_back(m, q);
    }
}

namespace {

// Next non-comment record from position p (advanced past it); throws at the end of the file.
const std::string& NextRecord(const CVzkLibrary& lib, size_t& p)
{
    while (p < lib.records.size() && IsComment(lib.records[p]))
        ++p;
    if (p >= lib.records.size())
        throw CVzkStop::Failure("the residue library " + lib.path + " ends inside an entry");
    return lib.records[p++];
}

// Link atoms 1..3: the last atoms named like the frame atoms among the chain's last `window` atoms.
std::array<int, 4> LinkAtoms(const CVzkZMatrix& zm, int B, int window, int kind)
{
    static const char* aa[3] = {"N   ", "CA  ", "C   "};
    static const char* na[3] = {"C4' ", "C3' ", "O3' "};
    std::array<int, 4> link{0, 0, 0, 0};
    // Only the last `window` atoms are searched. B = 300 with window 250 searches atoms 51 to 300,
    // and B = 20 clamps the start to atom 1. A later match overwrites an earlier one, so each link
    // is the most recent frame atom of that name, and a name never found leaves 0.
    int from = B - window + 1;
    if (from < 1)
        from = 1;
    for (int a = from; a <= B; ++a)
        for (int k = 0; k < 3; ++k)
            if (zm.names[a][0] == (kind == 2 ? na[k] : aa[k]))
                link[k + 1] = a;
    return link;
}

void AddCycPair(CVzkState& state, CVzkZMatrix& zm, int a, int b, bool topology)
{
    // Element 0 of cycPairs is a placeholder, so count is the number of pairs already held.
    int count = static_cast<int>(zm.cycPairs.size()) - 1;
    if (count + 1 > state.limits.nAtPairCycMX) {
        state.log.Line("ERROR! nAtPairCycMX is LOW:", count + 1);
        // topology is true for the bsmc reader and false for the template reader, and only the
        // message differs.
        throw CVzkStop::Plain(topology ? "ERROR: molTop: CycMX is LOW" : "ERROR! while readResLib");
    }
    zm.cycPairs.push_back({a, b});
}

// Reads one library entry (header at p) and appends its atoms; `qv` selects the template reader rules.
void ReadEntry(CVzkState& state, const CVzkLibrary& lib, size_t& p, const std::string& header, bool qv,
               const std::string& resName, std::string* variant, int flag, CVzkZMatrix& zm, int& nAppended,
               int& nHeavy)
{
    const std::string where = "the residue library " + lib.path;
    const std::string type = Field(header, 6, 12);
    const std::string kindText = Field(header, 11, 12);
    // The AA or NA tag of the header gives kind 1 or 2. Anything else gives 0, which means no link
    // atoms.
    int kind = kindText == "AA" ? 1 : kindText == "NA" ? 2 : 0;
    const int count = ReadFixedInt(header, 14, 18, where);
    const double netCharge = ReadFixedReal(header, 19, 26, 4, where);
    int window = state.limits.natresMXloc;
    // An oversized entry stops the template reader. The bsmc reader only logs it and widens its
    // link window to count + 6, so 260 records give 266.
    if (count > window) {
        state.log.Line("readResLib:ERROR! natresMXloc is low!!");
        if (qv)
            throw CVzkStop::Plain("ERROR! while readResLib");
        window = count + 6;
    }
    // Only the first three characters of the type are kept. For the bsmc reader they decide below
    // whether the entry is chained (INT or FIN).
    std::string var = variant ? type.substr(0, 3) : std::string();
    if (variant)
        *variant = var;
    if (qv) {
        state.log.Line("readResLib: rType,natl,qres:", type, count, netCharge);
        // The template reader treats NA entries like untagged ones: no link atoms and no skipped
        // frame records.
        if (kind != 1)
            kind = 0;
    }
    const int B = zm.Size();
    // d is the number of leading frame records that are read but not appended. It is 3 when flag
    // is 1 (always for bsmc, only for AA entries in the template reader), else 0.
    const int d = (flag == 1 && (!qv || kind == 1)) ? 3 : 0;
    const std::array<int, 4> link = kind ? LinkAtoms(zm, B, window, kind) : std::array<int, 4>{0, 0, 0, 0};
    for (int k = 1; k <= count; ++k) {
        const std::string& rec = NextRecord(lib, p);
        if (k <= d)
            continue;
        if (zm.Size() >= state.limits.natomMAX) {
            state.log.Line("ERROR!: Too much atoms in the topology: natomMAX =", state.limits.natomMAX);
            throw CVzkStop::Condition({" Natoms is large in (-c file), increase param natomMAX"});
        }
        const int a = zm.Size() + 1;
        zm.Resize(a);
        std::array<int, 4> num{ReadFixedInt(rec, 1, 4, where), ReadFixedInt(rec, 21, 24, where),
                               ReadFixedInt(rec, 25, 28, where), ReadFixedInt(rec, 29, 32, where)};
        // Chained numbering attaches the residue to atoms already in zm. The template reader
        // chains whenever zm is not empty; the bsmc reader chains only for INT and FIN.
        const bool chained = qv ? B >= 1 : (var == "INT" || var == "FIN");
        if (chained) {
            // With B = 20 and d = 3, own number 4 becomes 21, partner 2 becomes link[2], and
            // partner 5 becomes 22. Partners of 0 or below stay as read.
            num[0] = num[0] + B - d;
            for (int j = 1; j < 4; ++j) {
                int v = num[j];
                if (v >= 1 && v <= 3)
                    num[j] = link[v];
                else if (v > 3)
                    num[j] = v + B - d;
            }
        } else if (!qv || flag == 1) {
            // Unchained numbers drop the d frame records and shift by B. With d = 3 and B = 0,
            // number 4 becomes 1 and 2 becomes -1. A template entry with flag 0 and an empty zm
            // keeps its numbers as read.
            for (int j = 0; j < 4; ++j) {
                int v = num[j] - d;
                num[j] = v > 0 ? v + B : v;
            }
        }
        zm.names[a] = {Field(rec, 7, 10), Field(rec, 13, 16), qv ? Name4(resName) : Field(rec, 19, 22)};
        zm.ints[a] = num;
        zm.reals[a] = {static_cast<float>(ReadFixedReal(rec, 37, 45, 4, where)),
                       static_cast<float>(ReadFixedReal(rec, 46, 54, 4, where)),
                       static_cast<float>(ReadFixedReal(rec, 55, 63, 4, where))};
        zm.charge[a] = static_cast<float>(ReadFixedReal(rec, 64, 72, 4, where));
        zm.ffType[a] = Field(rec, 13, 14);
        ++nAppended;
        const std::string& nm = zm.names[a][0];
        if (nm.compare(0, 2, "DU") != 0 && nm[0] != 'H')
            ++nHeavy;
    }
    // ring closures up to DONE (the template reader looks at one further record only)
    const int shift = B - d;
    for (;;) {
        // An entry that ends exactly at the last record of the file stops here without a DONE
        // record.
        if (p >= lib.records.size())
            break;
        size_t save = p;
        const std::string& rec = NextRecord(lib, p);
        if (rec.compare(0, 4, "LOOP") == 0) {
            int pairs = ReadFixedInt(rec, 5, 8, where);
            if (qv)
                state.log.Line("readResLib: rType,nCyclLine:", type, pairs);
            for (int k = 0; k < pairs; ++k) {
                const std::string& pr = NextRecord(lib, p);
                int a = ReadFixedInt(pr, 3, 6, where) + shift;
                int b = ReadFixedInt(pr, 7, 10, where) + shift;
                AddCycPair(state, zm, a, b, !qv);
                if (qv) {
                    state.log.Line("nAtPairCyc :", static_cast<int>(zm.cycPairs.size()) - 1);
                    state.log.Line("atPairCycList:i-j:", a, b);
                }
            }
            // The template reader takes at most one LOOP block and then stops. The bsmc reader
            // keeps scanning for DONE.
            if (qv)
                break;
            continue;
        }
        // Any record other than LOOP ends a template entry, and that record is consumed. The bsmc
        // reader ends at DONE or at the next $MTRES and skips everything else.
        if (rec.compare(0, 4, "DONE") == 0 || qv || rec.compare(0, 6, "$MTRES") == 0) {
            if (rec.compare(0, 6, "$MTRES") == 0)
                p = save;
            break;
        }
    }
}

void Search(CVzkState& state, const CVzkLibrary& lib, const std::string& resName, bool qv, std::string* variant,
            int flag, CVzkZMatrix& zm, int& nAppended, int& nHeavy)
{
    nAppended = 0;
    nHeavy = 0;
    // A residue with no entry appends nothing, and both counts stay 0 for the caller to test.
    const auto found = lib.entries.find(Name4(resName));
    if (found == lib.entries.end())
        return;
    // every entry of that name is read in file order, except one whose $MTRES record lies inside an
    // entry read before it
    size_t p = 0;
    // The counts add up over every entry read, so entries of 10 and 12 atoms give nAppended 22.
    for (const auto& [m, q] : found->second) {
        // m < p means this $MTRES record was consumed while reading the previous entry.
        if (m < p)
            continue;
        p = q + 1;
        ReadEntry(state, lib, p, lib.records[q], qv, resName, variant, flag, zm, nAppended, nHeavy);
    }
}

}  // namespace

void readreslibbsmc(CVzkState& state, const CVzkLibrary& lib, const std::string& resName, std::string& variant,
                    int skipDummies, CVzkZMatrix& zm, int& nAppended, int& nHeavy)
{
    Search(state, lib, resName, false, &variant, skipDummies, zm, nAppended, nHeavy);
}

void readreslibqv(CVzkState& state, const CVzkLibrary& lib, const std::string& resName, int firstResidueFlag,
                  CVzkZMatrix& zm, int& nAppended)
{
    state.log.Line("start readResLib:ResName:", resName);
    // The heavy-atom count is computed but discarded for template reading.
    int nHeavy = 0;
    Search(state, lib, resName, true, nullptr, firstResidueFlag, zm, nAppended, nHeavy);
}
