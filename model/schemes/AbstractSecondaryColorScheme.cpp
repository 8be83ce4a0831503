// The registry of the secondary colour schemes.
#include "model/schemes/AbstractSecondaryColorScheme.h"

#include "model/align/ResidueProperties.h"
#include "model/schemes/PropensitySecondaryColorScheme.h"
#include "model/schemes/PropertySecondaryColorScheme.h"
#include "model/schemes/ScoreSecondaryColorSchemes.h"

// Null until InitStatic runs and again after DestroyStatic; each static accessor below checks it
// and gives null or does nothing outside that window.
CColorSchemeRegistry<CAbstractSecondaryColorScheme>* CAbstractSecondaryColorScheme::m_vColorSchemes = nullptr;

ColorWord CAbstractSecondaryColorScheme::GetColor(const CAlignmentStore*, int) { return m_defaultColor; }

// A second call returns at once, so repeated calls keep the schemes already built. The name list
// fixes the order of walks, whatever order the schemes are added in below. Each property scheme
// looks up its set by name while it is constructed, so the residue property index must be built
// before this runs.
void CAbstractSecondaryColorScheme::InitStatic() {
    if (m_vColorSchemes) return;
    m_vColorSchemes = new CColorSchemeRegistry<CAbstractSecondaryColorScheme>(
        {"Aliphatic property", "Positive property", "Proline property", "Aromatic property", "Blosum62Score",
         "Small property", "Turn propensity", "Charge property", "Helix propensity", "Negative property",
         "Polar property", "CPAM250Score", "Hidrophobic property", "Strand propensity"});
    for (const char* property :
         {CResidueProperties::HIDROPHOBIC, CResidueProperties::POLAR, CResidueProperties::ALIPHATIC,
          CResidueProperties::AROMATIC, CResidueProperties::CHARGE, CResidueProperties::NEGATIVE,
          CResidueProperties::POSITIVE, CResidueProperties::PROLINE, CResidueProperties::SMALL})
        AddColorScheme(std::make_unique<CPropertySecondaryColorScheme>(property));
    AddColorScheme(std::make_unique<CBlosum62ScoreSecondaryColorScheme>());
    AddColorScheme(std::make_unique<CPAM250ScoreSecondaryColorScheme>());
    AddColorScheme(std::make_unique<CPropensitySecondaryColorScheme>("Helix", CResidueProperties::HELIX_PROPENCITY, 0.52f, 1.47f));
    AddColorScheme(std::make_unique<CPropensitySecondaryColorScheme>("Strand", CResidueProperties::STRAND_PROPENCITY, 0.64f, 1.49f));
    AddColorScheme(std::make_unique<CPropensitySecondaryColorScheme>("Turn", CResidueProperties::TURN_PROPENCITY, 0.41f, 1.91f));
}

// With no registry the scheme is not kept, and the unique pointer destroys it when the call ends.
void CAbstractSecondaryColorScheme::AddColorScheme(std::unique_ptr<CAbstractSecondaryColorScheme> scheme) {
    if (m_vColorSchemes) m_vColorSchemes->Add(std::move(scheme));
}

// Deleting the registry destroys every scheme it owns, so pointers from GetColorScheme or a walk
// dangle afterwards. Resetting to null lets InitStatic build it again.
void CAbstractSecondaryColorScheme::DestroyStatic() {
    delete m_vColorSchemes;
    m_vColorSchemes = nullptr;
}

CAbstractSecondaryColorScheme* CAbstractSecondaryColorScheme::GetColorScheme(const char* name) {
    return m_vColorSchemes ? m_vColorSchemes->Find(name) : nullptr;
}

void CAbstractSecondaryColorScheme::SetFirstColorScheme() {
    if (m_vColorSchemes) m_vColorSchemes->First();
}

// All walks share the registry's one cursor, so two interleaved walks disturb each other.
CAbstractSecondaryColorScheme* CAbstractSecondaryColorScheme::GetNextColorScheme() {
    return m_vColorSchemes ? m_vColorSchemes->Next() : nullptr;
}
