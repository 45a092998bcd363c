#pragma once

#include "judge/JuryRun.h"
#include "judge/ProgramRun.h"
#include "judge/TestDiscovery.h"
#include "judge/TestResult.h"

#include <QString>
#include <QStringList>

// The task's own checker: a Java program of the teacher's, testlib-style, that reads the test's
// input, the pupil's output and the right answer from the three files named by its arguments
// and says by its exit code what it thinks: 0 accepted, 1 wrong answer, 2 the answer's form is
// wrong; anything else means the checker itself failed, which is the teacher's fault and is
// shown as such. Its first line of standard error is the comment the pupil sees.
// Widget-free; the runner compiles it once per check and runs it after every test.
namespace TaskChecker {

// What a checker may use: far more than a test, since it is trusted to end, yet bounded.
ProgramRun::Limits Limits();

// The java arguments that run the compiled checker from classFolder on one test.
QStringList Arguments(const QString& classFolder, const QString& mainClass,
                      const QString& inputPath, const QString& outputPath,
                      const QString& answerPath);

// The main class of a checker source: its file name without ".java".
QString MainClass(const QString& sourceFile);

// A checker may come with programs of its own (a problem package's output validator, which
// ours passes answers to) in the folder beside its source named after its class with
// ".files". Once it has compiled, BringFiles copies that folder's regular files, executable
// bits kept, into its class folder, where the cage lets it read them. False when the folder
// exists but cannot be copied whole; true without such a folder.
QString FilesFolder(const QString& sourceFile);
bool BringFiles(const QString& sourceFile, const QString& classFolder);

// Starts the checker compiled into classFolder on the test, caged (JuryRun) with the test's
// input and answer and the pupil's answer (received) laid out in juryFolder, where it reads
// them. False, and nothing started, when the files cannot be laid out there.
bool Start(ProgramRun& run, const QString& java, const QString& classFolder,
           const QString& sourceFile, const TestCase& test, const QByteArray& received,
           const QString& juryFolder);
// The same with the files laid out already (JuryRun::Lay, which may take a while for a large
// input and can be done beside the window's thread).
void StartLaid(ProgramRun& run, const QString& java, const QString& classFolder,
               const QString& sourceFile, const JuryRun::Files& files);

// Sets the verdict and the detail of result from how the checker's run ended.
void Judge(const RunOutcome& checker, TestResult& result);

} // namespace TaskChecker
