#include "judge/SolutionCompiler.h"

#include "judge/JudgeTexts.h"

#include <QFileInfo>

SolutionCompiler::SolutionCompiler(QObject* parent) : QObject(parent) {
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_process, &QProcess::finished, this, &SolutionCompiler::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &SolutionCompiler::onError);
}

SolutionCompiler::~SolutionCompiler() {
    stop();
}

void SolutionCompiler::compile(const QString& javac, const QString& sourceFile,
                               const QString& classFolder) {
    stop();
    const QFileInfo source(sourceFile);
    m_process.setWorkingDirectory(source.absolutePath());
    // -g keeps the names of local variables, so a NullPointerException can name the variable.
    m_process.start(javac, {"-encoding", "utf8", "-g", "-XDrawDiagnostics", "-d", classFolder,
                            source.absoluteFilePath()});
}

void SolutionCompiler::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.blockSignals(true);
    m_process.kill();
    m_process.waitForFinished(5000);
    m_process.blockSignals(false);
}

void SolutionCompiler::onFinished(int exitCode, QProcess::ExitStatus status) {
    const QList<Diagnostic> diagnostics =
        CompileDiagnostics::ParseRaw(m_process.readAllStandardOutput());
    emit finished(status == QProcess::NormalExit && exitCode == 0, diagnostics, QString());
}

void SolutionCompiler::onError(QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart)
        return;
    emit finished(false, {},
                  QString::fromUtf8(JudgeTexts::kCannotStartDetail).arg(m_process.program()));
}
