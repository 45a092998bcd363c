/*
 * Works out, on plain bytes and without an editor, where Java snippets and program lines go in a
 * text. insertionsFor describes the change as two insertions, first a tail at the end of the text
 * and then the snippet's block at the start of a line; applied carries them out in that order, on
 * which the second position depends. Inserted lines take the line break that lineBreakOf finds,
 * and keptApart handles the spots where a lone CR and a LF would meet. LF, CR and CR LF each count
 * as one line end throughout.
 */
#include "templates/Snippets.h"

#include <initializer_list>

namespace Snippets {

namespace {

Snippet make(Placement placement, std::initializer_list<const char*> lines) {
    Snippet snippet{placement, {}};
    for (const char* line : lines)
        snippet.lines << QString::fromUtf8(line);
    return snippet;
}

constexpr Placement A = Placement::BelowCaretLine;
constexpr Placement B = Placement::BelowNextLine;
constexpr Placement C = Placement::BelowFirstLine;

// False for an empty text, so callers test isEmpty first where an empty text needs no line end.
bool endsWithLineBreak(const QByteArray& text) {
    return text.endsWith('\n') || text.endsWith('\r');
}

// Where the given 0-based line starts; the end of the text when the text has fewer lines.
// One pass over the text: searching for LF and CR apart would rescan a file of lone CRs
// to its end for every line.
qsizetype lineStart(const QByteArray& text, qsizetype line) {
    const qsizetype size = text.size();
    qsizetype position = 0;
    for (qsizetype passed = 0; passed < line; ++passed) {
        qsizetype end = position;
        while (end < size && text[end] != '\n' && text[end] != '\r')
            ++end;
        // The text ran out before the wanted line. Returning the size turns a caret beyond the
        // last line into an insertion at the end.
        if (end == size)
            return size;
        // CR LF is stepped over as one line end. The bound is tested before the next byte is read,
        // as a CR may be the last byte of the text.
        position =
            (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ? end + 2 : end + 1;
    }
    return position;
}

// Inserted bytes whose first or last line end would pair up with the text's own line end
// beside them (a CR, then a LF) and so swallow a line; such a line end becomes CR LF, which
// pairs with nothing further. Only a text that already mixes line ends meets this.
QByteArray keptApart(QByteArray bytes, const QByteArray& text, qsizetype at) {
    // For "a\nb\r" the line break is LF, and a LF put at the end would turn the final CR into one
    // CR LF. With the CR in front the end reads "\r", "\r\n", which is two line ends.
    if (bytes.startsWith('\n') && at > 0 && text[at - 1] == '\r')
        bytes.prepend('\r');
    // The mirror case: in "a\rb\n\n" the line break is CR, and a block placed at position 4 would
    // end in a CR right before a LF.
    if (bytes.endsWith('\r') && at < text.size() && text[at] == '\n')
        bytes.append('\n');
    return bytes;
}

} // namespace

// The position in this list is what links a snippet to its menu caption, so an entry added,
// removed or moved here needs the same change in the command table. Imports use C to land near the
// top of the text, below a first line such as the "//Шаблон " comment of the skeletons.
const std::vector<Snippet>& insertMenu() {
    static const std::vector<Snippet> snippets = {
        make(B, {"/*", "   ", "*/"}),
        make(C, {"import java.util.Scanner;", "   "}),
        make(C, {"import java.util.ArrayList;", "   "}),
        make(A, {"public class first{  }", "   "}),
        make(A, {"  public static void main(String[] args){ }", "   "}),
        make(A, {"    Scanner s = new Scanner(System.in);", "   "}),
        make(A, {"    System.out.println(\"Шаблон программы!\");", "   "}),
        make(A,
             {
                 "int num1 = 6;",
                 "int num2 = 4;",
                 "if(num1>num2){",
                 "    System.out.println(\"Первое число больше второго\");",
                 "}",
             }),
        make(A,
             {
                 "int num1 = 6;",
                 "int num2 = 4;",
                 "if(num1>num2){",
                 "    System.out.println(\"Первое число больше второго\");",
                 "}",
                 "else{ ",
                 "    System.out.println(\"Первое число меньше второго\");",
                 "} ",
             }),
        make(A,
             {
                 "int num1 = 6;",
                 "int num2 = 8;",
                 "if(num1>num2){",
                 "    System.out.println(\"Первое число больше второго\");",
                 "}",
                 "else if(num1<num2){ ",
                 "    System.out.println(\"Первое число меньше второго\");",
                 "} ",
                 "else{  ",
                 "    System.out.println(\"Числа равны\"); ",
                 "} ",
             }),
        make(A,
             {
                 "int num = 8;",
                 "int num2 = 8;",
                 "switch(num){",
                 "",
                 "case 1: ",
                 "    System.out.println(\"число равно 1\"); ",
                 "    break;",
                 "case 8:",
                 "    System.out.println(\"число равно 8\");",
                 "    num++; ",
                 "    break; ",
                 "case 9: ",
                 "    System.out.println(\"число равно 9\");",
                 "    break; ",
                 "default: ",
                 "    System.out.println(\"число не равно 1, 8, 9\"); ",
                 "} ",
             }),
        make(A,
             {
                 "int num = 8;",
                 "for (int i = 1; i < 9; i++){ ",
                 "    System.out.printf(\"Квадрат числа %d равен %d \\n\", i, i * i); ",
                 "} ",
             }),
        make(A,
             {
                 "int j = 7;",
                 "while (j > 0){ ",
                 " ",
                 "    System.out.println(j);",
                 "    j--; ",
                 "} ",
             }),
        make(A,
             {
                 "int j = 7;",
                 "do{",
                 "    System.out.println(j);",
                 "    j--;",
                 "}while (j > 0);",
             }),
        make(B, {"int[] nums2 = new int[5];   // массив из 5 чисел", "   "}),
        make(B, {"int[] nums = new int[] { 1, 2, 3, 5 }; ", "   "}),
        make(B, {"int[][][] nums3 = new int[2][3][4]; //Объявление трехмерного массива ", "   "}),
        make(B,
             {
                 "ArrayList<String> people = new ArrayList<String>();",
                 "  // добавим в список ряд элементов",
                 "  people.add(\"Tom\");",
             }),
        make(B,
             {
                 "StringBuffer strBuffer = new StringBuffer(\"hello\");",
                 "  // Метод append() добавляет подстроку в конец StringBuffer",
                 "  strBuffer.append(\" world\");",
                 "  System.out.println(strBuffer.toString()); // hello world",
             }),
    };
    return snippets;
}

// The placement matters only to insertionsFor; textOfLines and appendedLines take just the lines.
// The empty last entry adds an empty line after the closing brace.
const Snippet& sumProgram() {
    static const Snippet snippet = make(A, {
                                               "// Сумма двух целых чисел ",
                                               "  ",
                                               "import java.util.Scanner;",
                                               "",
                                               "public class Sum {",
                                               "",
                                               "    public static void main(String[] args) {",
                                               "",
                                               "        Scanner in = new Scanner(System.in);",
                                               "",
                                               "        int a = in.nextInt(); ",
                                               "        int b = in.nextInt();",
                                               "",
                                               "        System.out.println(\"\" + (a+b));",
                                               "    }",
                                               "}",
                                               "",
                                           });
    return snippet;
}

// The first line end decides: "a\r\nb" gives CR LF, "a\rb" gives CR, and "a\nb\r\n" gives LF
// although a CR LF follows later.
QByteArray lineBreakOf(const QByteArray& text) {
    const qsizetype cr = text.indexOf('\r');
    const qsizetype lf = text.indexOf('\n');
    if (cr < 0 || (lf >= 0 && lf < cr))
        return "\n";
    return (cr + 1 < text.size() && text[cr + 1] == '\n') ? "\r\n" : "\r";
}

std::vector<TextInsertion> insertionsFor(const QByteArray& text, int caretLine,
                                         const Snippet& snippet) {
    const QByteArray lineBreak = lineBreakOf(text);
    // The tail: the last line ends (it belongs to the text's lines either way), an empty text
    // gets its one empty line, and then the empty line that every insertion appends.
    QByteArray tail;
    if (!text.isEmpty() && !endsWithLineBreak(text))
        tail += lineBreak;
    if (text.isEmpty())
        tail += lineBreak;
    tail += lineBreak;

    // 0-based line the snippet's first line is to become; counted wider than the caret's line,
    // so that a caret on the last possible line cannot wrap round to the top.
    qsizetype firstLine = 1;
    switch (snippet.placement) {
    case Placement::BelowCaretLine:
        firstLine = qsizetype(caretLine) + 1;
        break;
    case Placement::BelowNextLine:
        firstLine = qsizetype(caretLine) + 2;
        break;
    case Placement::BelowFirstLine:
        firstLine = 1;
        break;
    }
    QByteArray block;
    for (const QString& line : snippet.lines)
        block += line.toUtf8() + lineBreak;
    // The tail is adjusted before the extended text is formed, because the line search and the
    // block's position must see the very bytes that the first insertion adds.
    tail = keptApart(tail, text, text.size());
    const QByteArray extended = text + tail;
    // The extended text ends with a line end, so even a position clamped to its size is the start
    // of a line and the block cannot run on from existing text.
    const qsizetype position = lineStart(extended, firstLine);
    return {{text.size(), tail}, {position, keptApart(block, extended, position)}};
}

// Returns only the new bytes, meant for position text.size(). Appending "x" to "a" gives "\nx\n",
// to "a\n" gives "x\n", and an empty text gets no line break in front.
QByteArray appendedLines(const QByteArray& text, const QStringList& lines) {
    const QByteArray lineBreak = lineBreakOf(text);
    QByteArray bytes;
    if (!text.isEmpty() && !endsWithLineBreak(text))
        bytes += lineBreak;
    for (const QString& line : lines)
        bytes += line.toUtf8() + lineBreak;
    return keptApart(bytes, text, text.size());
}

// Uses LF, the same break lineBreakOf assumes for a text without one. An empty last entry becomes
// an empty last line: {"a", ""} gives "a\n\n", and an empty list gives no bytes.
QByteArray textOfLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

QByteArray applied(QByteArray text, const std::vector<TextInsertion>& insertions) {
    for (const TextInsertion& insertion : insertions)
        text.insert(insertion.position, insertion.bytes);
    return text;
}

} // namespace Snippets
