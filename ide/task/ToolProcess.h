#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// The tools a package's opening runs (unzip, g++, javac) may run on a worker thread while the
// window goes on: they die with the editor, and end early when that thread is asked to stop
// (QThread::requestInterruption), as it is when the window closes meanwhile.
namespace ToolProcess {

// Before start: the tool is killed when the thread that started it, or the editor, ends.
void Prepare(QProcess& process);
// Waits for the tool's end, at most ms; false, the tool killed, when it did not end in time or
// the thread was asked to stop.
bool Finish(QProcess& process, int ms);
// Whether the current thread was asked to stop its work; never on the window's thread.
bool Stopped();

// Runs a tool in folder to its end, at most two minutes, its output merged. '' when it ended
// with an exit code up to okExit; else why not: that it is not installed, or the start of what
// it said (at most saidChars). Throws CommandError when the thread was asked to stop.
QString Run(const QString& program, const QStringList& arguments, const QString& folder, int okExit,
            int saidChars);

} // namespace ToolProcess
