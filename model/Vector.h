// Growable arrays of pointers to one element type: index access, a nulling remove and a compaction
// step. A vector holds pointers only; it never creates, copies or deletes the objects.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

template <class T>
class CVector {
public:
    CVector() = default;

    // Reserves n slots; the grow step becomes n as well (a step of 0 makes a full vector refuse
    // further elements instead of growing).
    explicit CVector(unsigned int n) : m_growStep(static_cast<int>(n)) { Resize(static_cast<int>(n)); }

    CVector(const CVector&) = delete;
    CVector& operator=(const CVector&) = delete;
    ~CVector() = default;

    // Appends the element (null and duplicates included). Grows by at least the grow step and
    // at least doubles, so a long run of appends stays linear. 1 when stored, 0 when there is
    // no room and none could be made.
    int Add(T* element) {
        if (m_count >= m_capacity) {
            if (m_growStep <= 0)
                return 0;
            int extra = m_growStep > m_capacity ? m_growStep : m_capacity;
            if (!Resize(m_capacity + extra))
                return 0;
        }
        m_elements[m_count++] = element;
        return 1;
    }

    // The element at index; null outside 0 .. Size() - 1 and for an emptied slot.
    T* Get(int index) const {
        if (index < 0 || index >= m_count || !m_elements)
            return nullptr;
        return m_elements[index];
    }

    int Size() const { return m_count; }

    // Replaces the slot array by one of n slots, keeping the elements in use. Slots past the count
    // are null. Refuses (0, nothing changed) an n below the count, which would drop elements.
    int Resize(int n) {
        if (n < m_count || n < 0)
            return 0;
        std::unique_ptr<T*[]> slots;
        if (n > 0) {
            slots.reset(new (std::nothrow) T*[static_cast<std::size_t>(n)]());
            if (!slots)
                return 0;
            for (int i = 0; i < m_count; ++i)
                slots[i] = m_elements[i];
        }
        m_elements = std::move(slots);
        m_capacity = n;
        return 1;
    }

    // Sets the count directly. Only 0 .. capacity is accepted (0 returned otherwise, nothing
    // changed); slots uncovered by a larger count hold null or what they held before, never
    // unset memory.
    int SetSize(int n) {
        if (n < 0 || n > m_capacity)
            return 0;
        m_count = n;
        return 1;
    }

    // Frees the slot array; the grow step stays. Always 0.
    int RemoveAllElements() {
        m_elements.reset();
        m_capacity = 0;
        m_count = 0;
        return 0;
    }

    // Nulls the slot at index without moving the others. 1 when the index was in range.
    int RemoveElement(int index) {
        if (index < 0 || index >= m_count)
            return 0;
        m_elements[index] = nullptr;
        return 1;
    }

    // Closes the gaps left by RemoveElement, keeping the order; returns how many were closed.
    int Pack() {
        int kept = 0;
        for (int i = 0; i < m_count; ++i) {
            if (m_elements[i])
                m_elements[kept++] = m_elements[i];
        }
        for (int i = kept; i < m_count; ++i)
            m_elements[i] = nullptr;
        int removed = m_count - kept;
        m_count = kept;
        return removed;
    }

    // Exchanges two slots; 1 when both indices are in range.
    int Swap(int i, int j) {
        if (i < 0 || i >= m_count || j < 0 || j >= m_count)
            return 0;
        T* t = m_elements[i];
        m_elements[i] = m_elements[j];
        m_elements[j] = t;
        return 1;
    }

    // Stores the element at an index in range; never grows the vector.
    void Set(int index, T* element) {
        if (index >= 0 && index < m_count)
            m_elements[index] = element;
    }

    // Smallest index holding exactly this pointer, -1 when none does.
    int Find(const T* element) const {
        for (int i = 0; i < m_count; ++i) {
            if (m_elements[i] == element)
                return i;
        }
        return -1;
    }

private:
    std::unique_ptr<T*[]> m_elements;
    int m_growStep = 32;
    int m_capacity = 0;
    int m_count = 0;
};

class CAlignment;
class CAlignmentElement;
class CDataEntity;
class CEntity;
class CRenderingContextEntity;
class CFeature;
class CSheet;
class CNode;
class CBond;
class CCAAtom;
class CMaskedValues;
class CSelectionList;
class CSegment;
class CAlignmentAbstractReader;
class CAbstractPrimaryColorScheme;
class CAbstractSecondaryColorScheme;
class CAlignmentAbstractWriter;

using CVector_CAlignment = CVector<CAlignment>;
using CVector_CAlignmentElement = CVector<CAlignmentElement>;
using CVector_CDataEntity = CVector<CDataEntity>;
using CVector_CEntity = CVector<CEntity>;
using CVector_CRenderingContextEntity = CVector<CRenderingContextEntity>;
using CVector_CFeature = CVector<CFeature>;
using CVector_CSheet = CVector<CSheet>;
using CVector_CNode = CVector<CNode>;
using CVector_CBond = CVector<CBond>;
using CVector_CCAAtom = CVector<CCAAtom>;
using CVector_int = CVector<int>;
using CVector_short = CVector<short>;
using CVector_float = CVector<float>;
using CVector_char = CVector<char>;
using CVector_CMaskedValues = CVector<CMaskedValues>;
using CVector_CSelectionList = CVector<CSelectionList>;
using CVector_CSegment = CVector<CSegment>;
using CVector_CAlignmentAbstractReader = CVector<CAlignmentAbstractReader>;
using CVector_CAbstractPrimaryColorScheme = CVector<CAbstractPrimaryColorScheme>;
using CVector_CAbstractSecondaryColorScheme = CVector<CAbstractSecondaryColorScheme>;
using CVector_CAlignmentAbstractWriter = CVector<CAlignmentAbstractWriter>;
