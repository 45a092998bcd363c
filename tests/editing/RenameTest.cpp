/*
 * Drives the rename command in a real window, from the caret to the message pane. A test hands
 * renameAt a text, a place and a new name; it fills the editor, sets the caret, scripts the answer
 * to the name dialog, triggers the command and waits for its finished signal. The outcome is then
 * read from the editor's bytes, from the message pane, which stays empty on success, and from the
 * questions asked. One window often serves a whole table, so what builds up in it has to be reset
 * between renames.
 */
#include "WindowFixture.h"
#include "editing/RenameCommand.h"
#include "editor/JavaEditor.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Rename through the real checker on the Java of the PATH (Debian's 17 on the test machines).
namespace {

// The same names stand for different things here: x is a local of main and of twice, total is a
// field and a local, add is two methods. Tests find their places by searching for fragments, so an
// edit that makes a fragment occur earlier moves the caret to another symbol.
const QByteArray kProgram = R"(public class Main {
    static int total = 0;
    static int count = 0;

    static class Point {
        int px;
        Point(int px) { this.px = px; }
        Point() { this(0); }
    }

    static int add(int a, int b) { total += a; return a + b; }
    static double add(double a) { return a; }

    public static void main(String[] args) {
        int x = 5; // x here
        String s = "x";
        Point p = new Point(x);
        int total = add(p.px, 2);
        Main.total = total + Main.total + count;
        System.out.println(x + s + add(1, 2) + total);
    }

    static int twice(int value) {
        int x = value * 2;
        return x;
    }
}
)";

// Scopes that are not one block: a local of a case reaches the later cases, and a pattern's
// variable reaches as far as the flow lets it.
const QByteArray kFlow = R"(public class Main {
    public static void main(String[] args) {
        switch (args.length) {
        case 0:
            int y = 1;
            break;
        default:
            int z = 2;
            y = z;
        }
        Object o = "s";
        if (!(o instanceof String str))
            return;
        int w = 3;
        System.out.println(str.length() + w);
    }
}
)";

struct RenameWindow : WindowFixture {
    explicit RenameWindow(const QString& file = "Main.java", bool withChecker = true) {
        // Comes before start(), so the jar is in place when the window comes up; withChecker =
        // false leaves the command with no checker to ask.
        if (withChecker)
            QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), ide.file("ombrel-checker.jar"));
        start({program.write(file, kProgram)});
        window->show();
        rename = window->findChild<RenameCommand*>();
    }
    // Renames what stands at the first place of `at` (its offset within it) to newName; true
    // once the answer has been dealt with.
    bool renameAt(const QByteArray& text, const QByteArray& at, int offset, const QString& name,
                  const std::function<void()>& meanwhile = {}) {
        editor().setBytes(text);
        // Counted in bytes, as Scintilla's positions are, so offset is in bytes too: "int x = 5"
        // with 4 puts the caret just before x.
        const qsizetype place = text.indexOf(at);
        EXPECT_GE(place, 0) << at.toStdString();
        editor().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(place + offset));
        dialogs.textToType = name;
        window->messagePane()->clear();
        // Listens before the trigger, since an answer may be signalled while the trigger is still
        // running; the return line therefore looks at the count before it waits.
        QSignalSpy finished(rename, &RenameCommand::finished);
        trigger("cmd.rename");
        if (meanwhile)
            meanwhile(); // before the answer, which only the event loop delivers
        return finished.count() > 0 || QTest::qWaitFor([&] { return finished.count() > 0; }, 60000);
    }
    JavaEditor& editor() const { return *window->editor(); }
    QString said() const { return window->messagePane()->toPlainText(); }

    TempIdeFolder program;
    RenameCommand* rename = nullptr;
};

// Builds the expected text. An edit changes just the first occurrence, in the text as the earlier
// edits left it, so its pattern must carry enough neighbouring code to hit the intended place.
QByteArray replaced(QByteArray text,
                    const std::vector<std::pair<const char*, const char*>>& edits) {
    for (const auto& [from, to] : edits) {
        const qsizetype at = text.indexOf(from);
        EXPECT_GE(at, 0) << from;
        text.replace(at, qstrlen(from), to);
    }
    return text;
}

