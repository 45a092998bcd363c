#pragma once

#include "TempIdeFolder.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "judge/TestDiscovery.h"
#include "judge/TestRunner.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// A pupil's folder holding one program of tests/fixtures/judge and its tests.
struct PupilFolder {
    // fixture: a path below tests/fixtures/judge, such as "sum/Main.java".
    explicit PupilFolder(const QString& fixture) {
        QFile source(QStringLiteral(OMBREL_FIXTURES_DIR "/judge/") + fixture);
        if (!source.open(QIODevice::ReadOnly))
            throw std::runtime_error("no fixture " + fixture.toStdString());
        sourceFile = folder.write(fixture.section('/', -1), source.readAll());
    }
    // Writes the pair NN / NN.a; answer nullptr writes no answer file.
    void addTest(const QString& name, const QByteArray& input, const char* answer) const {
        folder.write("tests/" + name, input);
        if (answer)
            folder.write("tests/" + name + ".a", answer);
    }
    // Every file below the folder with its bytes, to show a run changed nothing.
    QMap<QString, QByteArray> contents() const {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files.insert(path, f.readAll());
        }
        return files;
    }

    TempIdeFolder folder;
    QString sourceFile;
};

// The job the editor would make for the folder, with the Java found on the PATH and the
// built compile checker.
inline JudgeJob JobFor(const PupilFolder& pupil, const QString& runTarget) {
    JudgeJob job;
    const Environment env;
    job.java = JdkToolPath(env, "java");
    job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
    job.sourceFile = pupil.sourceFile;
    job.runTarget = runTarget;
    job.tests = TestDiscovery::discover(TestDiscovery::testsFolderOf(pupil.folder.path()));
    return job;
}

// Runs the job to its end through the event loop; the results in test order.
inline QList<TestResult> RunToEnd(TestRunner& runner, const JudgeJob& job, int timeoutMs = 120000) {
    QList<TestResult> results(job.tests.size());
    QObject receiver; // ends the connection with this call
    QObject::connect(&runner, &TestRunner::testFinished, &receiver,
                     [&results](int i, const TestResult& r) { results[i] = r; });
    QSignalSpy finished(&runner, &TestRunner::finished);
    runner.start(job);
    EXPECT_TRUE(finished.wait(timeoutMs)) << "the run did not end";
    return results;
}
