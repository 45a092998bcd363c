/*
 * Puts verdicts into words and sorts them for the displays: the text of one verdict, whether its
 * running time means anything, and a short count of the two verdicts that a tally of passed tests
 * would hide. The functions keep no state and depend only on their arguments.
 */
#include "judge/TestResult.h"

#include "judge/JudgeTexts.h"

#include <QStringList>

QString VerdictText(Verdict verdict) {
    const char* text = "";
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a verdict is added. A value without a case would give an empty text.
    switch (verdict) {
    case Verdict::NotChecked:
        text = JudgeTexts::kNotChecked;
        break;
    case Verdict::Running:
        text = JudgeTexts::kRunning;
        break;
    case Verdict::Ok:
        text = JudgeTexts::kOk;
        break;
    case Verdict::WrongAnswer:
        text = JudgeTexts::kWrongAnswer;
        break;
    case Verdict::TimeLimit:
        text = JudgeTexts::kTimeLimit;
        break;
    case Verdict::MemoryLimit:
        text = JudgeTexts::kMemoryLimit;
        break;
    case Verdict::RuntimeError:
        text = JudgeTexts::kRuntimeError;
        break;
    case Verdict::OutputLimit:
        text = JudgeTexts::kOutputLimit;
        break;
    case Verdict::CompileError:
        text = JudgeTexts::kCompileError;
        break;
    case Verdict::NoAnswer:
        text = JudgeTexts::kNoAnswer;
        break;
    case Verdict::Stopped:
        text = JudgeTexts::kStopped;
        break;
    case Verdict::CannotStart:
        text = JudgeTexts::kCannotStart;
        break;
    case Verdict::PresentationError:
        text = JudgeTexts::kPresentationError;
        break;
    case Verdict::CheckerError:
        text = JudgeTexts::kCheckerError;
        break;
    }
    return QString::fromUtf8(text);
}

bool ProgramRan(Verdict verdict) {
    // Names the verdicts to leave out, so a new verdict counts as a real run until it is added
    // here. NoAnswer and CheckerError stay in: the pupil's program did run, and only the judging
    // fell short.
    return verdict != Verdict::NotChecked && verdict != Verdict::Running &&
           verdict != Verdict::CompileError && verdict != Verdict::CannotStart &&
           verdict != Verdict::Stopped;
}

QString FormatAndCheckerCounts(const QList<TestResult>& results) {
    int format = 0, checker = 0;
    for (const TestResult& r : results) {
        // The comparison adds 0 or 1. Two presentation errors and one checker failure among the
        // results give 2 and 1, and so two parts joined by a comma.
        format += r.verdict == Verdict::PresentationError;
        checker += r.verdict == Verdict::CheckerError;
    }
    QStringList parts;
    if (format > 0)
        parts << QString::fromUtf8(JudgeTexts::kFormatCount).arg(format);
    if (checker > 0)
        parts << QString::fromUtf8(JudgeTexts::kCheckerCount).arg(checker);
    // Joining no parts gives the empty string that callers see when there is nothing to report.
    return parts.join(QStringLiteral(", "));
}
