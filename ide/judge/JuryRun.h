#pragma once

#include "judge/ProgramRun.h"
#include "judge/TestDiscovery.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A jury's program judging one answer: a task's checker, an output validator. It comes in a
// task folder from outside, so it runs caged like the programs it judges (Sandbox's Confine
// where bwrap works: no network, no home, nothing writable but a folder of its own, a PID
// namespace that takes whatever it starts), with the test's input, the test's answer and the
// program's output laid out in a folder of the jury's and bound read-only at the paths it is
// given. Where bwrap does not work it runs as any run does, in a process group of its own
// with the run's mark and its process tree watched, and RunOutcome::sandboxed says so.
namespace JuryRun {

// The three files a jury program reads, as absolute paths.
struct Files {
    QString input, answer, output;
};

// Lays the files out in folder, replacing what the last test left there: the test's input and
// answer copied (an answer the test lacks is empty), the received bytes as the output. False,
// with files untouched, when one of them cannot be written.
bool Lay(const QString& folder, const TestCase& test, const QByteArray& received, Files* files);

// The folder of the jury's files: made readable for the caged program (see
// Sandbox::OpenToNobody). Its caller keeps it for as long as it starts jury runs.
void PrepareFolder(const QString& folder);

// Starts program with arguments in run, caged, reading classFolders, the JDK of java and the
// laid files' folder; its standard input is empty.
void Start(ProgramRun& run, const QString& java, const QStringList& arguments,
           const QStringList& classFolders, const Files& files, const ProgramRun::Limits& limits);

} // namespace JuryRun
