#pragma once

#include <QElapsedTimer>
#include <QTest>
#include <functional>

// Waits until done() holds, running this process's event loop meanwhile (its timers fire, its
// child processes are reaped); false after timeoutMs.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}
