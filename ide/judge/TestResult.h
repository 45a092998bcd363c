#pragma once

#include "judge/AnswerCheck.h"

#include <QByteArray>
#include <QList>
#include <QString>

enum class Verdict {
    NotChecked,
    Running,
    Ok,
    WrongAnswer,
    TimeLimit,
    MemoryLimit,
    RuntimeError,
    OutputLimit,
    CompileError,
    NoAnswer, // the program ran well, but the test has no answer to compare with
    Stopped,
    CannotStart,
    PresentationError, // the task's checker could not read the answer's form
    CheckerError,      // the task's checker failed: the teacher's fault, not the pupil's
};

// The verdict as the list shows it.
QString VerdictText(Verdict verdict);

// True when the verdict comes from a run of the program that ended by itself or at a limit,
// so its time means something.
bool ProgramRan(Verdict verdict);

// What checking one test gave.
struct TestResult {
    Verdict verdict = Verdict::NotChecked;
    qint64 timeMs = 0;      // CPU time of the program; the limit when it went past it
    bool overLimit = false; // timeMs is the limit the program went past
    QByteArray received;    // the program's answer, line ends normalised
    QString detail;         // the difference, the crash explained, or the compiler's rows
    AnswerDifference difference;
    QString explanation;    // how the answers were compared, when the answer was not accepted
    int crashLine = 0;      // the pupil's line of a runtime error, 0 when none
    bool sandboxed = false; // the program ran under bwrap

    // Where the runner's time went, in microseconds, for the benchmark: making the working
    // folder, the program from start to end, reading and judging the answer and cleaning up.
    qint64 prepareUs = 0, programUs = 0, judgeUs = 0;
};

// How many of the results are presentation errors and checker failures, the verdicts that a
// count of passed tests hides: "неверный формат ответа: 1, ошибка проверщика: 2"; '' when none.
QString FormatAndCheckerCounts(const QList<TestResult>& results);
