/*
 * Checks how a program's output is compared with the expected answer: word by word by default, or
 * with blanks and line structure counted when the exact flag is set. One table drives one loop:
 * each row goes through Compare, and the returned flag, message and offsets are checked, the
 * offsets by cutting the named pieces out of the normalised texts. A second test pins down
 * NormaliseLineEnds, on which that offset check relies.
 */
#include "judge/AnswerCheck.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    // Both are raw UTF-8 bytes as a file or a program would hold them, with line ends and marks
    // still in place.
    QByteArray expected, received;
    // With false, "1 2\n3\n" equals "  1\t2  \n\n3", since blanks and empty lines just part the
    // words. With true they count, and so does the final line end, but CR LF still equals LF.
    bool exact;
    // The empty string also sets the expected flag, so a row cannot ask for a difference without a
    // message.
    const char* difference; // '' when the answers are the same
    // The highlighted pieces: expected and received, '' for none.
    QByteArray expectedPiece, receivedPiece;
};

TEST(AnswerCheckTest, ComparesWordsOrBytesAndNamesTheFirstDifference) {
    // The literals with a byte-order mark are split after \xBF because a hex escape takes in all
    // the hex digits that follow, and would swallow the 5. The row with 50-byte words shows that
    // the message shortens them while the offsets still cover them whole.
    const std::vector<Case> cases = {
        {"equal", "1 2\n3\n", "1 2\n3\n", false, "", "", ""},
        {"blanks, tabs and empty lines", "1 2\n3\n", "  1\t2  \n\n3", false, "", "", ""},
        {"missing final line end", "42\n", "42", false, "", "", ""},
        {"CR LF against LF", "1\r\n2\r\n", "1\n2\n", false, "", "", ""},
        {"both empty", "", "\n \n", false, "", "", ""},
        {"wrong word", "1\n42\n", "1\n41\n", false, "строка 2: ожидалось «42», получено «41»", "42",
         "41"},
        {"wrong word after CR LF lines", "a\r\nb c\r\n", "a\nb d\n", false,
         "строка 2: ожидалось «c», получено «d»", "c", "d"},
        {"case matters", "Yes", "YES", false, "строка 1: ожидалось «Yes», получено «YES»", "Yes",
         "YES"},
        {"answer too short", "1 2\n3\n", "1 2\n", false,
         "строка 2: ожидалось «3», а ответ программы кончился", "3", ""},
        {"answer too long", "1\n", "1\n\n5\n", false,
         "строка 3: ответ должен был кончиться, а программа вывела ещё «5»", "", "5"},
        {"Cyrillic words", "Привет мир", "Привет мир!", false,
         "строка 1: ожидалось «мир», получено «мир!»", "мир", "мир!"},
        {"long words are cut", QByteArray(50, 'a'), QByteArray(50, 'b'), false,
         "строка 1: ожидалось «aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa…», получено "
         "«bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb…»",
         QByteArray(50, 'a'), QByteArray(50, 'b')},
        {"exact: equal after line ends", "1 2\r\n3\r\n", "1 2\n3\n", true, "", "", ""},
        {"exact: blanks matter", "1 2\n", "1  2\n", true,
         "строка 1: ожидалось «1 2», получено «1  2»", "1 2", "1  2"},
        {"exact: missing final line end", "1\n2\n", "1\n2", true,
         "строка 2: в конце ответа не хватает перевода строки", "", ""},
        {"exact: extra final line end", "1\n2", "1\n2\n", true,
         "строка 2: в конце ответа лишний перевод строки", "", ""},
        {"exact: extra empty line", "1\n", "1\n\n", true,
         "строка 2: ответ должен был кончиться, а программа вывела ещё «»", "", ""},
        {"exact: missing line", "1\n2\n", "1\n", true,
         "строка 2: ожидалось «2», а ответ программы кончился", "2", ""},
        {"byte-order mark before the answer",
         "\xEF\xBB\xBF"
         "5\n",
         "5\n", false, "", "", ""},
        {"exact: byte-order mark before the answer",
         "\xEF\xBB\xBF"
         "5\n",
         "5\n", true, "", "", ""},
        {"byte-order mark before a wrong answer",
         "\xEF\xBB\xBF"
         "5\n",
         "6\n", false, "строка 1: ожидалось «5», получено «6»", "5", "6"},
        {"no-break space looks like nothing", "5", "5\u00a0", false,
         "строка 1: ожидалось «5», получено «5\u00a0» — на вид ответы одинаковые, но в них есть "
         "невидимые символы: неразрывный пробел",
         "5", "5\u00a0"},
        {"exact: zero-width space and a mark in the middle", "a b\n", "a\u200b b\ufeff\n", true,
         "строка 1: ожидалось «a b», получено «a\u200b b\ufeff» — на вид ответы одинаковые, но в "
         "них есть невидимые символы: пробел нулевой ширины, метка порядка байтов (BOM)",
         "a b", "a\u200b b\ufeff"},
        {"no-break space joins two words", "Привет,\u00a0Ёж\n", "Привет, Ёж\n", false,
         "строка 1: ожидалось «Привет,\u00a0Ёж», получено «Привет,» — на вид ответы одинаковые, "
         "но в них есть невидимые символы: неразрывный пробел",
         "Привет,\u00a0Ёж", "Привет,"},
        {"an invisible character beside a visible difference", "5", "6\u00a0", false,
         "строка 1: ожидалось «5», получено «6\u00a0»", "5", "6\u00a0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AnswerDifference d = AnswerCheck::Compare(c.expected, c.received, c.exact);
        EXPECT_EQ(d.same, !*c.difference);
        EXPECT_EQ(d.text, QString::fromUtf8(c.difference));
        // Offsets count in the text as the window shows it: without the byte-order mark.
        const QByteArray e =
            AnswerCheck::NormaliseLineEnds(AnswerCheck::WithoutByteOrderMark(c.expected));
        // No row's received answer starts with a byte-order mark, so line ends are all that is
        // unified here.
        const QByteArray r = AnswerCheck::NormaliseLineEnds(c.received);
        // A negative start means there is nothing to highlight. Offsets and lengths count bytes,
        // not letters: in "Привет мир" the word «мир» starts at 13 (twelve bytes and a blank) and
        // is 6 long.
        EXPECT_EQ(d.expectedStart < 0 ? QByteArray() : e.mid(d.expectedStart, d.expectedLength),
                  c.expectedPiece);
        EXPECT_EQ(d.receivedStart < 0 ? QByteArray() : r.mid(d.receivedStart, d.receivedLength),
                  c.receivedPiece);
    }
}

// CR LF must become one line end, not two, while a lone CR counts as one: the input holds CR LF,
// CR, LF and CR LF, so four LFs come out.
TEST(AnswerCheckTest, NormalisesEveryKindOfLineEnd) {
    EXPECT_EQ(AnswerCheck::NormaliseLineEnds("a\r\nb\rc\n\r\n"), "a\nb\nc\n\n");
    // A CR as the last byte has no next byte to pair with and is still a line end.
    EXPECT_EQ(AnswerCheck::NormaliseLineEnds("\r"), "\n");
}

} // namespace
