#pragma once

#include "check/CheckProtocol.h"
#include "check/EditTrail.h"

#include <QObject>
#include <QTimer>
#include <functional>

class CheckerClient;
class DiagnosticsPanel;
class JavaEditor;
struct Session;

// Compile errors while the pupil types: checks the editor's text when a file is opened,
// 700 ms after the last change and on request, marks each finding in the text and lists it
// in the panel. Nothing starts before the window has been shown, so start-up does not wait
// for a JVM; typing never waits for a check.
class ErrorCheck : public QObject {
    Q_OBJECT
public:
    // makePanel gives the error list the first time there is something to show in it: a
    // correct program never needs one, and a list widget's library code costs the editor's
    // start some half a megabyte of memory.
    ErrorCheck(Session& session, JavaEditor& editor, std::function<DiagnosticsPanel&()> makePanel,
               QObject* parent = nullptr);
    ~ErrorCheck() override;

    // From now on text changes are checked; checks the text at once.
    void windowShown();
    // Starts the checker with a self-check once the window has been painted, text or none:
    // the pupil's first check then finds javac warm. Silent when the checker cannot start.
    void warmUp();
    // Checks the text now (the command "Проверить ошибки").
    void checkNow();
    // The file's name may have changed ("Сохранить как", a new text named by its first save):
    // the same text under another name may hold other errors (a public class that no longer
    // names its file), so it is checked again at once, once the command is through.
    void fileMayBeRenamed();

    CheckerClient& client() const { return *m_client; }
    // Gets the client ready to start the checker with the pupil's Java; the reason when the
    // checker's jar is missing, else ''.
    QString readyChecker();
    const QList<Diagnostic>& diagnostics() const { return m_shown; }
    static constexpr int kQuietMs = 700;
    // The pause after the last change before a check: kQuietMs unless changed.
    void setQuietInterval(int milliseconds) { m_quiet.setInterval(milliseconds); }

signals:
    // Every answer shown, and every failure: for tests and the benchmark.
    void checked();

private:
    void onAnswer(const CheckAnswer& answer);
    // id: the request the checker could not check, 0 when it is the checker that failed.
    void onUnavailable(const QString& reason, int id = 0);
    void goTo(int index);
    void onModified(int position, int type, int length);
    void dropShown();
    // The list's rows; no list is made only to be emptied.
    void showRows(const QStringList& rows);
    DiagnosticsPanel& panel();

    Session& m_session;
    JavaEditor& m_editor;
    std::function<DiagnosticsPanel&()> m_makePanel;
    DiagnosticsPanel* m_panel = nullptr;
    CheckerClient* m_client;
    QTimer m_quiet;
    QTimer m_soon;            // a check once the command at work is through
    QByteArray m_checkedText; // what the newest request carried, until its answer is shown
    QString m_checkedFile;    // the file name the newest request carried
    // The newest request's answer still applies: the text was neither replaced nor emptied
    // since, and m_edits carries its places to where they now are.
    bool m_awaiting = false;
    EditTrail m_edits;
    int m_requestId = 0;
    QList<Diagnostic> m_shown;
    bool m_shownWindow = false;
};
