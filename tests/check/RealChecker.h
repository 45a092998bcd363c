#pragma once

#include "check/CheckInput.h"
#include "check/CheckerClient.h"

#include <QElapsedTimer>
#include <QTest>
#include <optional>

// The built checker from the portable folder, on the Java of the PATH, as the editor runs it.
inline void useRealChecker(CheckerClient& client) {
    client.setCommand("java", CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR)));
}

// What came back for one request: the answer, or the reason there was none.
struct CheckOutcome {
    std::optional<CheckAnswer> answer;
    QString unavailable;
    int answers = 0; // how many answers arrived in all
};

// Sends one request and waits until the client answers it or gives up, plus a short while
// for anything that should not come.
inline CheckOutcome checkAndWait(CheckerClient& client, const CheckRequest& request,
                                 int timeoutMs = 60000) {
    CheckOutcome outcome;
    QObject scope;
    QObject::connect(&client, &CheckerClient::answered, &scope, [&](const CheckAnswer& a) {
        outcome.answer = a;
        ++outcome.answers;
    });
    QObject::connect(&client, &CheckerClient::unavailable, &scope,
                     [&](const QString& reason) { outcome.unavailable = reason; });
    client.send(request);
    QElapsedTimer clock;
    clock.start();
    while (!outcome.answer && outcome.unavailable.isEmpty() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return outcome;
}

inline CheckRequest requestFor(const QString& file, const QByteArray& text) {
    CheckRequest request;
    request.file = file;
    request.sourcePath = CheckSourceRoot(file, QString());
    request.classPath = request.sourcePath;
    request.text = text;
    return request;
}
