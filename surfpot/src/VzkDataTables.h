// Readers of the keyword data tables: the hydrogen table and the two solvation tables.
#pragma once

#include "VzkKeyTable.h"
#include "VzkState.h"

#include <array>
#include <string>
#include <vector>

// The hydrogen table: key columns in `keys`, per row the placement type, up to three hydrogen names
// and three orienting atom names (1-based rows).
struct CVzkHydrogenTable {
    CVzkKeyTable keys;
    std::vector<int> hvar{0};
    std::vector<std::array<std::string, 3>> hydrogens{1};
    std::vector<std::array<std::string, 3>> atmJKL{1};
};

// Reads the hydrogen table (rows beyond the capacity stop the run).
void ReadHydrogenTable(CVzkState& state, const std::string& path, CVzkHydrogenTable& table);

// The solvation type table (keys and parameter row number per row) and the parameter rows
// (volume, reference free energy, free energy of the Gaussian term, width, radius).
struct CVzkSolvationTables {
    CVzkKeyTable types;
    std::vector<int> parRow{0};
    std::vector<std::array<float, 5>> par{1};
};

// Reads both solvation tables. Rows beyond the capacities, parameter numbers outside the parameter
// table and widths of zero stop the run.
void ReadSolvationTables(CVzkState& state, const std::string& typeFile, const std::string& parFile,
                         CVzkSolvationTables& tables);
