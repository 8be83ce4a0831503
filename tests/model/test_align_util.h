// Helpers shared by the alignment tests: rows written as text ('-' a gap cell, anything else a residue).
#pragma once

#include <string>
#include <vector>

#include "model/align/AlignmentStore.h"

inline void AddTextRow(CAlignmentStore& store, const std::string& text, const char* id = nullptr) {
    store.BeginNewSymbolLine();
    if (id) store.SetCurrentSequenceID(id);
    for (char ch : text)
        store.AddCharacter(ch, ch == '-' ? CAlignmentStore::KIND_GAP : CAlignmentStore::KIND_ALIGNED);
}

inline void FillStore(CAlignmentStore& store, const std::vector<std::string>& rows) {
    for (const std::string& row : rows) AddTextRow(store, row);
    store.Update();
}

// The characters of a row over the store's width.
inline std::string RowText(const CAlignmentStore& store, int row) {
    std::string text;
    for (int c = 0; c < store.GetColsNum(); ++c) text += store.GetCharacter(c, row);
    return text;
}
