/*
 * Turns a CheckRequest into the bytes sent to the checker, and the checker's output lines back
 * into CheckAnswers. The request's set fields decide which single kind of request goes out. On the
 * way back, feed gives each complete line to takeLine, which gathers results in m_current until a
 * "done" or "fail" line moves the answer to the caller's list. m_current and m_open outlive a call
 * of feed, so one answer may arrive over several calls.
 */
#include "check/CheckProtocol.h"

QByteArray EncodeCheckRequest(int id, const CheckRequest& request) {
    // The order of these tests is the precedence: a request with several modes set is sent as the
    // first that matches. Offset 0 is a valid place in the text, so only a negative offset means
    // unset.
    if (request.tokensOnly)
        return EncodeHelperRequest("tokens", id, {request.text});
    if (request.renameAt >= 0)
        return EncodeHelperRequest(
            "rename", id,
            {request.file.toUtf8(), request.sourcePath.toUtf8(), request.classPath.toUtf8(),
             request.text, QByteArray::number(request.renameAt), request.newName.toUtf8()});
    if (request.symbolAt >= 0)
        return EncodeHelperRequest("symbol", id,
                                   {request.file.toUtf8(), request.sourcePath.toUtf8(),
                                    request.classPath.toUtf8(), request.text,
                                    QByteArray::number(request.symbolAt)});
    if (request.membersAt >= 0)
        return EncodeHelperRequest(
            "members", id,
            {request.file.toUtf8(), request.sourcePath.toUtf8(), request.classPath.toUtf8(),
             request.text, QByteArray::number(request.membersAt), request.membersMode.toUtf8()});
    // A compile is the check's four fields plus the output folder; the request's word tells the
    // checker to expect the fifth.
    const bool compile = !request.outputDir.isEmpty();
    QList<QByteArray> fields = {request.file.toUtf8(), request.sourcePath.toUtf8(),
                                request.classPath.toUtf8(), request.text};
    if (compile)
        fields << request.outputDir.toUtf8();
    return EncodeHelperRequest(compile ? "compile" : "check", id, fields);
}

QString UnescapeCheckField(const QByteArray& field) {
    QByteArray plain;
    plain.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // A lone backslash at the very end has nothing to escape and is kept.
        if (c != '\\' || i + 1 == field.size()) {
            plain += c;
            continue;
        }
        // Stepping past the escaped byte keeps it from being read twice: two backslashes and an n
        // give one backslash and an n, not a line end.
        const char next = field[++i];
        plain += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return QString::fromUtf8(plain);
}

QList<CheckAnswer> CheckAnswerReader::feed(const QByteArray& bytes) {
    QList<CheckAnswer> complete;
    for (const QByteArray& line : m_lines.feed(bytes))
        takeLine(line, complete);
    return complete;
}

// Without this, lines carrying the same id as an unfinished answer would be added to its old
// findings.
void CheckAnswerReader::reset() {
    m_lines.clear();
    m_current = CheckAnswer();
    m_open = false;
}

void CheckAnswerReader::takeLine(const QByteArray& line, QList<CheckAnswer>& complete) {
    // Split before unescaping, so a tab escaped inside a field does not cut it in two.
    const QList<QByteArray> fields = line.split('\t');
    const QList<QByteArray> head = fields.first().split(' ');
    if (head.size() != 2)
        return; // not ours: a JVM warning on stdout must not derail the answers
    const QByteArray& what = head[0];
    bool numeric = false;
    const int id = head[1].toInt(&numeric);
    if (!numeric || (what != "diag" && what != "site" && what != "token" && what != "symbol" &&
                     what != "member" && what != "done" && what != "fail"))
        return;
    // A line with another id drops the unfinished answer without handing it out, so the lines of
    // two answers must not be interleaved.
    if (!m_open || m_current.id != id) {
        m_current = CheckAnswer();
        m_current.id = id;
        m_open = true;
    }
    if (what == "diag") {
        if (fields.size() < 7)
            return;
        Diagnostic d;
        d.kind = UnescapeCheckField(fields[1]);
        // toInt gives 0 for a field that is no number; lines and columns count from 1.
        d.line = qMax(1, fields[2].toInt());
        d.column = qMax(1, fields[3].toInt());
        d.key = UnescapeCheckField(fields[4]);
        d.message = UnescapeCheckField(fields[5]);
        d.file = UnescapeCheckField(fields[6]);
        for (int i = 7; i < fields.size(); ++i)
            d.args << UnescapeCheckField(fields[i]);
        m_current.diagnostics << d;
        return;
    }
    if (what == "token") {
        if (fields.size() >= 4)
            m_current.tokens << CheckToken{fields[1], fields[2].toInt(), fields[3].toInt()};
        return;
    }
    if (what == "site") {
        if (fields.size() >= 3)
            m_current.sites << qMakePair(fields[1].toInt(), fields[2].toInt());
        return;
    }
    if (what == "symbol") {
        if (fields.size() < 5)
            return;
        CheckSymbol& s = m_current.element;
        s.kind = UnescapeCheckField(fields[1]);
        s.owner = UnescapeCheckField(fields[2]);
        s.name = UnescapeCheckField(fields[3]);
        s.signature = UnescapeCheckField(fields[4]);
        for (int i = 5; i < fields.size(); ++i)
            s.params << UnescapeCheckField(fields[i]);
        return;
    }
    if (what == "member") {
        if (fields.size() < 8)
            return;
        MemberEntry e;
        e.kind = UnescapeCheckField(fields[1]);
        e.name = UnescapeCheckField(fields[2]);
        e.parameters = UnescapeCheckField(fields[3]);
        e.result = UnescapeCheckField(fields[4]);
        e.owner = UnescapeCheckField(fields[5]);
        const QString types = UnescapeCheckField(fields[6]);
        // Splitting an empty string would give one empty type, so a method without parameters
        // would seem to have one.
        if (!types.isEmpty())
            e.parameterTypes = types.split(QLatin1Char(','));
        e.import = UnescapeCheckField(fields[7]);
        m_current.members << e;
        return;
    }
    // Only "done" and "fail" get this far. value() gives an empty field where the line is short,
    // so a bare "done 7" is handled but not compiled.
    m_current.handled = what == "done";
    if (what == "done") {
        m_current.compiled = fields.value(1) == "ok";
        if (fields.value(1) == "refused")
            m_current.refusal = UnescapeCheckField(fields.value(2));
        m_current.symbol = UnescapeCheckField(fields.value(3));
    } else
        m_current.failure = UnescapeCheckField(fields.value(1));
    complete << m_current;
    // Closing the answer makes the next line start afresh, even under the same id.
    m_current = CheckAnswer();
    m_open = false;
}
