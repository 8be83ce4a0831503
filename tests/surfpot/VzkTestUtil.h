// Helpers of the calculator tests: temporary folders, real test files, a state wired to the built data.
#pragma once

#include "VzkState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "tests/TestData.h"

namespace vzktest {

inline std::string HomeDir() { return std::string(ZENTRIO_BIN_DIR) + "/QV03"; }
// A test-data entry by name; a missing one ends the test with a message.
inline std::string PdbFile(const std::string& name) { return testdata::Pdb(name); }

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

namespace vzktest {

// Writes n SDOT records on a shell 3 A outside the structure's ATOM records (a golden-angle spiral
// of directions from the centre), in the layout the application writes; returns the file name.
inline std::string WriteShellDots(const std::string& pdb, int n, const CTempDir& dir, const std::string& name)
{
    std::istringstream in(ReadText(pdb));
    std::string line;
    std::vector<std::array<double, 3>> xyz;
    while (std::getline(in, line))
        if (line.compare(0, 4, "ATOM") == 0)
            xyz.push_back({std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)), std::stod(line.substr(46, 8))});
    std::array<double, 3> c{0, 0, 0};
    for (const auto& p : xyz)
        for (int k = 0; k < 3; ++k)
            c[k] += p[k] / xyz.size();
    std::string out = dir.File(name), text;
    for (int i = 0; i < n; ++i) {
        const double z = 1 - 2 * (i + 0.5) / n, r = std::sqrt(1 - z * z), ph = i * M_PI * (3 - std::sqrt(5.0));
        const std::array<double, 3> d{r * std::cos(ph), r * std::sin(ph), z};
        double best = -1e30;
        for (const auto& p : xyz)
            best = std::max(best, (p[0] - c[0]) * d[0] + (p[1] - c[1]) * d[1] + (p[2] - c[2]) * d[2]);
        const double t = best + 3.0;
        char buf[100];
        std::snprintf(buf, sizeof buf, "SDOT %6d  DOT               %7.3f %7.3f %7.3f\r\n", i + 1, c[0] + t * d[0],
                      c[1] + t * d[1], c[2] + t * d[2]);
        text += buf;
    }
    WriteText(out, text);
    return out;
}

}  // namespace vzktest
