#pragma once

#include <QByteArray>
#include <QString>

// Where a program's answer first differs from the right one. Offsets are bytes of the texts
// after NormaliseLineEnds, which is how the tests window shows them.
struct AnswerDifference {
    bool same = true;
    // Not the same, yet word for word the same: only blanks and line ends differ (told under
    // an exact comparison, where that is a presentation error, not a wrong answer).
    bool layoutOnly = false;
    QString text; // "строка 2: ожидалось «42», получено «41»"
    qsizetype expectedStart = -1, expectedLength = 0;
    qsizetype receivedStart = -1, receivedLength = 0;
};

namespace AnswerCheck {

// The bytes without a leading UTF-8 byte-order mark, which some editors write at the start of
// a file: it is no part of the data, yet a program reading it would see a character.
QByteArray WithoutByteOrderMark(const QByteArray& bytes);

// CR LF and a lone CR become LF, so files from any system read alike.
QByteArray NormaliseLineEnds(const QByteArray& text);

// Compares as judges usually do: both answers as sequences of words separated by any white
// space, so blanks, tabs, empty lines and the final line end do not matter. exact compares
// every byte instead, after the line ends are normalised. When the differing pieces are the
// same but for characters that cannot be seen (a no-break space, a zero-width space, a
// byte-order mark), the text names them.
AnswerDifference Compare(const QByteArray& expected, const QByteArray& received, bool exact);

} // namespace AnswerCheck
