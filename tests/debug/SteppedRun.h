#pragma once

#include "TempIdeFolder.h"
#include "debug/DebugTexts.h"
#include "debug/StepperClient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

// The line of a program's text (from 1) that carries the comment "// @marker".
inline int MarkedLine(const QByteArray& text, const char* marker) {
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].endsWith(QByteArray("// @") + marker))
            return i + 1;
    ADD_FAILURE() << "no marker " << marker;
    return -1;
}

// The Java 25 that schools teach its newer forms with, where it is installed.
inline const QString kJava25Bin = QStringLiteral("/usr/lib/jvm/temurin-25-jdk-amd64/bin");

// A program to step through: its main class, its source text, and the Java that compiles and
// runs it (the JDK of the PATH unless said otherwise).
struct SteppedProgram {
    QString name;
    QByteArray source;
    QString javaBin; // a JDK's bin folder with java and javac; '' for those on the PATH
};

// A program compiled with real javac -g into a folder of its own, run by the real stepper
// from the portable folder.
class SteppedRun {
public:
    // A fixture program from tests/fixtures/stepper.
    explicit SteppedRun(const QString& program)
        : SteppedRun(SteppedProgram{program, fixture(program), {}}) {}

    explicit SteppedRun(const SteppedProgram& program)
        : m_program(program.name), m_text(program.source) {
        const QString bin = program.javaBin.isEmpty() ? QString() : program.javaBin + "/";
        m_source = m_folder.write(m_program + ".java", m_text);
        m_classes = m_folder.makeDir("classes");
        QProcess javac;
        javac.start(bin + "javac", {"-g", "-encoding", "UTF-8", "-d", m_classes, m_source});
        javac.waitForFinished(120000);
        m_compiled = javac.exitCode() == 0;
        EXPECT_TRUE(m_compiled) << javac.readAllStandardError().toStdString();
        client.setCommand(bin + "java", StepperArguments(QStringLiteral(OMBREL_STEPPER_JAR)));
        QObject::connect(&client, &StepperClient::received,
                         [this](const StepperMessage& m) { messages << m; });
        QObject::connect(&client, &StepperClient::unavailable,
                         [this](const QString& reason) { failure = reason; });
    }

    static QByteArray fixture(const QString& program) {
        QFile file(QStringLiteral(OMBREL_FIXTURES_DIR "/stepper/") + program + ".java");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << program.toStdString();
        return file.readAll();
    }

    // The line of the fixture that carries the comment "// @marker".
    int line(const char* marker) const { return MarkedLine(m_text, marker); }

    // The first line that holds this text, for a program without markers.
    int lineHolding(const char* text) const {
        const QList<QByteArray> lines = m_text.split('\n');
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i + 1;
        ADD_FAILURE() << "no line holds " << text;
        return -1;
    }

    // A call stack row at the marked line: "main, строка 14".
    QString at(const QString& call, const char* marker) const {
        return FrameText({0, call, line(marker), {}});
    }

    QString file() const { return m_program + ".java"; }
    TempIdeFolder& folder() { return m_folder; }

    // Starts the run and waits for the stop at main's first line.
    StepperMessage start(const QList<int>& marks = {}) {
        QList<QPair<QString, int>> at;
        for (int l : marks)
            at << qMakePair(file(), l);
        startId = client.start({m_classes, m_program, m_folder.path(), m_classes}, at);
        EXPECT_NE(startId, 0);
        return waitFor(StepperMessage::Kind::Stop, startId);
    }

    // Sends a request that resumes the program and waits for the stop it ends in.
    StepperMessage go(const QByteArray& verb, const QList<QByteArray>& fields = {}) {
        return waitFor(StepperMessage::Kind::Stop, client.send(verb, fields));
    }

    StepperMessage waitFor(StepperMessage::Kind kind, int id, int timeoutMs = 90000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            for (const StepperMessage& m : messages)
                if (m.kind == kind && m.id == id)
                    return m;
            if (clock.elapsed() > timeoutMs || !failure.isEmpty()) {
                ADD_FAILURE() << "no answer to request " << id << "; " << failure.toStdString();
                return {};
            }
            QTest::qWait(10);
        }
    }

    // Waits until the program's standard output holds text.
    QString outputHolding(const QString& text, int timeoutMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        QString all;
        do {
            all.clear();
            for (const StepperMessage& m : messages)
                if (m.kind == StepperMessage::Kind::Output)
                    all += m.text;
            if (all.contains(text))
                break;
            QTest::qWait(10);
        } while (clock.elapsed() < timeoutMs);
        return all;
    }

    StepperClient client;
    int startId = 0; // the program's output and end carry this number
    QList<StepperMessage> messages;
    QString failure;

private:
    QString m_program;
    QByteArray m_text;
    TempIdeFolder m_folder;
    QString m_source;
    QString m_classes;
    bool m_compiled = false;
};

// The rows of one section as the panel shows them, nested rows indented by two blanks.
inline QStringList Rows(const StepperMessage& stop, const QString& section) {
    QStringList rows;
    for (const StepperRow& row : stop.rows)
        if (row.section == section)
            rows << QString(row.depth * 2, ' ') + RowText(row);
    return rows;
}

inline QStringList Frames(const StepperMessage& stop) {
    QStringList frames;
    for (const StepperFrame& f : stop.frames)
        frames << FrameText(f);
    return frames;
}

inline const StepperRow* FindRow(const StepperMessage& stop, const QString& name) {
    for (const StepperRow& row : stop.rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// True once no process of the group is left.
inline bool GroupGone(qint64 group, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (::kill(-pid_t(group), 0) == 0 && clock.elapsed() < timeoutMs)
        QTest::qWait(50);
    return ::kill(-pid_t(group), 0) != 0 && errno == ESRCH;
}
