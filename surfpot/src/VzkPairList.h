// The dot-atom pair list: for each surface dot the atoms closer than the cut-off, nearest first,
// found over the atom cells and stored for a range of dots at a time, sized once from a first count
// of every dot's pairs.
#pragma once

#include "VzkAtomCells.h"
#include "VzkState.h"

#include <cstdint>
#include <functional>
#include <vector>

class CVzkPairList {
public:
    // Logs the start of the search, checks the atom and cell capacities and builds the cells.
    CVzkPairList(CVzkState& state, float rcut);

    // First pass over every dot: the count of each dot's pairs (nnbPairL), the running total
    // checked against nnbpLMX, progress(d) called after each dot.
    void Count(const std::function<void(int)>& progress);
    // Pairs of dots first..last (after Count).
    long long Pairs(int first, int last) const;
    // Sizes the state's list for `pairs` pairs, once: later ranges that fit take no new memory.
    void Reserve(long long pairs);
    // Replaces the state's pair list with that of dots first..last (after Count): each dot's run
    // starts where the runs before it in the range end (the list is 1-based), and is ordered by
    // squared distance, ties in the order of the cell walk.
    void Fill(int first, int last);
    // Logs the end of the search and the run's pair total.
    void Finish();

private:
    CVzkState& m_state;
    float m_rcut, m_rc2;
    CVzkAtomCells m_cells;
    long long m_total = 0;  // pairs of every dot
    std::vector<float> m_gaps;
    std::vector<uint64_t> m_keys, m_sorted;
};
