/*
 * Keeps the keywords in one string list; sorting, inserting and finding share a single collator
 * comparison. The first sort() turns sorted mode on for good. From then on add() and find() locate
 * entries by binary search, which works only while the list stays ordered by that comparison.
 */
#include "settings/KeywordList.h"

#include <algorithm>

KeywordList::KeywordList() {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int KeywordList::compare(const QString& a, const QString& b) const {
    return m_collator.compare(a, b);
}

int KeywordList::lowerBound(const QString& text) const {
    const auto at = std::lower_bound(
        m_entries.cbegin(), m_entries.cend(), text,
        [this](const QString& entry, const QString& value) { return compare(entry, value) < 0; });
    return int(at - m_entries.cbegin());
}

void KeywordList::setEntries(const QStringList& entries) {
    m_entries = entries;
    if (m_sorted)
        sort();
}

int KeywordList::add(const QString& entry) {
    // Adding "b" to the sorted a, B, c gives index 1, before the equal B.
    const int index = m_sorted ? lowerBound(entry) : int(m_entries.size());
    m_entries.insert(index, entry);
    return index;
}

int KeywordList::find(const QString& text) const {
    if (m_sorted) {
        const int index = lowerBound(text);
        // The index may be past the end or point at a greater entry, so both are checked.
        return index < m_entries.size() && compare(m_entries[index], text) == 0 ? index : -1;
    }
    for (int i = 0; i < m_entries.size(); ++i)
        if (compare(m_entries[i], text) == 0)
            return i;
    return -1;
}

void KeywordList::remove(int index) {
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

void KeywordList::sort() {
    m_sorted = true;
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [this](const QString& a, const QString& b) { return compare(a, b) < 0; });
}
