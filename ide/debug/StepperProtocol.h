#pragma once

#include "app/HelperFraming.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The line protocol between the editor and the stepper (java/stepper/), framed like the
// compile checker's: a request is a header line "verb id length..." followed by the fields'
// raw bytes; answers are tab-separated escaped lines tagged with the number of the request
// they belong to. A stop arrives as a block of frame and variable lines closed by its "stop"
// line; the reader hands it out whole.
QByteArray EncodeStepperRequest(const QByteArray& verb, int id,
                                const QList<QByteArray>& fields = {});

// One method of the pupil's on the call stack, innermost first.
struct StepperFrame {
    int index = 0;
    QString call; // "main", "fact(n = 3)"
    int line = 0;
    QString source;
};

// One row of the variables panel.
struct StepperRow {
    int frame = 0;
    QString section; // "local", "this" or "static"
    int depth = 0;   // 0 for a variable, 1 for its elements or fields, ...
    bool changed = false;
    QString name;  // "sum", "a[0]", "list.get(1)"; empty for an element of a set
    QString value; // "15", "\"Вася\"", "int[5]", "ArrayList"
    int size = -1; // the number of elements of a collection
    int more = 0;  // > 0: not a value but the count of elements left out
};

// A watched expression's value at a stop, or why it has none.
struct StepperWatch {
    int index = 0; // in the list sent with "watch"
    bool changed = false;
    QString value;         // as a row shows it: "7", "\"Вася\""; '' on failure
    QString error;         // '' or: syntax, not-visible, class, div-zero, null, index,
                           // no-field, no-method, type, timeout, busy, threw, changes,
                           // assign, increment; the editor's own: not-then (in the past, a
                           // watch added later)
    QStringList arguments; // the failure's: the name, the index and length, the exception
    QString expression;    // the watched text, kept by the editor with a recorded stop
};

struct StepperMessage {
    // Wait: the running program waits for a typed line (frames, line and source of the thread
    // that reads); Runs: it got one and runs on.
    enum class Kind { Done, Fail, Stop, Output, ErrorOutput, Exit, Wait, Runs };
    Kind kind = Kind::Done;
    int id = 0;
    QString reason; // Fail: why; Stop: start, step, break, cursor, pause or exception
    QString detail; // Fail: more about why (the launch error)
    int line =
        0; // Stop: the line about to run, Wait: the line that reads (0: no line of the pupil's)
    QString source;
    QString exceptionClass; // Stop at an exception: "java.lang.ArithmeticException"
    QString exceptionMessage;
    QList<StepperFrame> frames;  // Stop
    QList<StepperRow> rows;      // Stop, and Done of a "frame" request
    QList<StepperWatch> watches; // Stop, and Done of a "watch" request
    int stopDetail = 0;          // Stop: the watch that changed (watch), the lines run (watch-cap)
    QString text;                // Output, ErrorOutput
    int exitCode = 0;            // Exit
};

class StepperReader {
public:
    QList<StepperMessage> feed(const QByteArray& bytes);
    void reset();

private:
    void takeLine(const QByteArray& line, QList<StepperMessage>& complete);

    AnswerLines m_lines;
    StepperMessage m_block; // frames and rows gathered for the line that closes them
};
