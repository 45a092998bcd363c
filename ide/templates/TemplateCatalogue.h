#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One sample project: the title the template window lists and filters, and the whole source
// of one class, saved by the pupil under its class name.
struct CatalogueEntry {
    QString title; // the kind of program in parentheses tells which run action suits it
    QString className;
    QStringList lines; // exact, trailing blanks included
};

namespace TemplateCatalogue {

// The five samples in the fixed order of the window's list; never sorted.
const std::vector<CatalogueEntry>& entries();

// The titles of entries() that contain the filter text, in catalogue order. The comparison
// is case-sensitive; an empty filter shows every title.
QStringList filteredTitles(const QString& filter);

// The lines of the entry with exactly this title; nullptr when no entry has it.
const QStringList* linesOf(const QString& title);

} // namespace TemplateCatalogue
