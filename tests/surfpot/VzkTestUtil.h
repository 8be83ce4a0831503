// Helpers of the calculator tests: temporary folders, real test files, a state wired to the built data.
#pragma once

#include "VzkState.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace vzktest {

inline std::string HomeDir() { return std::string(ZENTRIO_BIN_DIR) + "/QV03"; }
inline std::string PdbDir() { return std::string(ZENTRIO_TESTDATA) + "/pdb"; }

// A private temporary folder, removed with its contents when the object goes.
class CTempDir {
public:
    CTempDir()
    {
        char tmpl[] = "/tmp/vzktest.XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    ~CTempDir() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// Unpacks a gzip-compressed test file into `dir` and returns the new path.
inline std::string Gunzip(const std::string& gz, const CTempDir& dir, const std::string& name)
{
    std::string out = dir.File(name);
    std::string cmd = "gzip -dc '" + gz + "' > '" + out + "'";
    if (std::system(cmd.c_str()) != 0)
        return std::string();
    return out;
}

// A state whose data paths point at the built data files, with its log kept in memory.
struct CStateFixture {
    CVzkState state;
    std::ostringstream log, out;
    CStateFixture()
    {
        state.log.SetStream(&log);
        state.out = &out;
        state.dirHOME = HomeDir();
        state.ndirlett = static_cast<int>(state.dirHOME.size());
        state.nameMapFile = HomeDir() + "/dat/pdbAtName_ambZm.dat";
        state.hydrogenFile = HomeDir() + "/dat/h_add.dat";
        state.solvTypeFile = HomeDir() + "/dat/solvGSPar_all_amb.dat";
        state.solvParFile = HomeDir() + "/dat/solvGSPar.dat";
    }
};

// ATOM record in the PDB layout.
inline std::string AtomRecord(int serial, const std::string& name13, const std::string& res, char chain, int resNo,
                              double x, double y, double z, char alt = ' ', const std::string& element = "")
{
    char buf[100];
    std::snprintf(buf, sizeof buf, "ATOM  %5d %-4s%c%-3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s", serial,
                  name13.c_str(), alt, res.c_str(), chain, resNo, x, y, z, element.c_str());
    return buf;
}

}  // namespace vzktest
