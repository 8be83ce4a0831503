// SDOT records of the dot file.
#include "app/surface/SurfaceDotWriter.h"

#include <cstdio>

void CSurfaceDotWriter::SetShift(const float* shift) {
    // A null shift means no shift on any axis.
    for (int k = 0; k < 3; ++k)
        m_Shift[k] = shift ? shift[k] : 0.0f;
}

void CSurfaceDotWriter::FormatDot(char* buffer, int size, int number, float x, float y, float z) {
    // snprintf truncates at size. The SDOT line has a fixed layout only while each value fits
    // %7.3f, which SurfaceDotFrame ensures through the shift.
    std::snprintf(buffer, static_cast<size_t>(size), "SDOT %6d  DOT               %7.3f %7.3f %7.3f", number, x, y,
                  z);
}

void CSurfaceDotWriter::WriteDot(int index) {
    if (!m_pDestination || !m_pDots || index < 0 || index >= m_nCount)
        return;
    const float* p = m_pDots + 3 * index;
    char line[96];
    // The shift is added only as each line is written, so the dots array itself keeps its
    // unshifted values.
    FormatDot(line, sizeof line, index + 1, p[0] + m_Shift[0], p[1] + m_Shift[1], p[2] + m_Shift[2]);
    m_pDestination->WriteLine(line);
}

void CSurfaceDotWriter::WriteAll() {
    for (int i = 0; i < m_nCount; ++i)
        WriteDot(i);
}

void CSurfaceDotWriter::Clear() {
    m_pDots = nullptr;
    m_nCount = 0;
    m_Shift[0] = m_Shift[1] = m_Shift[2] = 0.0f;
    m_pDestination = nullptr;
}
