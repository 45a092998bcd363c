/*
 * Judges a program's answer against the right one under a chosen rule, and turns rules into
 * Russian sentences and words and back. Compare first settles letter case, then hands plain word
 * and exact comparisons to AnswerCheck::Compare; the other kinds get their texts normalised here
 * and are checked word by word or line by line. For words, compareTokens cuts both texts into
 * tokens and asks a matcher about each pair, and the first pair that fails becomes the result
 * through tokenDifference. Nothing is kept between calls, and checking stops at the first
 * difference.
 */
#include "judge/AnswerComparison.h"

#include "judge/JudgeTexts.h"

#include <QList>
#include <cmath>

namespace AnswerComparison {

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Limits only the words quoted in a message; the offsets and lengths of a difference still cover
// the whole word or line.
constexpr qsizetype kShownChars = 40;

QString shown(const QByteArray& bytes) {
    const QString s = QString::fromUtf8(bytes);
    return s.size() <= kShownChars ? s : s.left(kShownChars) + QStringLiteral("…");
}

// CR is not listed, so the text must have been through NormaliseLineEnds first, or a CR would
// stick to the word before it. These are all ASCII bytes, which never occur inside a multi-byte
// UTF-8 character, so splitting on them cannot cut a letter in two.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}

// A word of an answer: where it stands and on which line (from 1).
struct Token {
    qsizetype start = 0, length = 0;
    int line = 1;
};

QList<Token> tokens(const QByteArray& text) {
    QList<Token> list;
    int line = 1;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            line += text[i] == '\n';
            ++i;
            continue;
        }
        Token t{i, 0, line};
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        t.length = i - t.start;
        list << t;
    }
    return list;
}

// The difference at the first pair of words that do not match; why is said after the usual
// "expected X, received Y".
AnswerDifference tokenDifference(const QByteArray& e, const QByteArray& r, const QList<Token>& et,
                                 const QList<Token>& rt, qsizetype i, const QString& why = {}) {
    AnswerDifference d;
    d.same = false;
    // At least one list must hold a word at i, since the last branch below reads rt[i] unchecked.
    // A side that has run out keeps start -1 and length 0, which says there is nothing to mark
    // there.
    const bool hasE = i < et.size(), hasR = i < rt.size();
    if (hasE) {
        d.expectedStart = et[i].start;
        d.expectedLength = et[i].length;
    }
    if (hasR) {
        d.receivedStart = rt[i].start;
        d.receivedLength = rt[i].length;
    }
    const QByteArray ew = hasE ? e.mid(et[i].start, et[i].length) : QByteArray();
    const QByteArray rw = hasR ? r.mid(rt[i].start, rt[i].length) : QByteArray();
    if (hasE && hasR)
        d.text = text(JudgeTexts::kDiffWord).arg(et[i].line).arg(shown(ew), shown(rw));
    else if (hasE)
        d.text = text(JudgeTexts::kDiffEndedEarly).arg(et[i].line).arg(shown(ew));
    else
        d.text = text(JudgeTexts::kDiffExtra).arg(rt[i].line).arg(shown(rw));
    if (!why.isEmpty())
        d.text += QStringLiteral(" — ") + why;
    return d;
}

// A number as judges read one: digits with an optional sign, point and exponent. No hex, no
// "inf", no comma: a program printing those did not print what the task asked.
std::optional<double> number(const QByteArray& word) {
    qsizetype i = 0;
    if (i < word.size() && (word[i] == '-' || word[i] == '+'))
        ++i;
    qsizetype digits = 0;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) {
        ++i;
        ++digits;
    }
    if (i < word.size() && word[i] == '.') {
        ++i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '-' || word[i] == '+'))
            ++i;
        qsizetype exponent = 0;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != word.size())
        return std::nullopt;
    // A well-spelt number can still be out of range: "1e999" overflows a double and counts as no
    // number.
    bool ok = false;
    const double value = word.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

bool closeEnough(double expected, double received, double tolerance, double relative) {
    // Meeting one bound is enough. The relative one is measured from the expected value: with both
    // set to 1e-6, 1000000 against 1000000.5 is off by 0.5 where 1 is allowed. When 0 is expected,
    // the relative bounds are 0 and only the absolute tolerance helps.
    const double error = std::fabs(expected - received);
    return error <= tolerance || error <= relative * std::fabs(expected) ||
           error <= 1e-15 * std::fabs(expected); // the last bits of a double
}

// Word by word: matches(expected, received, why) tells whether a pair of words matches, and
// when it does not may say why.
template <typename Matches>
AnswerDifference compareTokens(const QByteArray& e, const QByteArray& r, Matches matches) {
    const QList<Token> et = tokens(e), rt = tokens(r);
    // Runs to the end of the longer list, so a missing or an extra word is a difference too. Two
    // answers without words are the same.
    for (qsizetype i = 0; i < qMax(et.size(), rt.size()); ++i) {
        if (i >= et.size() || i >= rt.size())
            return tokenDifference(e, r, et, rt, i);
        QString why;
        if (!matches(e.mid(et[i].start, et[i].length), r.mid(rt[i].start, rt[i].length), why))
            return tokenDifference(e, r, et, rt, i, why);
    }
    return {};
}

