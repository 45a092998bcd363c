#pragma once

#include "judge/AnswerCheck.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The ways a test's answer may be compared with the program's, as olympiad judges compare.
enum class Comparison {
    Words,   // word by word, any white space between
    Exact,   // byte by byte, line ends normalised
    Lines,   // line by line, blanks at line ends and empty lines at the end ignored
    Numbers, // word by word, each a number within a tolerance
    YesNo,   // each word YES/NO or ДА/НЕТ, any case, either language
};

struct ComparisonRule {
    Comparison kind = Comparison::Words;
    // Numbers: the absolute or the relative error allowed, whichever is larger.
    double tolerance = 1e-6;
    // Numbers: the relative error allowed when it differs from tolerance, which is then the
    // absolute one alone; below 0 it is tolerance. Problem packages may name the two apart.
    double relative = -1;
    // Letters of either case match (the default validator of problem packages compares so);
    // YesNo ignores case anyway.
    bool ignoreCase = false;
};

// Widget-free: the tests window, the report and a check of many solutions all judge an answer
// through Compare, so each comparison means the same everywhere.
namespace AnswerComparison {

// Under Exact, an answer that differs only in blanks and line ends is marked layoutOnly.
AnswerDifference Compare(const QByteArray& expected, const QByteArray& received,
                         const ComparisonRule& rule);

// One Russian sentence saying how the answers were compared, for a pupil who wonders why an
// answer that looks right was not accepted.
QString Explanation(const ComparisonRule& rule);

// The word задача.ini writes for the comparison ("по строкам") and back; nullopt for a word
// that names none.
QString Word(Comparison kind);
std::optional<Comparison> FromWord(const QString& word);

// The tolerance as задача.ini writes it ("1e-6", "0,001"); nullopt unless it is a number from
// 0 to 1.
std::optional<double> ParseTolerance(const QString& value);

} // namespace AnswerComparison
