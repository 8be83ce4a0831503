// Storage of the bonds a molecule builds when it is read and of its atoms' bond lists: objects and
// slot arrays are cut from the blocks owned by the molecule and freed with it in one step, instead
// of one heap block per bond and one growing array per atom.
#pragma once

#include <cstddef>

class CAtom;
class CBlockArena;
class CBond;

class CBondStore {
public:
    explicit CBondStore(CBlockArena& blocks) : m_blocks(blocks) {}
    CBondStore(const CBondStore&) = delete;
    CBondStore& operator=(const CBondStore&) = delete;

    // A bond between a and b held by the store, registered with a, then with b, as `new CBond(a, b)`
    // is; the atoms never delete it.
    CBond* NewBond(CAtom* a, CAtom* b);
    // Room for count bond pointers (null), living as long as the blocks.
    CBond** NewSlots(std::size_t count);
    // Readies the blocks for this many bonds and list slots about to be made.
    void Expect(std::size_t bonds, std::size_t slots);

private:
    CBlockArena& m_blocks;
};
