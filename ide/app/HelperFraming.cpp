/*
 * Builds length-prefixed requests for a helper process and cuts the bytes it answers with into
 * lines.
 */
#include "app/HelperFraming.h"

// Verb "check", id 7 and the fields "ab" and "" give "check 7 2 0", a line feed, then "ab".
QByteArray EncodeHelperRequest(const QByteArray& verb, int id, const QList<QByteArray>& fields) {
    QByteArray bytes = verb + ' ' + QByteArray::number(id);
    for (const QByteArray& field : fields)
        bytes += ' ' + QByteArray::number(field.size());
    bytes += '\n';
    for (const QByteArray& field : fields)
        bytes += field;
    return bytes;
}

QList<QByteArray> AnswerLines::feed(const QByteArray& bytes) {
    QList<QByteArray> lines;
    m_pending += bytes;
    int start = 0;
    for (int end; (end = m_pending.indexOf('\n', start)) >= 0; start = end + 1)
        lines << m_pending.mid(start, end - start);
    // Drops what was returned: after "ab\ncd" start is 3, and "cd" stays for the next call.
    m_pending.remove(0, start);
    return lines;
}
