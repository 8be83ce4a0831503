// The search of the PDB text window: the next occurrence of a text from a start offset, ignoring
// case, in the text as it is shown (the text itself keeps its case); after the last occurrence the
// search starts again from the top.
#pragma once

#include <QString>

class CTextSearch {
public:
    // The find text without its line breaks (a pasted line keeps only its characters).
    static QString Clean(const QString& findText);

    // Searches from the current start; on a hit the next search starts one past it. Returns the hit's
    // offset, or -1 when nothing more was found (the next search starts from the top).
    int FindNext(const QString& text, const QString& findText);
    void Restart() { m_nStart = 0; }
    int GetStart() const { return m_nStart; }

private:
    int m_nStart = 0;
};
