// SDOT records of the potential file into the two value arrays, with their ranges.
#include "app/surface/SurfacePotentialReader.h"

#include <algorithm>
#include <cstring>

#include "model/pdb/PDBColumns.h"

void CSurfacePotentialReader::SetArrays(float* charge, float* hydrophobicity, int count) {
    m_pCharge = charge;
    m_pHydrophobicity = hydrophobicity;
    m_nExpected = count;
}

void CSurfacePotentialReader::GetChargeRange(float* min, float* max) const {
    if (min) *min = m_fChargeMin;
    if (max) *max = m_fChargeMax;
}

void CSurfacePotentialReader::GetHydrophobicityRange(float* min, float* max) const {
    if (min) *min = m_fHydrophobicityMin;
    if (max) *max = m_fHydrophobicityMax;
}

void CSurfacePotentialReader::Clear() {
    m_pCharge = m_pHydrophobicity = nullptr;
    m_nExpected = m_nRead = 0;
    m_pSource = nullptr;
}

void CSurfacePotentialReader::ParseLine(const char* line, int length) {
    // The caller must keep m_nRead below m_nExpected. Read's loop does this, so k always lies
    // inside both arrays.
    const int k = m_nRead++;
    m_pCharge[k] = 0.0f;
    m_pHydrophobicity[k] = 0.0f;
    // A record shorter than 88 characters has no charge field. Its value stays 0, and the range is
    // left as it is.
    if (length >= 88) {
        float q = pdbcolumns::ReadFloat(line, static_cast<size_t>(length), 81, 7);
        m_pCharge[k] = q;
        m_fChargeMin = std::min(m_fChargeMin, q);
        m_fChargeMax = std::max(m_fChargeMax, q);
    }
    // The hydrophobic field needs 96 characters, so a record from 88 to 95 characters long gets a
    // charge but a hydrophobicity of 0.
    if (length >= 96) {
        float h = pdbcolumns::ReadFloat(line, static_cast<size_t>(length), 89, 7);
        m_pHydrophobicity[k] = h;
        m_fHydrophobicityMin = std::min(m_fHydrophobicityMin, h);
        m_fHydrophobicityMax = std::max(m_fHydrophobicityMax, h);
    }
}

int CSurfacePotentialReader::Read() {
    if (!m_pSource || !m_pCharge || !m_pHydrophobicity || m_nExpected <= 0 || !m_pSource->IsOpen())
        return 0;
    m_nRead = 0;
    // The ranges restart at 0 on each Read, which is why they always include 0.
    m_fChargeMin = m_fChargeMax = m_fHydrophobicityMin = m_fHydrophobicityMax = 0.0f;
    char line[MAX_LINE + 1];
    // Reading stops at the expected count, so SDOT records beyond it are never read.
    while (m_nRead < m_nExpected && m_pSource->ReadLine(line, sizeof line)) {
        // Only the first four characters are compared. Lines of any other record are skipped
        // without using up a dot.
        if (std::strncmp(line, "SDOT", 4) == 0)
            ParseLine(line, static_cast<int>(std::strlen(line)));
    }
    if (m_nRead == m_nExpected)
        return 1;
    // A file that ends early (the program stopped while writing, a full disk) leaves no value unset.
    std::fill(m_pCharge + m_nRead, m_pCharge + m_nExpected, 0.0f);
    std::fill(m_pHydrophobicity + m_nRead, m_pHydrophobicity + m_nExpected, 0.0f);
    return 0;
}
