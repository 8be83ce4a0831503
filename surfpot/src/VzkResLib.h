// Residue libraries: per residue its atoms with names, types, Z-matrix and charges, in 80-column records.
#pragma once

#include "VzkState.h"

#include <string>
#include <vector>

// A library file held in memory as its 80-character records (every reader call reads it from the start).
struct CVzkLibrary {
    std::string path;
    std::vector<std::string> records;
    // Reads the file; a file that cannot be opened stops the run.
    void Open(const std::string& file);
};

// Appends the atoms of the entry named resName (first 4 characters) to the topology Z-matrix.
// `variant` is replaced by the entry's type field; skipDummies = 1 leaves the three frame atoms out.
// nAppended and nHeavy are set to the number of atoms appended and of heavy atoms among them.
void readreslibbsmc(CVzkState& state, const CVzkLibrary& lib, const std::string& resName, std::string& variant,
                    int skipDummies, CVzkZMatrix& zm, int& nAppended, int& nHeavy);

// Appends one residue to a template chain (residue name in the third name field). firstResidueFlag 0
// keeps the three frame atoms of the first residue as atoms 1 to 3.
void readreslibqv(CVzkState& state, const CVzkLibrary& lib, const std::string& resName, int firstResidueFlag,
                  CVzkZMatrix& zm, int& nAppended);