TEST(RenameTest, RenamesOneSymbolEverywhereItIsUsed) {
    RenameWindow w;
    ASSERT_NE(w.rename, nullptr);
    // The caret may stand on a use as well as on the declaration: "value * 2" with 2 is inside
    // value in the body of twice, and the parameter itself must change too.
    const struct {
        const char* what;
        const char* at;
        int offset;
        const char* newName;
        std::vector<std::pair<const char*, const char*>> edits;
    } table[] = {
        // main's x: not twice's x, nor the string "x", nor the comment.
        {"local",
         "int x = 5",
         4,
         "y",
         {{"int x = 5", "int y = 5"},
          {"new Point(x)", "new Point(y)"},
          {"println(x + s", "println(y + s"}}},
        {"parameter", "value * 2", 2, "n", {{"int value)", "int n)"}, {"value * 2", "n * 2"}}},
        // The field, not the local that shadows it in main.
        {"field",
         "static int total",
         12,
         "sum",
         {{"static int total", "static int sum"},
          {"{ total += a", "{ sum += a"},
          {"Main.total = total + Main.total", "Main.sum = total + Main.sum"}}},
        {"shadowing local",
         "int total = add",
         5,
         "t",
         {{"int total = add", "int t = add"},
          {"= total + Main", "= t + Main"},
          {"add(1, 2) + total", "add(1, 2) + t"}}},
        // One of two methods called add: the other keeps its name.
        {"method",
         "add(1, 2)",
         1,
         "plus",
         {{"static int add(", "static int plus("},
          {"int total = add(", "int total = plus("},
          {"+ add(1, 2)", "+ plus(1, 2)"}}},
        {"class",
         "class Point",
         8,
         "Dot",
         {{"class Point", "class Dot"},
          {"Point(int px)", "Dot(int px)"},
          {"Point() {", "Dot() {"},
          {"Point p = new Point(x)", "Dot p = new Dot(x)"}}},
    };
    for (const auto& row : table) {
        ASSERT_TRUE(w.renameAt(kProgram, row.at, row.offset, row.newName)) << row.what;
        EXPECT_EQ(w.editor().bytes(), replaced(kProgram, row.edits)) << row.what;
        EXPECT_EQ(w.said(), QString()) << row.what;
        w.editor().undo(); // one step
        EXPECT_EQ(w.editor().bytes(), kProgram) << row.what;
    }
    // The front question belongs to the first row, which renames x; with another row at the top,
    // the names expected here would change as well.
    ASSERT_FALSE(w.dialogs.textQuestions.empty());
    EXPECT_EQ(w.dialogs.textQuestions.front().text, "Новое имя для «x»:");
    EXPECT_EQ(w.dialogs.textQuestions.front().yes, "x") << "the old name is offered";
}

TEST(RenameTest, RefusesWithAReasonAndChangesNothing) {
    RenameWindow w;
    // twice now returns an undeclared y, while the rename asked for is of x in main: an error in
    // another method is enough for a refusal.
    QByteArray broken = kProgram;
    broken.replace("return x;", "return y;");
    // A clash is a matter of reach. main uses the field count by its bare name, so a local count
    // would capture it; y and z share the switch block; str is still in scope after the if,
    // because that branch returns. twice(int) would differ from both add methods in its
    // parameters, and is refused all the same.
    const struct {
        const char* what;
        QByteArray text;
        const char* at;
        int offset;
        const char* newName;
        bool asked; // what no new name can mend is said before a name is asked for
        const char* reason;
    } table[] = {
        {"keyword", kProgram, "int x = 5", 4, "class", true,
         "Переименовать нельзя: «class» — ключевое слово Java, так ничего назвать нельзя."},
        {"invalid", kProgram, "int x = 5", 4, "1x", true,
         "Переименовать нельзя: «1x» не годится для имени. Имя начинается с буквы и состоит из "
         "букв, цифр и знака _."},
        {"a field used there", kProgram, "int x = 5", 4, "count", true,
         "Переименовать нельзя: имя «count» здесь уже что-то значит. Выберите другое имя."},
        {"a local of the scope", kProgram, "int x = 5", 4, "s", true,
         "Переименовать нельзя: имя «s» здесь уже что-то значит. Выберите другое имя."},
        {"a method beside", kProgram, "twice(int", 1, "add", true,
         "Переименовать нельзя: имя «add» здесь уже что-то значит. Выберите другое имя."},
        {"a local of a later case", kFlow, "int y", 4, "z", true,
         "Переименовать нельзя: имя «z» здесь уже что-то значит. Выберите другое имя."},
        {"a pattern's variable", kFlow, "int w", 4, "str", true,
         "Переименовать нельзя: имя «str» здесь уже что-то значит. Выберите другое имя."},
        {"the JDK's", kProgram, "println", 3, "show", false,
         "Переименовать нельзя: «println» — имя из библиотеки Java, а не из вашей программы."},
        {"a class of the JDK", kProgram, "String s", 2, "Text", false,
         "Переименовать нельзя: «String» — имя из библиотеки Java, а не из вашей программы."},
        {"not attributed", broken, "int x = 5", 4, "y", false,
         "Переименовать «x» пока нельзя: в программе есть ошибки (они в списке ошибок). "
         "Исправьте их и попробуйте снова."},
        {"the file's class", kProgram, "class Main", 7, "Program", false,
         "Переименовать нельзя: класс «Main» даёт имя файлу Main.java, и имя файла должно "
         "меняться вместе с ним. Сохраните программу под новым именем («Сохранить как»), а "
         "потом переименуйте класс так же."},
    };
    for (const auto& row : table) {
        // Questions pile up in the shared window; cleared here, the size checked below counts this
        // row's alone.
        w.dialogs.textQuestions.clear();
        ASSERT_TRUE(w.renameAt(row.text, row.at, row.offset, row.newName)) << row.what;
        EXPECT_EQ(w.editor().bytes(), row.text) << row.what;
        EXPECT_EQ(w.said(), QString::fromUtf8(row.reason) + "") << row.what;
        EXPECT_EQ(w.dialogs.textQuestions.size(), row.asked ? 1u : 0u) << row.what;
        // Equal bytes would not reveal an edit made and then reversed by a second one, but the
        // steps left to undo would.
        EXPECT_FALSE(w.editor().isUndoAvailable()) << row.what;
    }
}

