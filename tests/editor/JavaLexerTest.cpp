/*
 * Runs JavaLexer inside a real QsciScintilla and reads back the style Scintilla stored for single
 * bytes. The fixture attaches the lexer, a test sets raw bytes, asks for a range to be coloured,
 * and then looks up styles by line and byte column. Colouring must be requested before a style is
 * read, and how far it is requested is itself part of the restyling test.
 */
#include "editor/JavaLexer.h"
#include "editor/JavaTokenizer.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

// Global, like JavaStyle, so that GoogleTest finds it for failure messages.
static void PrintTo(JavaStyle style, std::ostream* os) {
    *os << "style " << static_cast<int>(style);
}

namespace {

using Sci = QsciScintillaBase;

// Holds one lexer and one editor, made afresh for each test.
class JavaLexerTest : public ::testing::Test {
protected:
    void SetUp() override { editor.setLexer(&lexer); }

    void setBytes(const char* text) {
        // Passes the bytes straight to Scintilla, so invalid UTF-8 is not altered on the way. The
        // text is zero-terminated and cannot contain a zero byte.
        editor.SendScintilla(Sci::SCI_SETTEXT, std::uintptr_t{0}, text);
    }

    // Styles the document up to the end of one line, as Scintilla does when that much is shown.
    void colouriseTo(int line) {
        // This position lies before the line end characters, so the next line is not part of the
        // request.
        const long end = editor.SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
        editor.SendScintilla(Sci::SCI_COLOURISE, 0ul, end);
    }

    // The column counts bytes, not characters, because Scintilla positions are byte offsets.
    JavaStyle styleAt(int line, int column) const {
        const long position = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, line) + column;
        return static_cast<JavaStyle>(editor.SendScintilla(Sci::SCI_GETSTYLEAT, position));
    }

    // Members are destroyed in reverse order of declaration, so this must stay above the editor.
    JavaLexer lexer; // outlives the editor, which detaches it on destruction
    QsciScintilla editor;
};

TEST_F(JavaLexerTest, StylesNames) {
    EXPECT_STREQ(lexer.language(), "Java");
    const QFont font("Monospace", 17);
    // Style -1 sets the font for all styles at once, which the loop then confirms one by one.
    lexer.setFont(font, -1);
    for (int style = 0; style < 7; ++style) {
        EXPECT_FALSE(lexer.description(style).isEmpty()) << style;
        EXPECT_EQ(lexer.font(style), font) << style;
        EXPECT_EQ(lexer.color(style),
                  QColor(QLatin1String(JavaStyleColour(static_cast<JavaStyle>(style)))));
    }
    EXPECT_EQ(lexer.description(0), "Default");
    EXPECT_EQ(lexer.description(6), "Invalid");
    // An empty description is how a QScintilla lexer says that a style number is not in use.
    EXPECT_TRUE(lexer.description(7).isEmpty());
    EXPECT_EQ(lexer.paper(2), QColor(Qt::white));
    EXPECT_EQ(lexer.paper(6), QApplication::palette().color(QPalette::ToolTipBase));
}

TEST_F(JavaLexerTest, CommentOpenedAboveRestylesLaterLines) {
    setBytes("int a = 1;\n"
             "int b = 2; /* one\n"
             "two\n"
             "three */ int c = 3;\n"
             "int d = 4;\n");
    // An end of -1 means the end of the document.
    editor.SendScintilla(Sci::SCI_COLOURISE, 0ul, -1l);
    EXPECT_EQ(styleAt(0, 0), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(1, 0), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(1, 8), JavaStyle::Number);
    EXPECT_EQ(styleAt(1, 11), JavaStyle::Comment);
    EXPECT_EQ(styleAt(2, 0), JavaStyle::Comment);
    EXPECT_EQ(styleAt(3, 0), JavaStyle::Comment);
    EXPECT_EQ(styleAt(3, 9), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(4, 0), JavaStyle::Keyword);

    // Only the edited line is asked for: the lexer itself must carry the new state onwards.
    editor.SendScintilla(Sci::SCI_INSERTTEXT, std::uintptr_t{0}, "/*");
    colouriseTo(0);
    EXPECT_EQ(styleAt(0, 2), JavaStyle::Comment);
    EXPECT_EQ(styleAt(1, 0), JavaStyle::Comment);
    EXPECT_EQ(styleAt(1, 8), JavaStyle::Comment);

    editor.SendScintilla(Sci::SCI_DELETERANGE, 0ul, 2l);
    colouriseTo(0);
    EXPECT_EQ(styleAt(0, 0), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(1, 0), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(1, 8), JavaStyle::Number);
    EXPECT_EQ(styleAt(1, 11), JavaStyle::Comment);

    editor.SendScintilla(Sci::SCI_COLOURISE, 0ul, -1l);
    EXPECT_EQ(styleAt(3, 9), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(4, 0), JavaStyle::Keyword);
}

TEST_F(JavaLexerTest, InvalidUtf8KeepsPositions) {
    setBytes("s = \"\xCF\xF0\"; int x = 5;\n"
             "\"\xF0\n"
             "long y;");
    editor.SendScintilla(Sci::SCI_COLOURISE, 0ul, -1l);
    EXPECT_EQ(styleAt(0, 4), JavaStyle::String);
    EXPECT_EQ(styleAt(0, 7), JavaStyle::String);
    EXPECT_EQ(styleAt(0, 8), JavaStyle::Default);
    EXPECT_EQ(styleAt(0, 10), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(0, 12), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(0, 13), JavaStyle::Default);
    EXPECT_EQ(styleAt(0, 18), JavaStyle::Number);
    EXPECT_EQ(styleAt(1, 1), JavaStyle::Invalid);
    EXPECT_EQ(styleAt(2, 0), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(2, 3), JavaStyle::Keyword);
    EXPECT_EQ(styleAt(2, 4), JavaStyle::Default);
}

} // namespace
