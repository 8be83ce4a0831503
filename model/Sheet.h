// A sheet: the strands of the structure file's SHEET records, owning them.
#pragma once

#include <memory>
#include <string>

#include "model/Vector.h"

class CMolecule;
class CSheetFeature;

class CSheet {
public:
    CSheet(const char* id, char chainId);
    ~CSheet();
    CSheet(const CSheet&) = delete;
    CSheet& operator=(const CSheet&) = delete;

    void AddStrand(CSheetFeature* strand);
    void init(CMolecule* molecule);
    // Sets the arrow heads, the direction flipping at every antiparallel strand.
    void initDirection();

    std::unique_ptr<CVector_CFeature> m_strands;
    std::string m_id;
    char m_chainId;
};
