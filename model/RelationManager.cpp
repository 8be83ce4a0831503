// The covalent bond builder. Until the distance search is in place it adds no bond.
#include "model/RelationManager.h"

CRelationManager::CRelationManager(int capacity) : m_capacity(capacity) {}

CRelationManager::~CRelationManager() = default;

void CRelationManager::CreateRelations(CMolecule*, float) {}
