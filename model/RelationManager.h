// Forwards to the implementation that lives with the PDB reader that drives it.
#pragma once

#include "model/pdb/RelationManager.h"
