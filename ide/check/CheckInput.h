#pragma once

#include "check/CheckProtocol.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct Environment;

// What the editor hands the compile checker, and where a finding lands in the text.

// The folder to look for the program's other classes: the file's folder, or for a file in
// package a.b kept in .../a/b/, the folder above the package's, so a class of the same
// package resolves as javac would find it from there.
QString CheckSourceRoot(const QString& absoluteFile, const QString& packageName);

// The name the text is checked under. A text that was never saved has no file name; the
// public class it declares names it (Main.java when there is none), so no false "should be
// declared in a file named" appears.
QString CheckFileName(const QString& activeFile, const QByteArray& text);

// The request that checks a text of the pupil's: under its file's name, with the program's
// other classes found beside it. activeFile '' is a text never saved.
CheckRequest CheckRequestFor(const QString& activeFile, const QByteArray& text);

// The check a checker is warmed up with before the pupil's first (CheckerClient::warmUp).
CheckRequest CheckerSelfCheck();

// The checker is started with the pupil's Java (JdkToolPath) from the editor's own folder.
inline constexpr char kCheckerJarName[] = "ombrel-checker.jar";
QString CheckerJar(const Environment& env);
// What the pupil reads when the checker's jar is not beside the editor.
QString NoCheckerText(const QString& jarPath);
// The JVM options and the jar; the JVM options keep a long-lived checker small and quick to
// start (see the figures in docs/error-check.md).
QStringList CheckerArguments(const QString& jarPath);

// The byte range [start, end) of a line to underline for a finding at a javac column (from
// 1, in UTF-16 units): the token that begins there; when the column is past the line's text
// or on blanks (a missing ";" is reported just after the last token), the token before it.
// An empty line gives an empty range.
struct ByteRange {
    int start = 0;
    int end = 0;
};
ByteRange MarkRange(const QByteArray& line, int column);
// The byte offset of a javac column within a UTF-8 line. javac counts UTF-16 units, and a
// tab as reaching the next multiple of kJavacTabStop, whatever the editor's tab width.
inline constexpr int kJavacTabStop = 8;
int ByteOffsetOfColumn(const QByteArray& line, int column);