// Ignoring case needs decoded text, so that letters outside ASCII match as well, such as «Да» and
// «да».
bool sameWord(const QByteArray& a, const QByteArray& b, bool ignoreCase) {
    return ignoreCase ? QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0
                      : a == b;
}

AnswerDifference compareNumbers(const QByteArray& e, const QByteArray& r,
                                const ComparisonRule& rule) {
    const double tolerance = rule.tolerance;
    const double relative = rule.relative < 0 ? rule.tolerance : rule.relative;
    const bool ignoreCase = rule.ignoreCase;
    return compareTokens(e, r, [=](const QByteArray& ew, const QByteArray& rw, QString& why) {
        const std::optional<double> ev = number(ew), rv = number(rw);
        // The expected word alone decides how a pair is judged, so an answer may mix words and
        // numbers. Numbers match by value: "1.50" is as good as "1.5".
        if (!ev) // the teacher's answer holds a word: it must be the same word
            return sameWord(ew, rw, ignoreCase);
        if (!rv)
            why = text(JudgeTexts::kNotANumber);
        else if (!closeEnough(*ev, *rv, tolerance, relative))
            why = text(JudgeTexts::kNumberTooFar);
        // The verdict is read from why, so both texts above must be non-empty, or a mismatch would
        // pass as a match.
        return why.isEmpty();
    });
}

// +1 for yes, -1 for no, 0 for any other word.
int yesNo(const QByteArray& word) {
    // The word is lowered before it is compared, so kYesRu and kNoRu have to be in lower case to
    // be found.
    const QString w = QString::fromUtf8(word).toLower();
    if (w == QLatin1String("yes") || w == text(JudgeTexts::kYesRu))
        return 1;
    if (w == QLatin1String("no") || w == text(JudgeTexts::kNoRu))
        return -1;
    return 0;
}

AnswerDifference compareYesNo(const QByteArray& e, const QByteArray& r) {
    return compareTokens(e, r, [](const QByteArray& ew, const QByteArray& rw, QString& why) {
        const int ev = yesNo(ew), rv = yesNo(rw);
        // An expected word that is neither yes nor no must be repeated byte for byte. Otherwise
        // only the meaning counts: "YES" and «да» are both 1 and match.
        if (ev == 0)
            return ew == rw;
        if (rv == 0)
            why = text(JudgeTexts::kNotYesNo);
        return ev == rv;
    });
}

// The lines of an answer without the blanks at their ends and without the empty lines at the
// end of the answer.
struct TrimmedLines {
    explicit TrimmedLines(const QByteArray& text) {
        qsizetype start = 0;
        // The bound includes text.size(), so the piece after a final line end is recorded as an
        // empty line. "a \n\n" gives starts 0, 3, 4 and lengths 1, 0, 0; the loop at the end then
        // drops the last two. An empty text ends up with no lines.
        while (start <= text.size()) {
            qsizetype end = text.indexOf('\n', start);
            if (end < 0)
                end = text.size();
            qsizetype length = end - start;
            // Only the end of a line is trimmed; blanks at its beginning still count.
            while (length > 0 &&
                   (text[start + length - 1] == ' ' || text[start + length - 1] == '\t' ||
                    text[start + length - 1] == '\r'))
                --length;
            starts << start;
            lengths << length;
            start = end + 1;
        }
        // Both lists shrink together, since one index serves both. Empty lines between others stay
        // and must match.
        while (!lengths.isEmpty() && lengths.last() == 0) {
            starts.removeLast();
            lengths.removeLast();
        }
    }
    QList<qsizetype> starts, lengths;
};

AnswerDifference compareLines(const QByteArray& e, const QByteArray& r) {
    const TrimmedLines el(e), rl(r);
    for (qsizetype i = 0; i < qMax(el.starts.size(), rl.starts.size()); ++i) {
        const bool hasE = i < el.starts.size(), hasR = i < rl.starts.size();
        const QByteArray eLine = hasE ? e.mid(el.starts[i], el.lengths[i]) : QByteArray();
        const QByteArray rLine = hasR ? r.mid(rl.starts[i], rl.lengths[i]) : QByteArray();
        // Equal text is not enough, because a missing line reads as empty. For "a" against
        // "a\n\nb" both sides are empty at the second line, yet the received answer has a line too
        // many.
        if (hasE && hasR && eLine == rLine)
            continue;
        AnswerDifference d;
        d.same = false;
        const int line = int(i) + 1;
        if (hasE) {
            d.expectedStart = el.starts[i];
            d.expectedLength = el.lengths[i];
        }
        if (hasR) {
            d.receivedStart = rl.starts[i];
            d.receivedLength = rl.lengths[i];
        }
        if (hasE && hasR)
            d.text = text(JudgeTexts::kDiffWord).arg(line).arg(shown(eLine), shown(rLine));
        else if (hasE)
            d.text = text(JudgeTexts::kDiffEndedEarly).arg(line).arg(shown(eLine));
        else
            d.text = text(JudgeTexts::kDiffExtra).arg(line).arg(shown(rLine));
        return d;
    }
    return {};
}

} // namespace

