#pragma once

#include <QList>
#include <QString>

// One test of a program: an input file and, usually, the right answer for it.
struct TestCase {
    QString name;       // the number as the file names spell it: "01", "7", "123"
    QString inputPath;  // tests/01 or tests/01.in
    QString answerPath; // tests/01.a or tests/01.out; '' when the folder holds no answer
    bool own = false;   // added by the pupil to a task's tests: shown, never counted
};

// The tests of a program live in the folder "tests" beside it, laid out as problem-preparation
// packages do, so a teacher can drop a task's tests in unchanged: pairs NN (input) and NN.a
// (answer), or NN.in and NN.out. Numbers may have gaps; tests run in numeric order.
namespace TestDiscovery {

inline constexpr char kFolderName[] = "tests";

// The tests folder of a program whose source file lies in programFolder.
QString testsFolderOf(const QString& programFolder);

// Every test in folder, in numeric order. An input without an answer is a test (its answer
// is ''); an answer without an input is not. A missing folder has no tests.
QList<TestCase> discover(const QString& folder);

// The files of the test to add after the given ones: the next number, with as many digits as
// the existing names use (two at least), in the layout the last test uses.
TestCase nextTest(const QString& folder, const QList<TestCase>& existing);

// Where the answer of a test belongs in its layout: NN.a beside NN, NN.out beside NN.in.
QString answerPathFor(const TestCase& test);

} // namespace TestDiscovery
