#pragma once

#include "check/CheckProtocol.h"
#include "check/CheckerShare.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <map>

// Talks to the compile checker, a long-lived JVM started on the first request. Sending never
// waits: the answer comes back as a signal. One checker serves the whole editor: the error
// list and the test runner each send on a slot of their own. At most one request is in the
// checker at a time; a newer one waits beside it and replaces any other waiting one of its
// slot, and an answer to anything but the newest request of its slot is dropped. Whoever
// sends tells its own answers by their number. A checker that dies is started again by the next
// request; one left without requests for the idle limit is stopped, and so is it when the
// client goes. It runs in its own process group, which is killed as a whole.
// With a share folder, the checker maps a class-data archive made by its own Java (see
// CheckerShare): made in the background after the first answer of a checker without one, and
// dropped without a word when a checker that mapped it dies before its first answer, the
// request then going to a checker started without it.
// A request has a time limit (TimeLimitMs): a checker past it is killed with what it holds
// and its answer is never given; unavailable says so for that request, and what waits goes
// to a fresh checker. Once a newer request of the same slot waits, the one in the checker is
// of no use, and it may go on no longer than the newer one's own limit: past that it is killed
// at once, and the newer one goes to a fresh checker.
class CheckerClient : public QObject {
    Q_OBJECT
public:
    explicit CheckerClient(QObject* parent = nullptr);
    ~CheckerClient() override;

    // A running checker started with another command is stopped; the next request starts
    // this one.
    void setCommand(const QString& program, const QStringList& arguments);
    void setIdleLimit(int milliseconds) { m_idle.setInterval(milliseconds); }
    // The time a request may take: base plus a second per 20,000 bytes of its text, and
    // fresh more when the checker was started for it (the JVM's start and javac's first,
    // slowest run). Tests lower the base.
    static int TimeLimitMs(const CheckRequest& request, bool freshChecker, int baseMs);
    void setTimeLimitBase(int milliseconds) { m_limitBaseMs = milliseconds; }
    // Where class-data archives are kept; '' (the default): the checker starts without one.
    void setShareFolder(const QString& folder);
    // A folder of archives made for everyone (a system install's, made by the package): one
    // for the present command there is used in place of the user's own, and never made,
    // changed or removed from here.
    void setSharedFolder(const QString& folder);
    // The archive for the present command; '' without a share folder or a java.
    QString shareArchive() const { return m_shareArchive; }

    // Returns the request's number.
    int send(const CheckRequest& request, int slot = 0);
    // Starts the checker, unless one runs or has work, with a check of its own whose answer
    // nobody hears, so that javac's first and slowest run is behind it when the first real
    // request comes (which waits for it, as for any request in the checker). Its failures are
    // silent too: the next real request starts a checker again and hears them.
    void warmUp(const CheckRequest& selfCheck);
    // Forgets the request: no answer comes for it. One in the checker ends the checker at once
    // (a long compile must not hold up a stop); what others wait for then goes to a new one.
    void cancel(int id);
    void stop();

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    int starts() const { return m_starts; }

signals:
    void answered(const CheckAnswer& answer);
    // The checker could not start or ended before it answered (id 0: every request is lost),
    // or it could not check the request with that number.
    void unavailable(const QString& reason, int id);
    // The background making of the archive ended; ok: it is in place for the next start.
    void shareMade(bool ok);

private:
    void startChecker();
    void write(int id, int slot, const CheckRequest& request);
    void writeNextWaiting();
    void onOutput();
    void onFinished();
    void onError(QProcess::ProcessError error);
    void fail(const QString& reason);
    void onTooSlow();
    // A newer request of the in-flight one's slot waits, with newerLimitMs of its own.
    void limitOutdated(int newerLimitMs);
    // Kills the checker with the request in it; what waits goes to a fresh one.
    void restartForWaiting();
    void updateShareArchive();
    bool sharedForAll() const; // the archive in use is the shared folder's

    QProcess m_process;
    QTimer m_idle;
    QTimer m_limit;
    int m_limitBaseMs;
    int m_inFlightLimitMs = 0;
    QElapsedTimer m_inFlightClock; // since the request in the checker was written
    CheckAnswerReader m_reader;
    QString m_program;
    QStringList m_arguments;
    int m_lastId = 0;
    int m_inFlight = 0; // the number of the request in the checker, 0 when none
    int m_inFlightSlot = 0;
    int m_startedFor = 0; // the request the running checker was started for
    int m_warmUpId = 0;   // the warm-up's request, whose answer goes to no one
    std::map<int, std::pair<int, CheckRequest>> m_waiting; // by slot: the number and request
    CheckRequest m_inFlightRequest; // for the resend; empty once the checker has answered
    int m_starts = 0;
    bool m_stopping = false;
    QString m_shareFolder;
    QString m_sharedFolder;
    QString m_shareArchive;
    bool m_sharing = false;     // the running checker was started with the archive
    bool m_answered = false;    // the running checker has answered since its start
    QStringList m_shareRefused; // archives that failed here: neither used nor made again
    CheckerShareMaker m_maker;
};
