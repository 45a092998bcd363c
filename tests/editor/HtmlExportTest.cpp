/*
 * Compares the pages made by ExportJavaHtml with expected HTML, character by character. Export
 * makes a page from Java source bytes, and Shown cuts out what stands inside the <pre>, so most
 * cases need not repeat the frame around it. The frame as a whole is checked once, with an empty
 * text. The last test feeds bytes that are not UTF-8 and decodes the page strictly.
 */
#include "editor/HtmlExport.h"

#include <QString>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// The expected texts are put together from these opening tags and kEnd. They are compared
// literally, so even a blank or another order inside the style would count as a difference.
const QString kKeyword = QStringLiteral("<span style=\"color: #0000ff\">");
const QString kComment = QStringLiteral("<span style=\"color: #008000\">");
const QString kString = QStringLiteral("<span style=\"color: #000080\">");
const QString kNumber = QStringLiteral("<span style=\"color: #ff0000\">");
const QString kAnnotation = QStringLiteral("<span style=\"color: #800000\">");
// Expected around a string that has no closing quote; the only style here with a background.
const QString kInvalid =
    QStringLiteral("<span style=\"color: #000000; background-color: #ffffdc\">");
const QString kEnd = QStringLiteral("</span>");

// An array and not a pointer, because Shown takes its length with sizeof. The newline at the end
// belongs to the frame, not to the exported text.
const char kPreStart[] = "<pre style=\"font-family: 'Courier New', monospace; font-size: 13px; "
                         "color: #000000\">\n";

// fromUtf8 quietly replaces broken bytes, so a test that must notice them has to decode the page
// itself.
QString Export(const QByteArray& text, const QString& title = QStringLiteral("Main.java")) {
    return QString::fromUtf8(ExportJavaHtml(text, title));
}

// What the page shows: the content of the <pre>, without the newline a browser drops.
QString Shown(const QString& html) {
    const int start = html.indexOf(QLatin1String(kPreStart));
    const int end = html.indexOf(QLatin1String("</pre>"));
    // The text returned here equals no expected content, so a page without a <pre> fails with a
    // readable message.
    if (start < 0 || end < start)
        return QStringLiteral("<no pre>");
    // sizeof also counts the closing zero byte of the array, hence the 1 taken off.
    const int contentStart = start + static_cast<int>(sizeof kPreStart) - 1;
    return html.mid(contentStart, end - contentStart);
}

TEST(HtmlExport, EmptyTextGivesCompleteDocument) {
    EXPECT_EQ(Export(""),
              QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                             "<title>Main.java</title>\n</head>\n<body>\n"
                             "<font size=\"3\">") +
                  QLatin1String(kPreStart) + QStringLiteral("</pre></font>\n</body>\n</html>\n"));
}

TEST(HtmlExport, TitleIsEscaped) {
    // Each character may be escaped only once: the '&' of an entity such as &quot; must not become
    // &amp; in turn.
    const QString html = Export("int x;", QStringLiteral("Задача \"A&B\" <1>.java"));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<title>Задача &quot;A&amp;B&quot; &lt;1&gt;.java</title>")))
        << html.toStdString();
}

// The name becomes the last part of the test's name, so it must be unique and made of ASCII
// letters, digits or underscores.
struct ShownCase {
    const char* name;
    QByteArray text;
    QString shown;
};

// GoogleTest finds this by the argument's type and prints the case by its name instead of dumping
// its members.
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlExportShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(HtmlExportShownTest, ShowsTextColoured) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(Shown(Export(c.text)), c.shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    HtmlExportTexts, HtmlExportShownTest,
    ::testing::Values(
        ShownCase{"Escaping", "if (a < b && c > \"x\")",
                  kKeyword + "if" + kEnd + " (a &lt; b &amp;&amp; c &gt; " + kString +
                      "&quot;x&quot;" + kEnd + ")"},
        ShownCase{"Styles", "@Override int n = 42; // note",
                  kAnnotation + "@Override" + kEnd + " " + kKeyword + "int" + kEnd + " n = " +
                      kNumber + "42" + kEnd + "; " + kComment + "// note" + kEnd},
        ShownCase{"UnclosedString", "s = \"open",
                  "s = " + kInvalid + "&quot;open" + kEnd},
        ShownCase{"CyrillicName", "int счёт = 1;",
                  kKeyword + "int" + kEnd + " счёт = " + kNumber + "1" + kEnd + ";"},
        ShownCase{"BlockCommentOverLf", "/* one\ntwo\nthree */ x",
                  kComment + "/* one" + kEnd + "\n" + kComment + "two" + kEnd + "\n" + kComment +
                      "three */" + kEnd + " x"},
        ShownCase{"BlockCommentOverCrLf", "/* one\r\ntwo\r\nthree */ x",
                  kComment + "/* one" + kEnd + "\n" + kComment + "two" + kEnd + "\n" + kComment +
                      "three */" + kEnd + " x"},
        ShownCase{"BlockCommentOverCr", "/* one\rtwo\rthree */ x",
                  kComment + "/* one" + kEnd + "\n" + kComment + "two" + kEnd + "\n" + kComment +
                      "three */" + kEnd + " x"},
        ShownCase{"TextBlock", "s = \"\"\"\n  <a>\n  \"\"\";",
                  "s = " + kString + "&quot;&quot;&quot;" + kEnd + "\n" + kString + "  &lt;a&gt;" +
                      kEnd + "\n" + kString + "  &quot;&quot;&quot;" + kEnd + ";"},
        ShownCase{"EveryLineAndEmptyOnes", "\nfirst\r\n\r\nsecond\rthird\n",
                  "\nfirst\n\nsecond\nthird\n"}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return info.param.name; });
// clang-format on

TEST(HtmlExport, InvalidBytesGiveValidUtf8) {
    // A word in Windows-1251 and a UTF-8 sequence cut short.
    const QByteArray html = ExportJavaHtml("\xCF\xF0\xE8 int x; // \xE2\x82\n\xFF", "Main.java");
    // Unlike fromUtf8, the decoder remembers whether it met invalid bytes. Replacement characters
    // that the export wrote as proper UTF-8 are no error to it.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(html);
    ASSERT_FALSE(decoder.hasError());
    const QString shown = Shown(text);
    // Tokenizing still sees the raw bytes: the keyword and the comment after them are coloured.
    const QString replaced(3, QChar::ReplacementCharacter);
    // CF, F0 and E8 each begin a longer UTF-8 sequence, but none is followed by a continuation
    // byte, so each becomes one replacement character.
    EXPECT_TRUE(shown.startsWith(replaced + " " + kKeyword + "int" + kEnd + " x; " + kComment +
                                 "// " + QChar::ReplacementCharacter))
        << shown.toStdString();
    // The comment's span closes before the line break, and the lone FF on the last line stands
    // outside any span.
    EXPECT_TRUE(shown.endsWith(kEnd + "\n" + QChar::ReplacementCharacter)) << shown.toStdString();
}

} // namespace
