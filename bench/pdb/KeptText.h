// The bytes a loaded molecule keeps for the file's text as read (the lines, their ends and the
// list's pointers), so that the load benchmarks can tell the tree's memory from the text's.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "model/Molecule.h"

inline size_t KeptTextBytes(const std::vector<std::unique_ptr<CMolecule>>& molecules) {
    size_t text = 0;
    for (const auto& m : molecules)
        for (int i = 0; m->GetData() && i < m->GetData()->Size(); ++i)
            text += std::strlen(m->GetData()->Get(i)) + 1 + sizeof(char*);
    return text;
}
