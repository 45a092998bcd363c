#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The two small Java programs of ours that stand between our checkers and a package's output
// validators, which speak different protocols: ours reads "input output answer" and exits 0
// (accepted), 1 (wrong), 2 (wrong format); a package's validator reads
// "input judge_answer feedback_dir [flags]" with the output on standard input, exits 42 or 43
// and leaves its comment in feedback_dir/judgemessage.txt.
namespace PackageValidatorSource {

// The first word of a command that means "the java this checker runs on".
inline constexpr char kJavaWord[] = "@java";
// The start of a word that names a file in the folder of files the checker brings along
// (TaskChecker::FilesFolder), copied beside its classes.
inline constexpr char kFilesWord[] = "@files/";
// The adapter an exported package carries, and the mark that tells it is ours.
inline constexpr char kAdapterFile[] = "Validator.java";
inline constexpr char kAdapterMark[] = "Ombrel-mini checker adapter";

// Our checker's source that runs a package's validator (command, then its arguments) on each
// answer and turns its verdict into ours, its judgemessage.txt the comment.
QByteArray Bridge(const QStringList& command, const QStringList& flags);

// The package's validator that runs our checker class checkerClass (compiled beside it) and
// turns its exit codes into 42/43, its first line of standard error the judge message.
QByteArray Adapter(const QString& checkerClass);

} // namespace PackageValidatorSource
