/*
 * Turns one compile request into one finished() signal, unless stop() or a newer compile() comes
 * first. compile() sends the source to the current checker, whose answer returns through the
 * connections made in connectChecker(); failures go through failLater(). m_compiling, m_requestId
 * and m_generation decide whether a late result still counts.
 */
#include "judge/SolutionCompiler.h"

#include "app/CommandError.h"
#include "app/TextFiles.h"
#include "check/CheckInput.h"

#include <QFile>
#include <QFileInfo>

SolutionCompiler::SolutionCompiler(QObject* parent) : QObject(parent) {
    connectChecker();
}

// Stops first, while m_checker still points to the checker that got the request, so the cancel
// reaches it.
void SolutionCompiler::useChecker(CheckerClient& shared) {
    stop();
    m_own.stop();
    if (m_checker)
        m_checker->disconnect(this);
    m_checker = &shared;
    connectChecker();
}

void SolutionCompiler::connectChecker() {
    connect(m_checker, &CheckerClient::answered, this, [this](const CheckAnswer& answer) {
        if (!m_compiling || answer.id != m_requestId)
            return;
        // Cleared before the signal, so a receiver may call compile() again from its slot.
        m_compiling = false;
        emit finished(answer.compiled, answer.diagnostics, QString());
    });
    connect(m_checker, &CheckerClient::unavailable, this, [this](const QString& reason, int id) {
        // Id 0 names no single request, so it fails whatever compile is running.
        if (id == 0 || id == m_requestId)
            failLater(reason);
    });
}

void SolutionCompiler::compile(const QString& java, const QString& checkerJar,
                               const QString& sourceFile, const QString& classFolder) {
    stop();
    ++m_generation;
    m_compiling = true;
    if (!m_checker) { // the editor is closing
        failLater(QString());
        return;
    }
    if (!QFileInfo(checkerJar).isFile()) {
        failLater(NoCheckerText(checkerJar));
        return;
    }
    QByteArray source;
    try {
        source = TextFiles::readBytes(sourceFile);
    } catch (const CommandError& e) {
        failLater(e.text());
        return;
    }
    m_checker->setCommand(java, CheckerArguments(checkerJar));
    CheckRequest request = CheckRequestFor(sourceFile, source);
    // An empty class path of our own: class files the pupil's folder may hold (from an older
    // text) are not taken for the sources beside them, so every class the program uses is
    // compiled anew into the folder the tests run from.
    request.classPath = classFolder;
    request.outputDir = classFolder;
    m_requestId = m_checker->send(request, m_slot);
}

void SolutionCompiler::failLater(const QString& reason) {
    if (!m_compiling)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, reason, generation = m_generation] {
            // If compile 3 fails and compile 4 starts before this runs, m_compiling is true again;
            // only the generation, 3 against 4, drops the old failure.
            if (!m_compiling || generation != m_generation)
                return;
            m_compiling = false;
            emit finished(false, {}, reason);
        },
        Qt::QueuedConnection);
}

void SolutionCompiler::stop() {
    if (!m_compiling)
        return;
    // Cleared before the cancel, so anything the checker still reports for this request is
    // ignored.
    m_compiling = false;
    if (m_checker)
        m_checker->cancel(m_requestId);
}

void SolutionCompiler::release() {
    stop();
    m_own.stop();
}