AnswerDifference Compare(const QByteArray& expected, const QByteArray& received,
                         const ComparisonRule& rule) {
    // AnswerCheck::Compare takes no case setting, so word comparison that ignores case is done
    // here.
    if (rule.ignoreCase && rule.kind == Comparison::Words) {
        const QByteArray e =
            AnswerCheck::NormaliseLineEnds(AnswerCheck::WithoutByteOrderMark(expected));
        const QByteArray r = AnswerCheck::NormaliseLineEnds(received);
        return compareTokens(e, r, [](const QByteArray& ew, const QByteArray& rw, QString&) {
            return sameWord(ew, rw, true);
        });
    }
    if (rule.ignoreCase && (rule.kind == Comparison::Exact || rule.kind == Comparison::Lines)) {
        // Letters are folded in place, so the places of a difference stay those of the texts.
        ComparisonRule cased = rule;
        // With the flag left on, the call below would come back to this branch without end.
        cased.ignoreCase = false;
        AnswerDifference d = Compare(expected.toLower(), received.toLower(), cased);
        return d;
    }
    switch (rule.kind) {
    case Comparison::Words:
        return AnswerCheck::Compare(expected, received, false);
    case Comparison::Exact: {
        AnswerDifference d = AnswerCheck::Compare(expected, received, true);
        // A second comparison by words tells layout from content: "1 2" and "1  2" differ in bytes
        // but not in words, so layoutOnly is set.
        d.layoutOnly = !d.same && AnswerCheck::Compare(expected, received, false).same;
        return d;
    }
    case Comparison::Lines:
    case Comparison::Numbers:
    case Comparison::YesNo:
        break;
    }
    // The byte-order mark is taken off the expected text only; one at the start of the received
    // answer stays and becomes part of its first word or line.
    const QByteArray e =
        AnswerCheck::NormaliseLineEnds(AnswerCheck::WithoutByteOrderMark(expected));
    const QByteArray r = AnswerCheck::NormaliseLineEnds(received);
    if (rule.kind == Comparison::Lines)
        return compareLines(e, r);
    if (rule.kind == Comparison::Numbers)
        return compareNumbers(e, r, rule);
    return compareYesNo(e, r);
}

QString Explanation(const ComparisonRule& rule) {
    // YesNo is left out because its comparison never looks at this flag.
    if (rule.ignoreCase && rule.kind != Comparison::YesNo) {
        ComparisonRule cased = rule;
        cased.ignoreCase = false;
        return Explanation(cased) + QLatin1Char(' ') + text(JudgeTexts::kExplainIgnoreCase);
    }
    // Two figures are named only when they really differ; a negative relative means the one
    // tolerance serves for both.
    if (rule.kind == Comparison::Numbers && rule.relative >= 0 && rule.relative != rule.tolerance)
        return text(JudgeTexts::kExplainNumbersApart)
            .arg(
                QString::number(rule.tolerance, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(',')),
                QString::number(rule.relative, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(',')));
    switch (rule.kind) {
    case Comparison::Words:
        return text(JudgeTexts::kExplainWords);
    case Comparison::Exact:
        return text(JudgeTexts::kExplainExact);
    case Comparison::Lines:
        return text(JudgeTexts::kExplainLines);
    case Comparison::Numbers:
        return text(JudgeTexts::kExplainNumbers)
            .arg(QString::number(rule.tolerance, 'g', 6)
                     .replace(QLatin1Char('.'), QLatin1Char(',')));
    case Comparison::YesNo:
        return text(JudgeTexts::kExplainYesNo);
    }
    return {};
}

QString Word(Comparison kind) {
    switch (kind) {
    case Comparison::Words:
        return text(JudgeTexts::kComparisonWords);
    case Comparison::Exact:
        return text(JudgeTexts::kComparisonExact);
    case Comparison::Lines:
        return text(JudgeTexts::kComparisonLines);
    case Comparison::Numbers:
        return text(JudgeTexts::kComparisonNumbers);
    case Comparison::YesNo:
        return text(JudgeTexts::kComparisonYesNo);
    }
    return {};
}

std::optional<Comparison> FromWord(const QString& word) {
    // Case and repeated blanks in the given word do not matter, but Word must return lower-case
    // text with single blanks, or its kind is never found.
    const QString w = word.toLower().simplified();
    // A new kind has to be added to this list as well as to Word, or its word will not be read
    // back.
    for (Comparison kind : {Comparison::Words, Comparison::Exact, Comparison::Lines,
                            Comparison::Numbers, Comparison::YesNo})
        if (w == Word(kind))
            return kind;
    return std::nullopt;
}

std::optional<double> ParseTolerance(const QString& value) {
    bool ok = false;
    const double t =
        QString(value).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(t) || t < 0 || t > 1)
        return std::nullopt;
    return t;
}

} // namespace AnswerComparison
