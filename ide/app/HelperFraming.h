#pragma once

#include <QByteArray>
#include <QList>

// How the editor and its helper JVMs (the compile checker, the stepper) frame what they say.
// A request is a header line "verb id length..." followed by that many raw bytes for each
// field, so names with blanks, tabs or line ends and text in any encoding arrive unchanged.
QByteArray EncodeHelperRequest(const QByteArray& verb, int id, const QList<QByteArray>& fields);

// Answers are lines. This cuts what a helper writes, arriving in pieces of any size, into whole
// lines without their line feed; the start of an unfinished line waits for its rest.
class AnswerLines {
public:
    QList<QByteArray> feed(const QByteArray& bytes);
    void clear() { m_pending.clear(); }

private:
    QByteArray m_pending;
};
