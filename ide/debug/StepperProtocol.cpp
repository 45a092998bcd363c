/*
 * Frames requests for the stepper and turns its output back into messages. Bytes pass through
 * m_lines into lines, and takeLine() either gathers a frame, variable or watch line into m_block
 * or completes a message. The block outlives a feed() call, so a stop cut between two reads still
 * comes out whole. reset() belongs before the first bytes of a new stepper, or rows left by the
 * old one would join the new one's first answer.
 */
#include "debug/StepperProtocol.h"

#include "check/CheckProtocol.h"

QByteArray EncodeStepperRequest(const QByteArray& verb, int id, const QList<QByteArray>& fields) {
    return EncodeHelperRequest(verb, id, fields);
}

QList<StepperMessage> StepperReader::feed(const QByteArray& bytes) {
    QList<StepperMessage> complete;
    for (const QByteArray& line : m_lines.feed(bytes))
        takeLine(line, complete);
    return complete;
}

void StepperReader::reset() {
    m_lines.clear();
    m_block = StepperMessage();
}

void StepperReader::takeLine(const QByteArray& line, QList<StepperMessage>& complete) {
    const QList<QByteArray> raw = line.split('\t');
    const QList<QByteArray> head = raw.first().split(' ');
    if (head.size() != 2)
        return; // not ours: a JVM warning on stdout must not derail the answers
    bool numeric = false;
    const int id = head[1].toInt(&numeric);
    if (!numeric)
        return;
    QStringList f;
    for (int i = 1; i < raw.size(); ++i)
        f << UnescapeCheckField(raw[i]);
    const QByteArray& what = head[0];
    auto number = [&](int i) { return f.value(i).toInt(); };

    if (what == "frame") {
        m_block.frames << StepperFrame{number(0), f.value(1), number(2), f.value(3)};
        return;
    }
    if (what == "var" || what == "more") {
        StepperRow row;
        row.frame = number(0);
        row.section = f.value(1);
        row.depth = number(2);
        if (what == "more") {
            row.more = number(3);
        } else {
            row.changed = f.value(3) == "1";
            row.name = f.value(4);
            row.value = f.value(5);
            // An absent size has to stay -1: number() would give 0, which is an empty collection's
            // size.
            row.size = f.size() > 6 ? number(6) : -1;
        }
        m_block.rows << row;
        return;
    }

    if (what == "watch") {
        StepperWatch w;
        w.index = number(0);
        w.changed = f.value(1) == "1";
        w.value = f.value(2);
        w.error = f.value(3);
        w.arguments = f.mid(4);
        m_block.watches << w;
        return;
    }

    StepperMessage m;
    m.id = id;
    // Output that falls between the lines of a block goes out at once and leaves the block as it
    // is.
    if (what == "out" || what == "err") {
        m.kind = what == "out" ? StepperMessage::Kind::Output : StepperMessage::Kind::ErrorOutput;
        m.text = f.value(0);
        complete << m;
        return;
    }
    if (what == "exit") {
        m.kind = StepperMessage::Kind::Exit;
        m.exitCode = number(0);
        // Rows still waiting for their closing line are dropped, so they can't turn up in a later
        // answer.
        m_block = StepperMessage();
        complete << m;
        return;
    }
    if (what == "runs") {
        m.kind = StepperMessage::Kind::Runs;
        complete << m;
        return;
    }
    if (what != "done" && what != "fail" && what != "stop" && what != "wait")
        return;
    // The lines gathered so far belong to this closing line.
    m = m_block;
    // Emptied as soon as it is copied, so the next answer starts without these rows; the id comes
    // from the closing line, since gathered lines don't store theirs.
    m_block = StepperMessage();
    m.id = id;
    if (what == "done") {
        m.kind = StepperMessage::Kind::Done;
    } else if (what == "fail") {
        m.kind = StepperMessage::Kind::Fail;
        m.reason = f.value(0);
        m.detail = f.value(1);
    } else if (what == "wait") {
        m.kind = StepperMessage::Kind::Wait;
        m.line = number(0);
        m.source = f.value(1);
    } else {
        m.kind = StepperMessage::Kind::Stop;
        m.reason = f.value(0);
        m.line = number(1);
        m.source = f.value(2);
        m.stopDetail = number(3);
        m.exceptionClass = f.value(4);
        m.exceptionMessage = f.value(5);
    }
    complete << m;
}
