// Bonds and bond lists cut from blocks owned by one molecule.
#include "model/BondStore.h"

#include <new>

#include "model/Bond.h"

namespace {

const std::size_t MAX_BLOCK = 64 * 1024;
const std::size_t ALIGN = alignof(CBond) > alignof(CBond*) ? alignof(CBond) : alignof(CBond*);

}  // namespace

void* CBondStore::Take(std::size_t bytes) {
    bytes = (bytes + ALIGN - 1) / ALIGN * ALIGN;
    if (bytes > m_left) {
        while (m_blockSize < bytes) m_blockSize *= 2;
        std::size_t size = m_blockSize;
        m_blocks.emplace_back(new unsigned char[size]);
        m_reserved += size;
        m_next = m_blocks.back().get();
        m_left = size;
        if (m_blockSize < MAX_BLOCK) m_blockSize *= 2;
    }
    void* at = m_next;
    m_next += bytes;
    m_left -= bytes;
    return at;
}

CBond* CBondStore::NewBond(CAtom* a, CAtom* b) {
    CBond* bond = new (Take(sizeof(CBond))) CBond();
    bond->m_inStore = true;
    bond->Register(a, b);
    return bond;
}

CBond** CBondStore::NewSlots(std::size_t count) {
    if (count == 0) return nullptr;
    CBond** slots = static_cast<CBond**>(Take(count * sizeof(CBond*)));
    for (std::size_t i = 0; i < count; ++i) slots[i] = nullptr;
    return slots;
}
