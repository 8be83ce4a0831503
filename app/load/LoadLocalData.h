// The task that loads two structure files and the pairwise structure alignments of their chains
// (the result files of the external structure-alignment program) and joins each alignment to the
// chains it aligns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "basekit/ProcessControl.h"
#include "model/Vector.h"
#include "model/align/AlignmentLoader.h"
#include "model/pdb/DataEntity.h"

class CLoadPDBData;

class CLoadLocalData : public CProcessControl {
public:
    CLoadLocalData();
    ~CLoadLocalData() override;

    // A structure file and the chain aligned in it; nothing when either is null.
    void AddStructure(const char* path, const char* chain);
    // The file the structure was first read from (its identifier comes from there); null ignored.
    void AddOriginalFile(const char* path);
    // An alignment file; null ignored.
    void AddAlignmentFile(const char* path);
    void SetPDBLoader(CLoadPDBData* loader) { m_pPDBLoader = loader; }

    int Process() override;
    void Stop() override;
    void ResetStop() override;

    // The results of the last run; whoever moves them out owns them.
    CVector_CNode* GetMolecules() { return &m_molecules; }
    CVector_CAlignment* GetAlignments() { return &m_alignments; }
    // Forgets results (nothing deleted), structures and file names: the next run starts from nothing.
    void Clear();

    // The identifier a structure file gives itself: the word after the deposition date of a HEADER
    // first line ("HEADER    HYDROLASE    01-JAN-99   1ABC" gives 1ABC), else the path itself.
    // The char form writes at most size - 1 characters; a null path leaves out unchanged.
    static std::string ReadStructureID(const char* path);
    static void ReadStructureID(char* out, int size, const char* path);

private:
    void LoadStructures();
    void LoadAlignments();
    void DeleteResults();
    void Fail(const std::string& text);

    CLoadPDBData* m_pPDBLoader = nullptr;
    CAlignmentLoader m_alignmentLoader;
    std::vector<std::string> m_alignmentFiles;
    std::vector<std::string> m_originalFiles;
    std::vector<std::unique_ptr<CDataEntity>> m_structures;
    CVector_CAlignment m_alignments;
    CVector_CNode m_molecules;
};
