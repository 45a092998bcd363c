#pragma once

#include "judge/AnswerComparison.h"
#include "judge/TestGroups.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What задача.ini sets, with the values a task without it gets.
struct TaskSettings {
    QString title;                  // '' means the folder's name
    QString solution = "Main.java"; // a plain file name in the task folder
    int timeMs = 2000;
    int memoryMb = 256;
    bool exact = false; // compare bytes, not words; kept in step with comparison
    ComparisonRule comparison;
    QString checker;     // the task's checker, a plain .java file name; '' for none
    int checkerLine = 0; // the line of задача.ini that names it
    QList<TestGroup> groups;
    QString testsHash; // what "Новая задача…" recorded of its tests; '' when nothing
    // ввод = файл: the program reads input.txt and writes output.txt, which is its answer;
    // else (стандартный) it reads standard input, its folder holds no input.txt, and its
    // answer is what it printed.
    bool inputFile = false;
};

enum class StatementKind { None, Markdown, Html };

// A task from the teacher: one folder with the statement, the tests ("tests", as the test
// runner reads it), the optional задача.ini and the optional заготовка.java. The folder comes
// from outside, so every name read from it is checked to stay inside it.
struct TaskFolder {
    QString folder; // absolute, without a trailing "/"
    TaskSettings settings;
    QString statementPath; // '' when the folder holds none
    StatementKind statementKind = StatementKind::None;
    QStringList messages; // what was wrong in задача.ini, one text per wrong line

    QString title() const;
    QString solutionPath() const;
    QString starterPath() const;
    QString reportPath() const;
    QString checkerPath() const; // '' when the task has no checker
};

namespace TaskFolders {

// Reads задача.ini text. Unknown keys, blank lines, comments (";" or "#") and section lines
// ("[...]") are passed over; a wrong value leaves its default and adds a message naming
// fileName and the line.
TaskSettings ParseSettings(const QByteArray& text, const QString& fileName, QStringList* messages);

// The task's statement: условие.md, условие.html, statement.md, statement.html, or else an
// HTML file below "statements" as problem-preparation packages keep them (Russian first).
// Only regular files that stay inside the folder count.
QString FindStatement(const QString& folder, StatementKind* kind);

// True when the folder is a task: it has a statement, задача.ini or a tests folder.
bool IsTaskFolder(const QString& folder);

// Reads the folder as a task; throws CommandError when задача.ini exists but cannot be read.
TaskFolder Read(const QString& folder);

// The task folder a file lies in: its own folder when that is a task, else ''.
QString TaskFolderOf(const QString& file);

// True when path names a file inside folder, symbolic links resolved: a link that leads out
// of the folder does not count.
bool StaysInside(const QString& folder, const QString& path);

// Seconds as задача.ini and the pupil write them: "1", "1,5", "0,25".
QString SecondsText(int ms);

// The text of задача.ini for settings, every key written out.
QByteArray SettingsText(const TaskSettings& settings);

} // namespace TaskFolders
