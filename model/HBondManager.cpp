// Backbone hydrogen bonds. Until the energy search is in place no bond is found.
#include "model/HBondManager.h"

void CHBondManager::CreateHBonds(CMolecule*) {}

float CHBondManager::CalculateBondEnergy(CResidue*) { return 0.0f; }
