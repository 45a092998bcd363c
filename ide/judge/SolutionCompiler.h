#pragma once

#include "judge/CompileDiagnostics.h"

#include <QObject>
#include <QProcess>

// Compiles the pupil's saved source file into a folder of ours, never beside the source, with
// the JDK's javac, without blocking: finished() comes back through the event loop. The one
// place that knows how the tests get their class files.
class SolutionCompiler : public QObject {
    Q_OBJECT
public:
    explicit SolutionCompiler(QObject* parent = nullptr);
    ~SolutionCompiler() override;

    // Starts javac on sourceFile with classFolder as the output folder. javac runs in the
    // source's folder, so the pupil's other classes there are found and compiled too.
    void compile(const QString& javac, const QString& sourceFile, const QString& classFolder);
    // Ends a running compilation at once; finished() is not sent for it.
    void stop();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

signals:
    // ok: class files are in the folder. diagnostics: javac's errors and warnings; when javac
    // could not be started, failure says so and diagnostics is empty.
    void finished(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure);

private:
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);

    QProcess m_process;
};
