// The run order of vZKex and its run log header; every early end passes through CVzkStop.
#include "VzkProgram.h"

#include "VzkNameMap.h"
#include "VzkPotentials.h"
#include "VzkStop.h"
#include "VzkStructure.h"
#include "VzkText.h"

#include <memory>

// Each recognised flag takes the following argument as its path, and a later repeat of a flag
// overwrites the earlier one. A flag given as the last argument sets an empty path. Anything else,
// flag or stray value, is returned one item at a time for logging.
std::vector<std::string> getargline_vzk(CVzkState& state, const std::vector<std::string>& args)
{
    std::vector<std::string> unknown;
    size_t i = 0;
    while (i < args.size()) {
        const std::string flag = TrimRight(args[i]);
        std::string* target = nullptr;
        if (flag == "-i")
            target = &state.parFile;
        else if (flag == "-o")
            target = &state.logFile;
        else if (flag == "-c")
            target = &state.pdbFile;
        else if (flag == "-ap")
            target = &state.atomFile;
        else if (flag == "-sc")
            target = &state.dotFile;
        else if (flag == "-sp")
            target = &state.potFile;
        if (target) {
            ++i;
            // paths are taken whole: the caller passes absolute paths longer than 80 characters
            *target = i < args.size() ? args[i] : std::string();
        } else {
            unknown.push_back(args[i]);
        }
        ++i;
    }
    return unknown;
}

// Every data path is built by appending a fixed /dat/ file name to the home directory.
void inputmdsapar_vzk(CVzkState& state, const std::string& home)
{
    // the home directory is used as given (blanks included)
    state.dirHOME = home;
    state.ndirlett = static_cast<int>(home.size());
    const std::string base = home;
    state.ffParFile = base + "/dat/bsparBATV.dat";
    state.nameMapFile = base + "/dat/pdbAtName_ambZm.dat";
    state.hydrogenFile = base + "/dat/h_add.dat";
    state.solvTypeFile = base + "/dat/solvGSPar_all_amb.dat";
    state.solvParFile = base + "/dat/solvGSPar.dat";
    // With option_par 0, the structure reader drops hydrogen records.
    state.option_par = 0;
}

namespace {

// Pads to 80 columns so the logged file names line up as fixed-width fields.
std::string Field80(const std::string& s)
{
    return PadRight(s, 80);
}

// Arguments are parsed before the log opens because -o names the log, so unknown flags can only be
// logged afterwards. Status 1 and 2 are written here, and RunPotentialSteps carries the status on
// from 3 to 100.
void Steps(CVzkState& state, const std::vector<std::string>& args, const std::string& home)
{
    CVzkLog& log = state.log;
    const std::vector<std::string> unknown = getargline_vzk(state, args);
    if (!log.Open(state.logFile))
        throw CVzkStop::Failure("cannot create the run log " + state.logFile);
    for (const std::string& u : unknown) {
        log.Line();
        log.Line("     unknown flag: ", Field80(u));
    }
    log.Line(args.empty() ? "ArgLine: defalt fileNames are taken:" : "inPut file names are taken:");
    log.Line();
    log.Line("     ", " job file name are taken:");
    log.Line("     ", "use: vZKex -c inPDB -ap aQHres -sc sDotXYZ -sp vZKpot -o vZKout");
    log.Line("     ", "inPDB=", Field80(state.pdbFile));
    log.Line("     ", "aQHres=", Field80(state.atomFile));
    log.Line("     ", "sDotXYZ=", Field80(state.dotFile));
    log.Line("     ", "vZKpot=", Field80(state.potFile));
    log.Line("     ", "vZKout=", Field80(state.logFile));
    std::string stars25, stars23;
    for (int i = 0; i < 25; ++i)
        stars25 += "* ";
    for (int i = 0; i < 23; ++i)
        stars23 += "* ";
    log.Line(stars25);

    state.statusNumber = 1;
    state.WriteStatus();
    log.Line("vZK: surface atom Q/H Q.Z.X.): START: ");
    log.Line();

    // The paths set here, such as nameMapFile, are read later by RunPotentialSteps, so this call
    // must come before it.
    inputmdsapar_vzk(state, home);
    log.Line("inputMDSApar:  ");
    log.Line();
    log.Line("dirHOME = ", state.dirHOME, " ndirlett=", state.ndirlett);
    log.Line(stars23, "Parameters:");
    log.Line("vZKParFile              :");
    log.Line(Field80(state.parFile));
    log.Line("ffParFile               :");
    log.Line(Field80(state.ffParFile));
    log.Line("solvAtmTypeFile         :");
    log.Line(Field80(state.solvTypeFile));
    log.Line("solvAtmDatFile          :");
    log.Line(Field80(state.solvParFile));
    log.Line(stars23);
    log.Line();

    initmolectopseq01_vzk(state);
    state.statusNumber = 2;
    state.WriteStatus();

    RunPotentialSteps(state);
    log.Line("SURFACE_QH_POTENTIALS DONE");
}

}  // namespace

// Each call works on its own freshly allocated state, with the given limits and output stream.
int RunVzk(const std::vector<std::string>& args, const std::string& home, std::ostream& out, std::ostream& err,
           const CVzkLimits& limits)
{
    auto state = std::make_unique<CVzkState>();
    state->limits = limits;
    state->out = &out;
    try {
        Steps(*state, args, home);
    } catch (const CVzkStop& stop) {
        for (const std::string& text : stop.m_errorTexts)
            out << " Error:" << text << '\n';
        if (!stop.m_plainLine.empty())
            out << stop.m_plainLine << '\n';
        // out is flushed before anything goes to err, so on a shared terminal the error lines
        // appear ahead of the diagnostic.
        out.flush();
        if (!stop.m_diagnostic.empty())
            err << "vZKex: " << stop.m_diagnostic << '\n';
        state->log.Close();
        return stop.m_exitCode;
    } catch (const std::bad_alloc&) {
        out << " Error: out of memory" << '\n';
        out.flush();
        state->log.Close();
        return 2;
    }
    // A run that reaches the end closes its log and returns 0.
    state->log.Close();
    return 0;
}
