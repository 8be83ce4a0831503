// A pairwise structure alignment: the runs read from a result text, bound to two chains of the scene,
// whose aligned and gap-facing residues it marks.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/Vector.h"
#include "model/align/AlignmentElement.h"

class CChain;

class CAlignment {
public:
    CAlignment();
    virtual ~CAlignment();
    CAlignment(const CAlignment&) = delete;
    CAlignment& operator=(const CAlignment&) = delete;

    // Appends the run to both lists and takes ownership of it. A run already held is ignored, so no
    // run is ever owned twice.
    void AddElement(CAlignmentElement* element);
    void AddElement(std::unique_ptr<CAlignmentElement> element);

    // Names the alignment after the two chains and marks their residues (needs both chains set).
    void Init();
    // Residue indices from residue numbers instead of ordinal positions (not used by Init).
    void InitIndicies();
    // Every run of the working list, one per line.
    void Print(std::ostream& out) const;

    // Texts are empty where the result text gave none.
    std::string m_caption;    // "<molecule>_<chain> vs. <molecule>_<chain>", empty before the first Init
    std::string m_chainName1;
    std::string m_fileName1;
    int m_size1 = 0;
    std::string m_chainName2;
    std::string m_fileName2;
    int m_size2 = 0;
    CChain* m_pChain1 = nullptr; // not owned
    CChain* m_pChain2 = nullptr;
    int m_columnCount = 0;
    int m_alignedLength = 0;
    // The runs in reading order, and the working list Init rebuilds from them. Both hold pointers to
    // the runs owned by the alignment.
    std::unique_ptr<CVector_CAlignmentElement> m_vLoadedElements;
    std::unique_ptr<CVector_CAlignmentElement> m_vElements;

private:
    std::vector<std::unique_ptr<CAlignmentElement>> m_owned;
};
