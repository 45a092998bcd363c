/*
 * Finds the first place where a program's answer departs from the right one and puts it into words
 * for the pupil. Compare brings both texts to LF line ends, walks them word by word or line by
 * line, and stops at the first mismatch with its byte offsets and a message. After a mismatch a
 * second pass drops the characters that cannot be seen and compares again; when nothing else
 * differs, their names are added to the message.
 */
#include "judge/AnswerCheck.h"

#include "judge/JudgeTexts.h"

#include <QList>

namespace AnswerCheck {

namespace {

// Counted in UTF-16 units after decoding, not in bytes: 40 Cyrillic letters take 80 bytes and are
// still shown whole.
constexpr qsizetype kShownChars = 40;

// Tests single bytes, so only ASCII blanks count. The bytes of a longer UTF-8 character are 0x80
// or above and match none of these, which leaves a no-break space inside its word.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A piece of an answer as the pupil should read it in a message: not too long, and with a
// cut never falling inside a letter.
QString shown(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    return text.size() <= kShownChars ? text : text.left(kShownChars) + QStringLiteral("…");
}

// The name of a character that shows as nothing or as a plain blank; '' for any other.
QString invisibleName(QChar c) {
    switch (c.unicode()) {
    case 0x00A0:
    case 0x202F:
        return QString::fromUtf8(JudgeTexts::kNoBreakSpace);
    case 0x200B:
        return QString::fromUtf8(JudgeTexts::kZeroWidthSpace);
    case 0xFEFF:
        return QString::fromUtf8(JudgeTexts::kByteOrderMark);
    case 0x00AD:
        return QString::fromUtf8(JudgeTexts::kSoftHyphen);
    default:
        break;
    }
    const bool control = c.category() == QChar::Other_Control && c != QLatin1Char('\n') &&
                         c != QLatin1Char('\t') && c != QLatin1Char(' ');
    // Other characters of these kinds are named by their code: the left-to-right mark gives 200e,
    // and toUpper makes the result U+200E.
    if (control || c.category() == QChar::Other_Format ||
        (c.category() == QChar::Separator_Space && c != QLatin1Char(' ')))
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return {};
}

// Walks a text word by word, counting lines.
class Words {
public:
    explicit Words(const QByteArray& text) : m_text(text) {}
    // Moves to the next word; false at the end.
    bool next() {
        // Steps over the current word; before the first call both numbers are 0, so the walk
        // begins at the start of the text. Line ends are counted only among the skipped blanks,
        // which is enough because a word holds none.
        m_pos += m_length;
        while (m_pos < m_text.size() && isBlank(m_text[m_pos])) {
            if (m_text[m_pos] == '\n')
                ++m_line;
            ++m_pos;
        }
        m_length = 0;
        while (m_pos + m_length < m_text.size() && !isBlank(m_text[m_pos + m_length]))
            ++m_length;
        return m_length > 0;
    }
    QByteArray word() const { return m_text.mid(m_pos, m_length); }
    qsizetype start() const { return m_pos; }
    qsizetype length() const { return m_length; }
    int line() const { return m_line; }

private:
    // A reference, not a copy: the text must outlive the walker.
    const QByteArray& m_text;
    qsizetype m_pos = 0, m_length = 0;
    int m_line = 1;
};

AnswerDifference compareWords(const QByteArray& expected, const QByteArray& received) {
    Words e(expected), r(received);
    AnswerDifference d;
    for (;;) {
        // Both walkers must move on every round; calling next() inside the conditions would let &&
        // skip one of them and put the pairs out of step.
        const bool moreExpected = e.next();
        const bool moreReceived = r.next();
        if (!moreExpected && !moreReceived)
            return d;
        if (moreExpected && moreReceived && e.word() == r.word())
            continue;
        d.same = false;
        if (moreExpected) {
            d.expectedStart = e.start();
            d.expectedLength = e.length();
        }
        if (moreReceived) {
            d.receivedStart = r.start();
            d.receivedLength = r.length();
        }
        if (moreExpected && moreReceived)
            d.text = QString::fromUtf8(JudgeTexts::kDiffWord)
                         .arg(e.line())
                         .arg(shown(e.word()), shown(r.word()));
        else if (moreExpected)
            d.text =
                QString::fromUtf8(JudgeTexts::kDiffEndedEarly).arg(e.line()).arg(shown(e.word()));
        else
            d.text = QString::fromUtf8(JudgeTexts::kDiffExtra).arg(r.line()).arg(shown(r.word()));
        return d;
    }
}

// The start of each line and whether the text ends with a line end.
struct Lines {
    // An unfinished last line returns early and leaves finalLineEnd false: "a\nb" gives two lines
    // and false, "a\n" one line and true, an empty text no lines and false.
    explicit Lines(const QByteArray& text) {
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype end = text.indexOf('\n', start);
            starts.append(start);
            lengths.append((end < 0 ? text.size() : end) - start);
            if (end < 0)
                return;
            start = end + 1;
        }
        finalLineEnd = !text.isEmpty();
    }
    QList<qsizetype> starts, lengths;
    bool finalLineEnd = false;
};

AnswerDifference compareExactly(const QByteArray& expected, const QByteArray& received) {
    const Lines e(expected), r(received);
    AnswerDifference d;
    const qsizetype common = qMin(e.starts.size(), r.starts.size());
    qsizetype i = 0;
    while (i < common &&
           expected.mid(e.starts[i], e.lengths[i]) == received.mid(r.starts[i], r.lengths[i]))
        ++i;
    // The line lengths leave out the LF, so a missing or extra final one shows only in
    // finalLineEnd.
    if (i == e.starts.size() && i == r.starts.size() && e.finalLineEnd == r.finalLineEnd)
        return d;
    d.same = false;
    const int line = int(i) + 1;
    if (i < e.starts.size()) {
        d.expectedStart = e.starts[i];
        d.expectedLength = e.lengths[i];
    }
    if (i < r.starts.size()) {
        d.receivedStart = r.starts[i];
        d.receivedLength = r.lengths[i];
    }
    const QByteArray eLine = expected.mid(d.expectedStart, d.expectedLength);
    const QByteArray rLine = received.mid(d.receivedStart, d.receivedLength);
    if (i < e.starts.size() && i < r.starts.size())
        d.text = QString::fromUtf8(JudgeTexts::kDiffWord).arg(line).arg(shown(eLine), shown(rLine));
    else if (i < e.starts.size())
        d.text = QString::fromUtf8(JudgeTexts::kDiffEndedEarly).arg(line).arg(shown(eLine));
    else if (i < r.starts.size())
        d.text = QString::fromUtf8(JudgeTexts::kDiffExtra).arg(line).arg(shown(rLine));
    else
        d.text = QString::fromUtf8(e.finalLineEnd ? JudgeTexts::kDiffMissingLineEnd
                                                  : JudgeTexts::kDiffExtraLineEnd)
                     .arg(qMax(1, line - 1));
    return d;
}

// " — ..." naming the invisible characters when the answers differ by nothing else (a
// no-break space standing for a blank counts as one); '' when a difference can be seen.
QString invisibleNote(const QByteArray& expected, const QByteArray& received, bool exact) {
    // Enough for any answer a pupil compares by eye.
    constexpr qsizetype kLongest = 1024 * 1024;
    if (expected.size() > kLongest || received.size() > kLongest)
        return {};
    QStringList names;
    const auto visible = [&names](const QByteArray& bytes) {
        QString kept;
        for (const QChar c : QString::fromUtf8(bytes)) {
            const QString name = invisibleName(c);
            if (name.isEmpty()) {
                kept += c;
                continue;
            }
            if (!names.contains(name))
                names << name;
            // A no-break or wide space becomes a plain blank so that it still parts words; the
            // other invisible characters vanish.
            if (c.category() == QChar::Separator_Space)
                kept += QLatin1Char(' ');
        }
        return kept.toUtf8();
    };
    const QByteArray e = visible(expected), r = visible(received);
    if (names.isEmpty())
        return {};
    if (!(exact ? e == r : compareWords(e, r).same))
        return {};
    return QString::fromUtf8(JudgeTexts::kDiffInvisible).arg(names.join(QStringLiteral(", ")));
}

} // namespace

QByteArray WithoutByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

QByteArray NormaliseLineEnds(const QByteArray& text) {
    if (!text.contains('\r'))
        return text;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // The LF of a CR LF pair is skipped, or one line end would become two: "a\r\nb\rc" gives
        // "a\nb\nc".
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

// The byte-order mark is taken off the right answer only; one printed by the program stays in and
// counts as a difference.
AnswerDifference Compare(const QByteArray& expected, const QByteArray& received, bool exact) {
    const QByteArray e = NormaliseLineEnds(WithoutByteOrderMark(expected));
    const QByteArray r = NormaliseLineEnds(received);
    AnswerDifference d = exact ? compareExactly(e, r) : compareWords(e, r);
    if (!d.same)
        d.text += invisibleNote(e, r, exact);
    return d;
}

} // namespace AnswerCheck
