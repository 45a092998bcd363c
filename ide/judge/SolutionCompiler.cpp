#include "judge/SolutionCompiler.h"

#include "check/CheckInput.h"
#include "check/DiagnosticTexts.h"

#include <QFile>
#include <QFileInfo>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

SolutionCompiler::SolutionCompiler(QObject* parent) : QObject(parent) {
    connect(&m_client, &CheckerClient::answered, this, [this](const CheckAnswer& answer) {
        if (!m_compiling)
            return;
        m_compiling = false;
        emit finished(answer.compiled, answer.diagnostics, QString());
    });
    connect(&m_client, &CheckerClient::unavailable, this, &SolutionCompiler::failLater);
}

void SolutionCompiler::compile(const QString& java, const QString& checkerJar,
                               const QString& sourceFile, const QString& classFolder) {
    stop();
    ++m_generation;
    m_compiling = true;
    if (!QFileInfo(checkerJar).isFile()) {
        failLater(text(DiagnosticTexts::kNoChecker).arg(QFileInfo(checkerJar).fileName()));
        return;
    }
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly)) {
        failLater(source.errorString());
        return;
    }
    m_client.setCommand(java, CheckerArguments(checkerJar));
    CheckRequest request = CheckRequestFor(sourceFile, source.readAll());
    // An empty class path of our own: class files the pupil's folder may hold (from an older
    // text) are not taken for the sources beside them, so every class the program uses is
    // compiled anew into the folder the tests run from.
    request.classPath = classFolder;
    request.outputDir = classFolder;
    m_client.send(request);
}

void SolutionCompiler::failLater(const QString& reason) {
    if (!m_compiling)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, reason, generation = m_generation] {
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
    m_compiling = false;
    m_client.stop();
}

void SolutionCompiler::release() {
    m_compiling = false;
    m_client.stop();
}
