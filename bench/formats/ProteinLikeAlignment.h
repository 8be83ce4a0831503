// A protein-like alignment for the benchmarks that read and write alignment files: mostly one residue
// per column, with substitutions and gaps, the same for the same seed.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/align/AlignmentStore.h"

inline std::unique_ptr<CAlignmentStore> MakeProteinLikeAlignment(int rows, int cols, unsigned seed) {
    const char residues[] = "ARNDCQEGHILKMFPSTWYV";
    std::mt19937 random(seed);
    std::vector<char> columnResidue(static_cast<size_t>(cols));
    for (char& c : columnResidue) c = residues[random() % 20];
    auto store = std::make_unique<CAlignmentStore>();
    for (int r = 0; r < rows; ++r) {
        store->BeginNewSymbolLine();
        store->SetCurrentSequenceID(("seq" + std::to_string(r + 1)).c_str());
        for (int c = 0; c < cols; ++c) {
            const unsigned roll = random() % 100;
            if (roll < 10)
                store->AddCharacter('-', CAlignmentStore::KIND_GAP);
            else if (roll < 30)
                store->AddCharacter(residues[random() % 20], CAlignmentStore::KIND_ALIGNED);
            else
                store->AddCharacter(columnResidue[static_cast<size_t>(c)], CAlignmentStore::KIND_ALIGNED);
        }
    }
    return store;
}
