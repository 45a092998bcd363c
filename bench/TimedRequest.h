#pragma once

#include "check/CheckProtocol.h"
#include "check/CheckerClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

// The benchmarks' common ways of reading their inputs and timing one request to the checker.

inline QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sends the request and returns the milliseconds until its answer, and the answer (handled
// false when the checker could not be had).
inline double TimeRequest(CheckerClient& client, const CheckRequest& request, CheckAnswer* answer) {
    bool done = false;
    QObject scope;
    QObject::connect(&client, &CheckerClient::answered, &scope, [&](const CheckAnswer& a) {
        *answer = a;
        done = true;
    });
    QObject::connect(&client, &CheckerClient::unavailable, &scope, [&](const QString& why) {
        std::fprintf(stderr, "checker unavailable: %s\n", qPrintable(why));
        answer->handled = false;
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    client.send(request);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return clock.nsecsElapsed() / 1e6;
}
