#pragma once

#include "check/CheckProtocol.h"

#include <QObject>
#include <QProcess>
#include <QTimer>
#include <optional>

// Talks to the compile checker, a long-lived JVM started on the first request. Sending never
// waits: the answer comes back as a signal. At most one request is in the checker at a time;
// a newer one waits beside it and replaces any other waiting one, and an answer to anything
// but the newest request is dropped. A checker that dies is started again by the next
// request; one left without requests for the idle limit is stopped, and so is it when the
// client goes. It runs in its own process group, which is killed as a whole.
class CheckerClient : public QObject {
    Q_OBJECT
public:
    explicit CheckerClient(QObject* parent = nullptr);
    ~CheckerClient() override;

    // A running checker started with another command is stopped; the next request starts
    // this one.
    void setCommand(const QString& program, const QStringList& arguments);
    void setIdleLimit(int milliseconds) { m_idle.setInterval(milliseconds); }

    // Returns the request's number.
    int send(const CheckRequest& request);
    void stop();

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    int starts() const { return m_starts; }

signals:
    void answered(const CheckAnswer& answer);
    // The checker could not start, could not check, or ended before it answered.
    void unavailable(const QString& reason);

private:
    void startChecker();
    void write(int id, const CheckRequest& request);
    void onOutput();
    void onFinished();
    void onError(QProcess::ProcessError error);
    void fail(const QString& reason);

    QProcess m_process;
    QTimer m_idle;
    CheckAnswerReader m_reader;
    QString m_program;
    QStringList m_arguments;
    int m_lastId = 0;
    int m_inFlight = 0; // the number of the request in the checker, 0 when none
    std::optional<std::pair<int, CheckRequest>> m_waiting;
    int m_starts = 0;
    bool m_stopping = false;
};
