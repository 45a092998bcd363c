#pragma once

#include "app/Environment.h"

#include <QCollator>
#include <QStringList>

// The entries the keyword window edits. Entries are compared without regard to letter case
// in the pupil's locale, so Cyrillic words sort and match like Latin ones. Once sorted, the
// list stays sorted: additions and reloads go to their alphabetical place.
class KeywordList {
public:
    KeywordList();

    const QStringList& entries() const { return m_entries; }
    bool isSorted() const { return m_sorted; }

    void setEntries(const QStringList& entries);
    // Adds at the end, or at its sorted place (before equal entries) in sorted mode; returns
    // the index it went to. Empty entries and duplicates are entries like any other.
    int add(const QString& entry);
    // The first entry equal to text, ignoring letter case; -1 when there is none. In sorted
    // mode the entry is found by halving the list.
    int find(const QString& text) const;
    void remove(int index);
    void sort();

private:
    int compare(const QString& a, const QString& b) const;
    int lowerBound(const QString& text) const;

    QStringList m_entries;
    bool m_sorted = false;
    QCollator m_collator;
};
