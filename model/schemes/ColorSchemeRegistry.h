// The registry of one colour-scheme family: owned schemes keyed by their exact names, walked in a
// fixed order that is not the order of registration.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

template <class Scheme>
class CColorSchemeRegistry {
public:
    // walkOrder: the names in the order walks visit them; names not listed come last.
    explicit CColorSchemeRegistry(std::vector<std::string> walkOrder) : m_walkOrder(std::move(walkOrder)) {}

    // Takes the scheme over under the name its GetSchemeName gives (at most 255 bytes).
    void Add(std::unique_ptr<Scheme> scheme) {
        char key[256] = {};
        scheme->GetSchemeName(key, 255);
        m_entries.push_back({key, std::move(scheme)});
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [this](const SEntry& a, const SEntry& b) { return Rank(a.name) < Rank(b.name); });
    }
    // Exact, case-sensitive match; null when none.
    Scheme* Find(const char* name) const {
        if (!name) return nullptr;
        for (const SEntry& entry : m_entries)
            if (std::strcmp(entry.name.c_str(), name) == 0) return entry.scheme.get();
        return nullptr;
    }
    size_t Size() const { return m_entries.size(); }
    // The walk: First, then Next until it gives null. One cursor per registry, shared by all callers.
    void First() { m_cursor = 0; }
    Scheme* Next() { return m_cursor < m_entries.size() ? m_entries[m_cursor++].scheme.get() : nullptr; }

private:
    struct SEntry {
        std::string name;
        std::unique_ptr<Scheme> scheme;
    };
    size_t Rank(const std::string& name) const {
        return static_cast<size_t>(std::find(m_walkOrder.begin(), m_walkOrder.end(), name) - m_walkOrder.begin());
    }
    std::vector<std::string> m_walkOrder;
    std::vector<SEntry> m_entries;
    size_t m_cursor = 0;
};
