// Non-overlapping substring matches over a symbol line.
#include "seqpanel/SymbolSearch.h"

#include <algorithm>
#include <functional>

std::vector<size_t> FindSymbolMatches(const std::string& symbols, const std::string& text) {
    std::vector<size_t> starts;
    if (text.empty() || text.size() > symbols.size())
        return starts;
    // Boyer-Moore-Horspool: the typed text is short and the lines long.
    const std::boyer_moore_horspool_searcher searcher(text.begin(), text.end());
    auto from = symbols.begin();
    while (true) {
        auto hit = std::search(from, symbols.end(), searcher);
        if (hit == symbols.end())
            break;
        starts.push_back(static_cast<size_t>(hit - symbols.begin()));
        from = hit + static_cast<std::ptrdiff_t>(text.size());
    }
    return starts;
}
