// Joins a loaded pairwise structure alignment to the chains it aligns: the first structure's chain
// from the molecule whose identifier is the first name, the second's likewise, each chain named by
// the first character of the alignment's chain name.
#pragma once

#include <memory>
#include <string>

#include "model/Vector.h"
#include "model/align/Alignment.h"

// When both chains are found the alignment is initialised and appended to alignments (which owns
// it from then on) and true is returned; otherwise the alignment stays with the caller.
bool BindAlignment(std::unique_ptr<CAlignment>& alignment, CVector_CNode& molecules, const std::string& id1,
                   const std::string& id2, CVector_CAlignment& alignments);
