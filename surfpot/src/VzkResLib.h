// Residue libraries: per residue its atoms with names, types, Z-matrix and charges, in 80-column records.
#pragma once

#include "VzkState.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// A library file held in memory as its 80-character records. A reader call finds its entries through
// an index of the entry headers by residue name, in file order, instead of scanning the whole file.
struct CVzkLibrary {
    std::string path;
    std::vector<std::string> records;
    // First four characters of an entry's header -> positions of its $MTRES record and of its header.
    std::map<std::string, std::vector<std::pair<size_t, size_t>>> entries;
    // Reads the file and indexes its entries; a file that cannot be opened stops the run.
    void Open(const std::string& file);
    // Rebuilds `entries` from `records`.
    void IndexEntries();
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
