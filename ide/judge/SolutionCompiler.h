#pragma once

#include "check/CheckerClient.h"

#include <QObject>

// Compiles the pupil's saved source file into a folder of ours, never beside the source, with
// the warm compile checker, without blocking: finished() comes back through the event loop.
// The one place that knows how the tests get their class files.
//
// The checker is this compiler's own, not the error check's: a client answers only its
// newest request, so a check sent while the pupil types would swallow the compile's answer.
// It stays running between compilations, so only the first one pays for the JVM's start.
class SolutionCompiler : public QObject {
    Q_OBJECT
public:
    explicit SolutionCompiler(QObject* parent = nullptr);

    // Compiles sourceFile into classFolder with the checker jar on the given java. The
    // program's other classes are compiled from their sources beside it, whatever class files
    // lie there.
    void compile(const QString& java, const QString& checkerJar, const QString& sourceFile,
                 const QString& classFolder);
    // Ends a running compilation at once, the checker's process group with it; finished() is
    // not sent for it.
    void stop();
    // Stops the checker, busy or not: nothing of ours stays behind.
    void release();
    bool isRunning() const { return m_compiling; }
    const CheckerClient& checker() const { return m_client; }

signals:
    // ok: class files are in the folder. diagnostics: the compiler's findings; when the
    // program could not be compiled at all, failure says why and diagnostics is empty.
    void finished(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure);

private:
    // Failures found while compile() runs still arrive through the event loop, like answers.
    void failLater(const QString& reason);

    CheckerClient m_client;
    bool m_compiling = false;
    int m_generation = 0; // tells a late failure of an earlier compile from the current one
};
