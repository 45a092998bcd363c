#pragma once

#include "judge/TestDiscovery.h"

#include <QList>
#include <QString>

// One SHA-256 over a set of tests: their names, inputs and answers, each with its length, so
// no two different sets share one text. The teacher's task records it; a report or a check of
// the class compares, so that tests deleted, added or edited show.
namespace TestSetHash {

// Lowercase hexadecimal; the tests the pupil added (own) are left out. A file that cannot be
// read counts as missing, which changes the hash as a changed file would.
QString Of(const QList<TestCase>& tests);

} // namespace TestSetHash
