// Storage of the bonds a molecule builds when it is read and of its atoms' bond lists: objects and
// slot arrays are cut from blocks owned by the molecule and freed with it in one step, instead of
// one heap block per bond and one growing array per atom.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class CAtom;
class CBond;

class CBondStore {
public:
    CBondStore() = default;
    CBondStore(const CBondStore&) = delete;
    CBondStore& operator=(const CBondStore&) = delete;

    // A bond between a and b held by the store, registered with a, then with b, as `new CBond(a, b)`
    // is; the atoms never delete it.
    CBond* NewBond(CAtom* a, CAtom* b);
    // Room for count bond pointers (null), living as long as the store.
    CBond** NewSlots(std::size_t count);
    // Bytes the store holds from the heap.
    std::size_t GetReservedBytes() const { return m_reserved; }

private:
    // Blocks grow from small to a cap, so that a small molecule wastes little and a large one
    // takes few blocks.
    void* Take(std::size_t bytes);

    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    unsigned char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_blockSize = 1024;
    std::size_t m_reserved = 0;
};
