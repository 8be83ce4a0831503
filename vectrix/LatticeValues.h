// Float storage for the values of a large lattice: one zeroed block that asks the system for huge
// pages where it offers them, which spares most of the page faults of the first fill.
#pragma once

#include <cstddef>

class CLatticeValues {
public:
    CLatticeValues() = default;
    ~CLatticeValues() { Release(); }
    CLatticeValues(const CLatticeValues&) = delete;
    CLatticeValues& operator=(const CLatticeValues&) = delete;

    // count zeroed floats; false when the memory cannot be had (the old block is gone either way).
    bool Allocate(size_t count);
    void Zero();
    void Release();
    float* Data() const { return m_pValues; }
    size_t Size() const { return m_nCount; }

private:
    float* m_pValues = nullptr;
    size_t m_nCount = 0;
};
