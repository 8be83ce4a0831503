// Entries of a server's result list.
#include "model/pdb/DataEntity.h"

// The name is copied, so the caller's buffer may be freed afterwards, and a null name stays null
// instead of becoming an empty string.
CDataEntity::CDataEntity(const char* sourceFileName) : m_sourceFileName(sourceFileName) {}

// Null when construction got null, otherwise a pointer into the entity's own copy, valid while the
// entity lives.
const char* CDataEntity::GetSourceFileName() const { return m_sourceFileName.Get(); }

CStructureDataEntity::CStructureDataEntity(const char* sourceFileName, const char* id)
    : CDataEntity(sourceFileName), m_id(id) {}

// Each text is copied separately and keeps its own null, so one missing chain reads back as null
// while the others stay set.
CAlignmentDataEntity::CAlignmentDataEntity(const char* sourceFileName, const char* firstStructure,
                                           const char* secondStructure, const char* chainId1,
                                           const char* chainId2)
    : CDataEntity(sourceFileName),
      m_firstStructure(firstStructure),
      m_secondStructure(secondStructure),
      m_chainId1(chainId1),
      m_chainId2(chainId2) {}
