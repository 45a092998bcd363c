#pragma once

#include "judge/TestDiscovery.h"
#include "judge/TestResult.h"

#include <QList>
#include <QString>
#include <optional>

// Tests scored together, as olympiad judges score them: the group's points are earned only
// when every one of its tests passes.
struct TestGroup {
    QString label;           // the tests as the teacher wrote them: "01-03", "4"
    int first = 0, last = 0; // test numbers, both included
    int points = 0;

    bool holds(const TestCase& test) const;
};

struct GroupScore {
    TestGroup group;
    int tests = 0;  // the task's tests in the group
    int passed = 0; // of them, those with "OK"
    int earned = 0; // group.points when all passed, else 0
};

// The points of one check. Tests outside every group give nothing; a task with no groups
// gives 1 point for each test passed.
struct Scoring {
    QList<GroupScore> groups;
    int points = 0, maxPoints = 0;
};

// Widget-free: the tests window, the report and a check of many solutions score alike.
namespace TestGroups {

// A group as задача.ini writes it after "группа =": "01-03 : 30", "4 : 10". nullopt when the
// text is not one.
std::optional<TestGroup> Parse(const QString& value);

// Scores the results (one per test, in the tests' order). Tests the pupil added (own) never
// count.
Scoring Score(const QList<TestGroup>& groups, const QList<TestCase>& tests,
              const QList<TestResult>& results);

// One line per group, saying what it earned and why, then the total; '' without groups.
QStringList Lines(const Scoring& scoring);

} // namespace TestGroups
