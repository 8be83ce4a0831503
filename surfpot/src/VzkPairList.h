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
    // Scratch of one thread filling runs.
    struct CScratch {
        std::vector<float> gaps;
        std::vector<uint64_t> keys, sorted;
    };

    // Logs the start of the search, checks the atom and cell capacities and builds the cells.
    CVzkPairList(CVzkState& state, float rcut);

    // First pass over every dot: the count of each dot's pairs (nnbPairL), on `threads` threads;
    // then, dot by dot, the running total checked against nnbpLMX and progress(d) called.
    void Count(const std::function<void(int)>& progress, int threads = 1);
    // Pairs of dots first..last (after Count).
    long long Pairs(int first, int last) const;
    // Sizes the state's list for `pairs` pairs, once: later ranges that fit take no new memory.
    void Reserve(long long pairs);
    // Makes the state's pair list that of dots first..last (after Count): holding at least their pairs,
    // each dot's run starting where the runs before it in the range end (the list is 1-based).
    void Place(int first, int last);
    // Fills the runs of placed dots first..last, each ordered by squared distance, ties in the
    // order of the cell walk. Threads may fill different dots at once, each with its own scratch.
    void FillRuns(int first, int last, CScratch& scratch) const;
    // Place and FillRuns of dots first..last on the calling thread.
    void Fill(int first, int last);
    // Logs the end of the search and the run's pair total.
    void Finish();

private:
    CVzkState& m_state;
    float m_rcut, m_rc2;
    CVzkAtomCells m_cells;
    long long m_total = 0;  // pairs of every dot
    CScratch m_scratch;
};
