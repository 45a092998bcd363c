#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One test of a problem package: data/sample/NAME.in or data/secret/[GROUP/]NAME.in with its
// .ans beside it.
struct PackageTest {
    QString input, answer; // absolute; answer '' when the package holds none
    QString group;         // the folder below data/secret it lies in; '' for none
    bool sample = false;
};

// A group of secret tests with the points it gives when all of its tests pass.
struct PackageGroup {
    QString name;
    int points = 0;
    QList<int> tests; // indexes into ProblemPackage::tests
};

// The language of a custom output validator.
enum class ValidatorLanguage { None, Cpp, Python, Java };

// A problem package of the ICPC format (the "legacy" version and 2023-07), as far as a task
// needs it: its tests, limits, the way answers are judged, the statement and the name. It
// comes from outside: every file taken from it is a regular file that stays inside it.
struct ProblemPackage {
    QString folder;      // absolute
    bool modern = false; // problem_format_version 2023-07 (else legacy)
    QString name;        // '' when problem.yaml gives none
    int timeMs = 0;      // 0 when the package gives no time limit
    double timeMultiplier = 2;
    int memoryMb = 0; // 0 when it gives none
    bool interactive = false;
    bool scoring = false;
    QStringList validatorFlags; // for the default validator, or passed to the custom one
    QString validatorFolder;    // the custom output validator's folder; '' for the default
    ValidatorLanguage validatorLanguage = ValidatorLanguage::None;
    QStringList validatorSources; // its source files, absolute
    QList<PackageTest> tests;     // samples first, then secret tests, each in file-name order
    QList<PackageGroup> groups;   // only with scoring
    QString statementPath;        // '' when there is none
    bool statementTex = false;
    QStringList accepted; // Java sources in submissions/accepted/, absolute
    QStringList notes;    // what was read differently from the package, in Russian
};

namespace ProblemPackages {

// True when folder holds problem.yaml.
bool IsPackage(const QString& folder);

// Reads the package in folder; throws CommandError (in Russian) when problem.yaml is missing
// or cannot be read, and when the package is one a task cannot be (an interactive problem).
ProblemPackage Read(const QString& folder);

} // namespace ProblemPackages
