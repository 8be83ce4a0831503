// Writes the surface dots of one molecule as the SDOT records of the dot file that the potential
// program reads: "SDOT %6d  DOT               %7.3f %7.3f %7.3f" with the 1-based dot number and
// x, y and z in ångströms (number in columns 6-11, x in 32-38, y in 40-46, z in 48-54).
#pragma once

#include "basekit/DataDestination.h"

class CSurfaceDotWriter {
public:
    void SetDestination(CDataDestination* destination) { m_pDestination = destination; }
    // The dots, three floats each (not owned), and their number.
    void SetDots(const float* dots, int count) {
        m_pDots = dots;
        m_nCount = dots ? count : 0;
    }
    // Added to every coordinate written (the run's frame); none at first.
    void SetShift(const float* shift);
    // The line of dot index through the destination; nothing for an index out of range.
    void WriteDot(int index);
    void WriteAll();
    // Forgets dots, count, shift and destination.
    void Clear();

    // The record of one dot (number = index + 1).
    static void FormatDot(char* buffer, int size, int number, float x, float y, float z);

private:
    const float* m_pDots = nullptr;
    int m_nCount = 0;
    float m_Shift[3] = {0.0f, 0.0f, 0.0f};
    CDataDestination* m_pDestination = nullptr;
};
