#pragma once

#include "check/CheckerClient.h"

#include <QObject>
#include <QPointer>

// Compiles the pupil's saved source file into a folder of ours, never beside the source, with
// the warm compile checker, without blocking: finished() comes back through the event loop.
// The one place that knows how the tests get their class files.
//
// In the editor the checker is the error list's (useChecker): one JVM for the whole editor, the
// compile on a slot of its own so that checks sent while the pupil types never swallow its
// answer. Without one it has its own. The checker stays running between compilations, so
// only the first one pays for the JVM's start.
class SolutionCompiler : public QObject {
    Q_OBJECT
public:
    explicit SolutionCompiler(QObject* parent = nullptr);

    // Compiles on this checker from now on instead of an own one.
    void useChecker(CheckerClient& shared);
    // The slot of a shared checker the compiles are sent on: each user of one checker needs
    // its own, or the newer compile makes the older one's answer out of date.
    void setSlot(int slot) { m_slot = slot; }

    // Compiles sourceFile into classFolder with the checker jar on the given java. The
    // program's other classes are compiled from their sources beside it, whatever class files
    // lie there.
    void compile(const QString& java, const QString& checkerJar, const QString& sourceFile,
                 const QString& classFolder);
    // Ends a running compilation at once, the checker's process group with it; finished() is
    // not sent for it.
    void stop();
    // Stops the own checker, busy or not: nothing of ours stays behind. A shared one goes on
    // serving the error list.
    void release();
    bool isRunning() const { return m_compiling; }
    const CheckerClient& checker() const { return *m_checker; }

signals:
    // ok: class files are in the folder. diagnostics: the compiler's findings; when the
    // program could not be compiled at all, failure says why and diagnostics is empty.
    void finished(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure);

private:
    // Failures found while compile() runs still arrive through the event loop, like answers.
    void failLater(const QString& reason);
    void connectChecker();

    // The slot of the checker the compile is sent on; the error list uses slot 0.
    int m_slot = 1;

    CheckerClient m_own;
    // A shared checker may go first when the editor closes.
    QPointer<CheckerClient> m_checker{&m_own};
    int m_requestId = 0;
    bool m_compiling = false;
    int m_generation = 0; // tells a late failure of an earlier compile from the current one
};
