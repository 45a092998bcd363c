#pragma once

#include <QString>
#include <QStringList>

// Cuts a command text into words at blanks, tabs, CR and LF outside quoted stretches. A
// stretch opened by a double or single quote ends at the next quote of the same kind; the
// quotes stay in the word, except that a word wrapped whole in one pair of the same quote
// loses that pair. So '"/home/u/my work"/run.sh' stays one word with its quotes.
QStringList CommandWords(const QString& commandText);