TEST(RenameTest, TheClassIsRenamedAfterItsFileWasSavedUnderTheNewName) {
    // "public class Main" in Program.java: the one error is what the rename mends.
    RenameWindow w("Program.java");
    // A broken program is refused in the table above. This one does not compile either, since Java
    // wants a public class Main in Main.java, yet the rename goes through: the new name is the
    // file's.
    ASSERT_TRUE(w.renameAt(kProgram, "class Main", 7, "Program"));
    EXPECT_EQ(w.said(), QString());
    EXPECT_TRUE(w.editor().bytes().startsWith("public class Program {\n"));
    EXPECT_TRUE(w.editor().bytes().contains("Program.total = total + Program.total"));
}

TEST(RenameTest, CyrillicNamesAfterTextOfManyBytes) {
    // Places travel as byte offsets: a letter of two bytes and one of four (two chars to
    // javac) before the name must not shift them.
    const QByteArray text = "public class Main {\n"
                            "    public static void main(String[] args) {\n"
                            "        String s = \"счёт \xF0\x9F\x98\x80\";\n"
                            "        int счёт = 1; // счёт\n"
                            "        счёт++;\n"
                            "        System.out.println(s + счёт);\n"
                            "    }\n"
                            "}\n";
    RenameWindow w;
    // Two bytes in is just after the first letter, so the caret does not split one. The new name
    // takes 10 bytes against 8, so a change also moves the places behind it.
    ASSERT_TRUE(w.renameAt(text, "счёт = 1", 2, "сумма"));
    QByteArray expected = text;
    expected.replace("int счёт", "int сумма")
        .replace("счёт++", "сумма++")
        .replace("s + счёт", "s + сумма");
    EXPECT_EQ(w.editor().bytes(), expected);
}

TEST(RenameTest, AnAnswerToAnOlderTextOrNoCheckerChangesNothing) {
    {
        RenameWindow w;
        // The inserted line is 10 bytes long, so places found in the old text are now 10 short.
        // The answer is dropped as a whole, yet finished is still signalled, or renameAt would
        // return false.
        ASSERT_TRUE(w.renameAt(kProgram, "int x = 5", 4, "y",
                               [&] { w.editor().insertAt("// edited\n", 0, 0); }));
        EXPECT_EQ(w.editor().bytes(), "// edited\n" + kProgram);
        EXPECT_EQ(w.said(), "Переименование отменено: текст изменился, пока искались места "
                            "имени. Попробуйте снова.");
    }
    RenameWindow w("Main.java", false);
    ASSERT_TRUE(w.rename);
    // Done without renameAt: the message is read right after the trigger, so this refusal has to
    // be there without waiting for finished.
    w.editor().setBytes(kProgram);
    w.editor().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(kProgram.indexOf("x = 5")));
    w.dialogs.textToType = "y";
    w.trigger("cmd.rename");
    EXPECT_EQ(w.editor().bytes(), kProgram);
    EXPECT_TRUE(
        w.said().startsWith("Переименовать не получилось: проверка ошибок сейчас не работает. "))
        << w.said().toStdString();
}

TEST(RenameTest, NothingUnderTheCaretAsksNothing) {
    RenameWindow w;
    w.editor().setBytes(kProgram);
    // The + 1 puts the caret between the space and the =. Without it the caret would touch the end
    // of x.
    w.editor().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(kProgram.indexOf(" = 5") + 1));
    w.trigger("cmd.rename");
    EXPECT_TRUE(w.dialogs.textQuestions.empty());
    EXPECT_EQ(w.said(), "Переименовать: поставьте курсор на имя переменной, метода или класса.");
}

} // namespace
