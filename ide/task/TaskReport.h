#pragma once

#include "judge/TestDiscovery.h"
#include "judge/TestResult.h"
#include "task/TaskFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What a report of one check of a task holds.
struct ReportData {
    QString title;
    QDateTime when;
    QString user;
    QString pupil; // the name the pupil gave
    QString solutionName;
    QString limits;            // the limits the check ran with, as the tests window shows them
    QList<TestCase> tests;     // the task's own tests only
    QList<TestResult> results; // one per test
    QByteArray source;         // the program's bytes exactly as they were checked
    QString testsHash;         // TestSetHash of the tests as they were checked
    QString recordedHash;      // what the task's задача.ini records; '' when nothing
    QStringList groupLines;    // the groups and their points; '' without groups
};

// What a report claims, read back from its HTML by the class check; a field the report does
// not hold stays empty (a report of an older editor holds only the number passed).
struct ReportClaim {
    bool found = false; // the report says how many tests passed
    int passed = 0, total = 0;
    QString pupil, limits, testsHash, sourceHash;
};

// The report a pupil hands in: one HTML page that any browser shows and prints on one sheet
// for a short program. Widget-free, so it is built and tested without a window.
namespace TaskReport {

// Lowercase hexadecimal SHA-256 of the bytes.
QString Sha256Hex(const QByteArray& bytes);

// Who is logged in: the account's name from the system, else $USER, else "?".
QString UserName();

// How many tests ended with "OK".
int Passed(const QList<TestResult>& results);

QByteArray Html(const ReportData& data);

// What a report that Html wrote claims.
ReportClaim Read(const QByteArray& html);

// The limits a check of the task runs with, as the tests window and the report say them.
QString LimitsText(const TaskFolder& task);

} // namespace TaskReport
