// Case-insensitive forward search with wrap-around.
#include "dialogs/TextSearch.h"

// Line breaks are removed anywhere in the text, not only at its ends.
QString CTextSearch::Clean(const QString& findText) {
    QString cleaned = findText;
    cleaned.remove(QChar('\r'));
    cleaned.remove(QChar('\n'));
    return cleaned;
}

int CTextSearch::FindNext(const QString& text, const QString& findText) {
    const QString needle = Clean(findText);
    if (needle.isEmpty())
        return -1;
    const int hit = static_cast<int>(text.indexOf(needle, m_nStart, Qt::CaseInsensitive));
    // A hit at 12 starts the next search at 13, so overlapping occurrences are found too. A miss
    // resets to 0 so the next call wraps to the top. An empty find text leaves the start
    // untouched.
    m_nStart = hit >= 0 ? hit + 1 : 0;
    return hit;
}
