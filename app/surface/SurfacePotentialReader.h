// Reads the potential file of the potential program: one SDOT record per surface dot, in dot order,
// with the electrostatic potential in columns 82-88 and the hydrophobic potential in columns 90-96.
#pragma once

#include "model/DataSource.h"

class CSurfacePotentialReader {
public:
    void SetSource(CDataSource* source) { m_pSource = source; }
    // The two value arrays (not owned) and the number of dots they hold.
    void SetArrays(float* charge, float* hydrophobicity, int count);
    // 1 when every dot got its values from an SDOT record; 0 without source, arrays or count, when the
    // source is not open, or when the file holds fewer SDOT records than dots (the values of the dots
    // it did not reach are 0).
    int Read();
    // The ranges of the values read; both start at 0, so they always include 0.
    void GetChargeRange(float* min, float* max) const;
    void GetHydrophobicityRange(float* min, float* max) const;
    int GetReadCount() const { return m_nRead; }
    int GetExpectedCount() const { return m_nExpected; }
    // Forgets arrays, counts and source; the ranges stay.
    void Clear();

    // The longest record read; the rest of a longer line is ignored.
    static constexpr int MAX_LINE = 201;

private:
    void ParseLine(const char* line, int length);

    float* m_pCharge = nullptr;
    float* m_pHydrophobicity = nullptr;
    float m_fChargeMin = 0.0f, m_fChargeMax = 0.0f;
    float m_fHydrophobicityMin = 0.0f, m_fHydrophobicityMax = 0.0f;
    int m_nExpected = 0;
    int m_nRead = 0;
    CDataSource* m_pSource = nullptr;
};
