// Bonds and bond lists cut from the blocks owned by one molecule.
#include "model/BondStore.h"

#include "model/BlockArena.h"
#include "model/Bond.h"

CBond* CBondStore::NewBond(CAtom* a, CAtom* b) {
    // Make places the bond in the molecule's blocks, where no destructor runs. The flag is set
    // before Register, so it is already in place when each atom receives the bond.
    CBond* bond = m_blocks.Make<CBond>();
    bond->m_inStore = true;
    bond->Register(a, b);
    return bond;
}

CBond** CBondStore::NewSlots(std::size_t count) {
    if (count == 0) return nullptr;
    CBond** slots = static_cast<CBond**>(m_blocks.Take(count * sizeof(CBond*), alignof(CBond*)));
    for (std::size_t i = 0; i < count; ++i) slots[i] = nullptr;
    return slots;
}

void CBondStore::Expect(std::size_t bonds, std::size_t slots) {
    // One alignof(CBond) more covers the padding a first take may need, on top of the bytes of
    // every bond and every slot.
    m_blocks.Expect(bonds * sizeof(CBond) + slots * sizeof(CBond*) + alignof(CBond));
}
