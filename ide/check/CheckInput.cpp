#include "check/CheckInput.h"

#include "app/ClassNames.h"
#include "app/Environment.h"
#include "app/JvmLaunch.h"
#include "check/DiagnosticTexts.h"

#include <QFileInfo>
#include <QRegularExpression>

QString CheckSourceRoot(const QString& absoluteFile, const QString& packageName) {
    QString folder = absoluteFile.left(qMax(0, absoluteFile.lastIndexOf('/')));
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    if (packageName.isEmpty())
        return folder;
    const QString tail = '/' + QString(packageName).replace('.', '/');
    if (folder.endsWith(tail) && folder.size() > tail.size())
        return folder.left(folder.size() - tail.size());
    return folder;
}

QString CheckFileName(const QString& activeFile, const QByteArray& text) {
    if (!activeFile.isEmpty())
        return activeFile;
    static const QRegularExpression publicType(QStringLiteral(
        "(?:^|[\\s;}])public\\s+(?:(?:final|abstract|static|sealed|strictfp)\\s+)*"
        "(?:class|interface|enum|record|@interface)\\s+([\\p{L}_$][\\p{L}\\p{N}_$]*)"));
    const QRegularExpressionMatch match = publicType.match(QString::fromUtf8(text));
    return (match.hasMatch() ? match.captured(1) : QStringLiteral("Main")) + ".java";
}

CheckRequest CheckRequestFor(const QString& activeFile, const QByteArray& text) {
    // From the package's line alone: decoding and splitting a long text only for it cost the
    // editor several times the text's size in memory that the allocator kept afterwards.
    const QString packageName = ExtractPackageName(PackageLine(text));
    CheckRequest request;
    const QString name = CheckFileName(activeFile, text);
    if (activeFile.isEmpty()) {
        // Never saved: nothing beside it to resolve against.
        request.file = QStringLiteral("/") + name;
    } else {
        request.file = QFileInfo(name).absoluteFilePath();
        request.sourcePath = CheckSourceRoot(request.file, packageName);
        request.classPath = request.sourcePath;
    }
    request.text = text;
    return request;
}

CheckRequest CheckerSelfCheck() {
    // What javac does for a pupil's first program: a class, a loop, input and output, a string
    // joined, and one misspelt name, whose error also runs the hints' search. As a text never
    // saved: the checker resolves nothing beside it.
    const QByteArray text = "import java.util.Scanner;\n"
                            "public class Main {\n"
                            "    static int twice(int x) { return 2 * x; }\n"
                            "    public static void main(String[] args) {\n"
                            "        Scanner in = new Scanner(System.in);\n"
                            "        int n = in.nextInt(), sum = 0;\n"
                            "        for (int i = 0; i < n; i++)\n"
                            "            sum += twice(i);\n"
                            "        System.out.println(\"sum = \" + sum);\n"
                            "        System.out.println(summ);\n"
                            "    }\n"
                            "}\n";
    // Named here rather than by CheckRequestFor: its search for the public class would load
    // the regular expression library into every editor at start, half a megabyte.
    CheckRequest request;
    request.file = QStringLiteral("/Main.java");
    request.text = text;
    return request;
}

QString CheckerJar(const Environment& env) {
    return env.IdeDir + QLatin1String(kCheckerJarName);
}

QString NoCheckerText(const QString& jarPath) {
    return QString::fromUtf8(DiagnosticTexts::kNoChecker).arg(QFileInfo(jarPath).fileName());
}

QStringList CheckerArguments(const QString& jarPath) {
    return JvmLaunch::CommonOptions() +
           QStringList{
               // Class data sharing maps the JDK's classes from the shared archive: a quicker start
               // and pages shared with other JVMs.
               QStringLiteral("-Xshare:auto"),
               // The JVM's own warnings (an archive it passes over, for one) go to standard
               // error, never into the answers on standard output.
               QStringLiteral("-Xlog:disable"),
               QStringLiteral("-Xlog:all=warning:stderr"),
               // The client compiler alone: warm within a few checks, and no C2 threads and code
               // cache growing for a program that compiles a few hundred lines at a time.
               QStringLiteral("-XX:TieredStopAtLevel=1"),
               // One GC thread, no concurrent machinery, the smallest footprint; the pauses of a
               // small heap are a few milliseconds.
               QStringLiteral("-XX:+UseSerialGC"),
               // A check of a pupil's program needs a few tens of MB; the cap keeps the checker
               // from
               // growing toward a quarter of the machine's memory, as the JVM would by default.
               QStringLiteral("-Xms16m"),
               QStringLiteral("-Xmx192m"),
               QStringLiteral("-XX:MinHeapFreeRatio=10"),
               QStringLiteral("-XX:MaxHeapFreeRatio=30"),
               // The checker's collection when idle gives back all that the ratio allows at
               // once, not a part of it at each collection.
               QStringLiteral("-XX:-ShrinkHeapInSteps"),
               QStringLiteral("-jar"),
               jarPath,
           };
}

int ByteOffsetOfColumn(const QByteArray& line, int column) {
    int reached = 0; // javac's column before byte i, from 0
    int i = 0;
    while (i < line.size() && reached < column - 1) {
        const uchar b = uchar(line[i]);
        const int length = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
        if (b == '\t')
            reached = reached / kJavacTabStop * kJavacTabStop + kJavacTabStop;
        else
            reached += length == 4 ? 2 : 1; // a character beyond the BMP is two UTF-16 units
        i = qMin(int(line.size()), i + length);
    }
    return i;
}

namespace {
bool isWordByte(char c) {
    return uchar(c) >= 0x80 || c == '_' || c == '$' || (c >= '0' && c <= '9') ||
           (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The token that begins at start.
int tokenEnd(const QByteArray& line, int start) {
    int end = start;
    if (isWordByte(line[start])) {
        while (end < line.size() && isWordByte(line[end]))
            ++end;
    } else if (line[start] == '"' || line[start] == '\'') {
        end = start + 1;
        while (end < line.size() && line[end] != line[start])
            end += line[end] == '\\' ? 2 : 1;
        end = qMin(int(line.size()), end + 1);
    } else {
        end = start + 1;
    }
    return end;
}
} // namespace

ByteRange MarkRange(const QByteArray& line, int column) {
    int length = int(line.size());
    while (length > 0 && isBlank(line[length - 1]))
        --length;
    const QByteArray text = line.left(length);
    if (text.isEmpty())
        return {};
    int start = ByteOffsetOfColumn(text, column);
    if (start < text.size() && !isBlank(text[start]))
        return {start, tokenEnd(text, start)};
    // Back to the token before: the place a missing ";" or ")" belongs after.
    while (start > 0 && (start >= text.size() || isBlank(text[start])))
        --start;
    if (isBlank(text[start])) // only blanks before the column: the first token after it
        while (start < text.size() && isBlank(text[start]))
            ++start;
    int first = start;
    if (isWordByte(text[start]))
        while (first > 0 && isWordByte(text[first - 1]))
            --first;
    return {first, start + 1};
}
