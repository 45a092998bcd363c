/*
 * These tests fix how a task folder turns into settings, paths and messages, and how settings turn
 * back into text. The settings tests hand bytes straight to TaskFolders::ParseSettings through
 * parse, so no file is needed for them; the folder tests build a real directory with TaskCopy or
 * TempIdeFolder and then ask TaskFolders::Read, FindStatement, IsTaskFolder or StaysInside about
 * it. Wrong input does not stop the reading: it adds a message to the caller's list and leaves the
 * default in place, so the tests check the list and the values side by side.
 */
#include "task/TaskFolder.h"
#include "TaskFixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace {

// ParseSettings gets the text separately, so this path need not exist; the wrong-value test looks
// for it at the start of each message.
const QString kIni = "/школа/задача.ini";

// The list is handed on as it is, neither created nor cleared here. A test that reuses one list
// over several calls relies on none of them having left a message in it.
TaskSettings parse(const QByteArray& text, QStringList* messages) {
    return TaskFolders::ParseSettings(text, kIni, messages);
}

TEST(TaskSettingsTest, EveryKeyIsReadAndTheRestIsPassedOver) {
    QStringList messages;
    // The text opens with a UTF-8 byte order mark and ends its lines with CRLF, and it mixes both
    // comment signs, a section header, a capitalised key, an unknown key («автор») and a blank
    // line. None of these may produce a message or spoil a neighbouring value.
    const TaskSettings s = parse("\xEF\xBB\xBF; комментарий\r\n"
                                 "# тоже комментарий\r\n"
                                 "[задача]\r\n"
                                 "  Название =  Сумма = два числа  \r\n"
                                 "решение=Sum.java\r\n"
                                 "время = 0,25\r\n"
                                 "память = 64\r\n"
                                 "сравнение = Точное\r\n"
                                 "ввод = Файл\r\n"
                                 "автор = Учитель\r\n"
                                 "\r\n",
                                 &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // Only the first «=» separates key from value. The second stays in the title, while the spaces
    // around the value are cut off.
    EXPECT_EQ(s.title, "Сумма = два числа");
    EXPECT_EQ(s.solution, "Sum.java");
    // The file gives seconds and the field holds milliseconds: 0,25 × 1000 = 250. The comma counts
    // as the decimal sign here; the next text uses a point.
    EXPECT_EQ(s.timeMs, 250);
    EXPECT_EQ(s.memoryMb, 64);
    // The file says «Точное» with a capital letter, so the words of a value are matched regardless
    // of case.
    EXPECT_TRUE(s.exact);
    EXPECT_TRUE(s.inputFile);

    // Plain LF line ends, a decimal point (3.5 s becomes 3500 ms) and two spaces inside «по
    // словам», which must still match the word with one space.
    const TaskSettings words = parse("время = 3.5\nсравнение = по  словам\n", &messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(words.timeMs, 3500);
    EXPECT_FALSE(words.exact);
    EXPECT_FALSE(parse("ввод = стандартный\n", &messages).inputFile);
    EXPECT_TRUE(messages.isEmpty());
}

TEST(TaskSettingsTest, NothingSetGivesTheDefaults) {
    QStringList messages;
    // Empty text is valid input: it yields no message, and the values below are the same ones that
    // a wrong line falls back to.
    const TaskSettings s = parse("", &messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(s.title, "");
    EXPECT_EQ(s.solution, "Main.java");
    EXPECT_EQ(s.timeMs, 2000);
    EXPECT_EQ(s.memoryMb, 256);
    EXPECT_FALSE(s.exact);
    EXPECT_FALSE(s.inputFile) << "standard input unless the task says otherwise";
}

// One wrong line at a time, after a good line of the same key: the message names the file and
// the line, and the value goes back to its default, not to the earlier good one's.
TEST(TaskSettingsTest, AWrongValueNamesItsLineAndKeepsTheDefault) {
    // Each row holds one bad line and a piece of the message it must cause. Rows for the same key
    // look at different pieces: one checks the explanation with the allowed range, another the
    // closing words about the value taken instead. The numbers sit just outside the ranges, such
    // as 0,05 and 61 for a time of 0,1 to 60 seconds, or 8 for a memory of 16 to 4096 megabytes.
    struct Case {
        const char* line;
        const char* inMessage;
    } cases[] = {
        {"время = быстро", "время «быстро» — нужно число секунд от 0,1 до 60"},
        {"время = 0,05", "время «0,05»"},
        {"время = 61", "Взято 2 с."},
        {"время =", "время «»"},
        {"память = -5", "память «-5» — нужно число мегабайт от 16 до 4096"},
        {"память = 8", "Взято 256 МБ."},
        {"память = 1.5", "память «1.5»"},
        {"сравнение = как-нибудь", "сравнение «как-нибудь» — можно «по словам», «точное», «по "
                                   "строкам», «числа» или «да/нет». Взято «по словам»."},
        {"точность = много", "точность «много» — нужно число от 0 до 1"},
        {"точность = -1e-6", "точность «-1e-6»"},
        {"проверщик = ../Check.java", "проверщик «../Check.java» — нужно имя файла .java"},
        {"проверщик = Check.class", "Ответы сравниваются без проверщика."},
        {"группа = 01-03", "группа «01-03» — нужно «первый-последний : баллы»"},
        {"группа = 3-1 : 10", "группа «3-1 : 10»"},
        {"хеш тестов = abc", "хеш тестов «abc» — нужно 64 шестнадцатеричные цифры"},
        {"решение = ../Main.java", "решение «../Main.java» — файл должен лежать прямо в папке"},
        {"решение = /etc/passwd.java", "решение «/etc/passwd.java»"},
        {"решение = src/Main.java", "без «..», «/» и полного пути. Взято «Main.java»."},
        {"решение = ..", "решение «..»"},
        {"решение = C:\\Main.java", "решение «C:\\Main.java»"},
        {"решение = Main.txt", "имя файла должно кончаться на «.java». Взято «Main.java»."},
        {"решение = .java", "решение «.java» — имя файла должно кончаться"},
        {"просто строка", "нет знака «=»"},
        {"ввод = клавиатура", "ввод «клавиатура» — можно «стандартный» (программа читает "
                              "стандартный ввод) или «файл»"},
    };
    for (const Case& c : cases) {
        QStringList messages;
        // A title line and an empty line come first, so the bad line is the third. The expected
        // «строка 3» therefore shows that empty lines are counted too.
        const QByteArray text = QByteArray("название = Т\n\n") + c.line + "\n";
        const TaskSettings s = parse(text, &messages);
        // Exactly one message is required, and the check must be an ASSERT because messages[0] is
        // read right after it. A failure here ends the whole test, so the later rows are not
        // tried.
        ASSERT_EQ(messages.size(), 1) << c.line;
        EXPECT_TRUE(messages[0].startsWith("Файл «/школа/задача.ini», строка 3: "))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.inMessage)))
            << c.line << " -> " << messages[0].toStdString();
        // A bad line costs only its own value; the title read before it is kept.
        EXPECT_EQ(s.title, "Т");
        // The whole set of defaults is checked for every row, whichever key the row spoils, so a
        // bad value can neither be half stored nor leak into another field.
        EXPECT_EQ(s.solution, "Main.java") << c.line;
        EXPECT_EQ(s.timeMs, 2000) << c.line;
        EXPECT_EQ(s.memoryMb, 256) << c.line;
        EXPECT_FALSE(s.exact) << c.line;
        EXPECT_EQ(s.comparison.kind, Comparison::Words) << c.line;
        EXPECT_EQ(s.comparison.tolerance, 1e-6) << c.line;
        EXPECT_TRUE(s.checker.isEmpty()) << c.line;
        EXPECT_TRUE(s.groups.isEmpty()) << c.line;
        EXPECT_TRUE(s.testsHash.isEmpty()) << c.line;
    }
}

TEST(TaskSettingsTest, TheJudgesKeysAreRead) {
    QStringList messages;
    // «группа» appears twice on purpose: repeated lines add groups one after another instead of
    // replacing the earlier one. The hash is given in capital letters to see it normalised below.
    const TaskSettings s = parse("сравнение = числа\n"
                                 "точность = 0,001\n"
                                 "проверщик = Check.java\n"
                                 "группа = 01-03 : 30\n"
                                 "группа = 4-10 : 70\n"
                                 "хеш тестов = " +
                                     QByteArray(64, 'A') + "\n",
                                 &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(s.comparison.kind, Comparison::Numbers);
    EXPECT_EQ(s.comparison.tolerance, 0.001);
    // exact goes with Comparison::Exact alone, so comparing as numbers leaves it false.
    EXPECT_FALSE(s.exact);
    EXPECT_EQ(s.checker, "Check.java");
    // Lines are counted from 1. The parser sees only text and can't tell whether the checker
    // exists, so the line is kept for the message that TaskFolders::Read gives when the file is
    // absent.
    EXPECT_EQ(s.checkerLine, 3);
    ASSERT_EQ(s.groups.size(), 2);
    EXPECT_EQ(s.groups[1].first, 4);
    EXPECT_EQ(s.groups[1].last, 10);
    EXPECT_EQ(s.groups[1].points, 70);
    // Sixty-four «A» come back as «a»: the hash is stored in lower case, whatever case the file
    // uses.
    EXPECT_EQ(s.testsHash, QString(64, 'a'));
    // AnswerComparison::Word must give back the very word that was parsed, which ties the two
    // directions together for the kinds not covered above.
    for (const char* word : {"по строкам", "да/нет"}) {
        const TaskSettings other = parse(QByteArray("сравнение = ") + word + "\n", &messages);
        EXPECT_EQ(AnswerComparison::Word(other.comparison.kind), QString::fromUtf8(word));
    }
}

// A checker named in задача.ini but missing from the folder is named with its line, and the
// answers are compared as if none were named.
TEST(TaskFolderTest, AMissingCheckerIsNamedWithItsLine) {
    TaskCopy copy("sum");
    QFile ini(copy.file("задача.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // The leading line break puts the key on a line of its own even if the fixture's last line has
    // no line end.
    ini.write("\nпроверщик = Check.java\n");
    // Closing flushes the buffered bytes, so the two reads that follow see the added line.
    ini.close();
    const int line = int(copy.read("задача.ini").count('\n'));
    TaskFolder task = TaskFolders::Read(copy.folder);
    ASSERT_EQ(task.messages.size(), 1);
    EXPECT_EQ(task.messages[0],
              QString("Файл «%1», строка %2: проверщик «Check.java» — такого файла нет в папке "
                      "задачи. Ответы сравниваются без проверщика.")
                  .arg(copy.file("задача.ini"))
                  .arg(line));
    // An absent checker leaves an empty path, which is how the task shows that none is in use.
    EXPECT_EQ(task.checkerPath(), QString());
    // The path is relative to the parent of the copied folder, hence the «sum/» in front. With the
    // file in place, a second Read must drop the message and give the path.
    copy.parent.write("sum/Check.java", "public class Check {}");
    task = TaskFolders::Read(copy.folder);
    EXPECT_TRUE(task.messages.isEmpty());
    EXPECT_EQ(task.checkerPath(), copy.file("Check.java"));
}

TEST(TaskFolderTest, TheFixtureTaskIsReadWithItsLimitsAndStatement) {
    TaskCopy copy("sum");
    const TaskFolder task = TaskFolders::Read(copy.folder);
    EXPECT_TRUE(task.messages.isEmpty());
    EXPECT_EQ(task.folder, copy.folder);
    EXPECT_EQ(task.title(), "Сумма двух чисел");
    EXPECT_EQ(task.solutionPath(), copy.file("Sum.java"));
    EXPECT_EQ(task.starterPath(), copy.file("заготовка.java"));
    EXPECT_EQ(task.reportPath(), copy.file("отчёт.html"));
    // The limits differ from the defaults of 2000 ms and 256 MB, so these checks can't pass unless
    // the settings file was really read.
    EXPECT_EQ(task.settings.timeMs, 7500);
    EXPECT_EQ(task.settings.memoryMb, 128);
    EXPECT_TRUE(task.settings.exact);
    EXPECT_EQ(task.statementPath, copy.file("условие.md"));
    EXPECT_EQ(task.statementKind, StatementKind::Markdown);
    EXPECT_TRUE(TaskFolders::IsTaskFolder(copy.folder));
    EXPECT_EQ(TaskFolders::TaskFolderOf(copy.file("Anything.java")), copy.folder);
    // Only a file lying directly in the task folder leads to it. For one a level deeper, in tests,
    // the answer is empty, as the search does not climb further up.
    EXPECT_EQ(TaskFolders::TaskFolderOf(copy.file("tests/01")), QString());
}

TEST(TaskFolderTest, APackageWithoutSettingsHasItsRussianStatementAndTheDefaults) {
    TaskCopy copy("package");
    const TaskFolder task = TaskFolders::Read(copy.folder);
    EXPECT_TRUE(task.messages.isEmpty());
    // The search has to enter a directory whose name begins with a dot, which ordinary directory
    // listings leave out.
    EXPECT_EQ(task.statementPath, copy.file("statements/.html/russian/problem.html"));
    EXPECT_EQ(task.statementKind, StatementKind::Html);
    EXPECT_EQ(task.title(), "package"); // the folder's name
    EXPECT_EQ(task.solutionPath(), copy.file("Main.java"));
    EXPECT_EQ(task.settings.timeMs, 2000);
}

TEST(TaskFolderTest, AWrongSettingsFileGivesOneMessagePerWrongLineAndTheDefaults) {
    TaskCopy copy("wrong-ini");
    const TaskFolder task = TaskFolders::Read(copy.folder);
    const QString ini = copy.file("задача.ini");
    // The loop and the check of messages[3] index the list, so its size is asserted first.
    ASSERT_EQ(task.messages.size(), 5) << task.messages.join('\n').toStdString();
    const int lines[] = {2, 3, 4, 5, 6};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(
            task.messages[i].startsWith(QString("Файл «%1», строка %2: ").arg(ini).arg(lines[i])))
            << task.messages[i].toStdString();
    EXPECT_TRUE(task.messages[3].contains("«../../Чужой.java»"));
    EXPECT_EQ(task.title(), "Неправильные настройки");
    EXPECT_EQ(task.solutionPath(), copy.file("Main.java"));
    EXPECT_EQ(task.settings.timeMs, 2000);
    EXPECT_EQ(task.settings.memoryMb, 256);
    EXPECT_FALSE(task.settings.exact);
}

// Which statement wins when a folder holds several: the order the teacher is told, and a
// package's HTML only when none of the four names is there.
TEST(TaskFolderTest, StatementsAreFoundInTheirOrder) {
    // files are created in the order given, and found is the winner relative to the folder, empty
    // when there is none. The first row lists the names from weakest to strongest, so picking the
    // first one created would fail.
    struct Case {
        QStringList files;
        QString found;
        StatementKind kind;
    } cases[] = {
        {{"statement.html", "statement.md", "условие.html", "условие.md"},
         "условие.md",
         StatementKind::Markdown},
        {{"statement.html", "statement.md", "условие.html"}, "условие.html", StatementKind::Html},
        {{"statement.html", "statement.md", "statements/problem.html"},
         "statement.md",
         StatementKind::Markdown},
        {{"statement.html", "statements/problem.html"}, "statement.html", StatementKind::Html},
        {{"statements/english/problem.html", "statements/russian/other.html",
          "statements/russian/problem.html"},
         "statements/russian/problem.html",
         StatementKind::Html},
        {{"statements/english/problem.html", "statements/a.html"},
         "statements/english/problem.html",
         StatementKind::Html},
        {{"statements/problem.tex", "README.md"}, "", StatementKind::None},
        {{}, "", StatementKind::None},
    };
    for (const Case& c : cases) {
        // Each row gets a folder of its own; otherwise a stronger statement left by an earlier row
        // would win in the later ones.
        TempIdeFolder folder;
        for (const QString& name : c.files)
            folder.write(name, "x");
        // The start value is deliberately not None, so the rows without a statement prove that
        // FindStatement sets the kind even when it finds nothing.
        StatementKind kind = StatementKind::Markdown;
        const QString found = TaskFolders::FindStatement(folder.path(), &kind);
        EXPECT_EQ(found, c.found.isEmpty() ? QString() : folder.file(c.found))
            << c.files.join(',').toStdString();
        EXPECT_EQ(kind, c.kind) << c.files.join(',').toStdString();
        // There is no settings file in these folders, so the statement alone decides whether they
        // count as task folders.
        EXPECT_EQ(TaskFolders::IsTaskFolder(folder.path()), !c.found.isEmpty());
    }
}

// The folder comes from outside: a link inside it that leads out of it is not its file.
TEST(TaskFolderTest, LinksLeadingOutOfTheFolderDoNotCount) {
    TempIdeFolder outside;
    const QString secret = outside.write("секрет.md", "# чужое");
    TempIdeFolder task;
    // QFile::link takes the target first and the name of the link second. One link stands for a
    // statement file, the next for the whole statements directory.
    ASSERT_TRUE(QFile::link(secret, task.file("условие.md")));
    ASSERT_TRUE(QFile::link(outside.path(), task.file("statements")));
    outside.write("problem.html", "<p>чужое</p>");
    EXPECT_FALSE(TaskFolders::StaysInside(task.path(), task.file("условие.md")));
    EXPECT_EQ(TaskFolders::FindStatement(task.path(), nullptr), QString());
    EXPECT_FALSE(TaskFolders::IsTaskFolder(task.path()));

    task.write("рисунок.png", "png");
    ASSERT_TRUE(QFile::link(task.file("рисунок.png"), task.file("ссылка.png")));
    // A link is judged by where it ends: this one points to a file in the same folder, so it
    // counts as inside.
    EXPECT_TRUE(TaskFolders::StaysInside(task.path(), task.file("ссылка.png")));
    // A file that does not exist yet may still count as inside, which is needed before a new file
    // is saved.
    EXPECT_TRUE(TaskFolders::StaysInside(task.path(), task.file("ещё нет.java")));
    ASSERT_TRUE(QFile::link(outside.file("будет.java"), task.file("Main.java")));
    EXPECT_FALSE(TaskFolders::StaysInside(task.path(), task.file("Main.java")))
        << "a save through a link to nothing would land outside";
    EXPECT_FALSE(TaskFolders::StaysInside(task.path(), task.file("../x.java")));
    // The folder is not inside itself; only something below it is.
    EXPECT_FALSE(TaskFolders::StaysInside(task.path(), task.path()));
    // The path begins with the folder's text, but the test never creates a folder with «-2» at its
    // end, so matching text alone is not enough.
    EXPECT_FALSE(TaskFolders::StaysInside(task.path() + "-2", task.path() + "-2/a.java"));
}

// What "Новая задача…" writes reads back as the same settings, with no message.
TEST(TaskFolderTest, TheWrittenSettingsReadBackUnchanged) {
    // exact is derived from the kind, because reading sets both and the loop below compares both.
    // Setting them apart would make a case that can't read back equal.
    const auto settings = [](const char* title, const char* solution, int timeMs, int memoryMb,
                             Comparison kind) {
        TaskSettings s;
        s.title = QString::fromUtf8(title);
        s.solution = solution;
        s.timeMs = timeMs;
        s.memoryMb = memoryMb;
        s.comparison.kind = kind;
        s.exact = kind == Comparison::Exact;
        return s;
    };
    // The values are picked to strain the writing: «%1» in a title would be replaced if the title
    // went through a later QString::arg, 1250 ms needs a fraction of a second, and 100 ms with 16
    // MB are the lowest limits accepted.
    std::vector<TaskSettings> cases = {
        settings("Сумма", "Main.java", 2000, 256, Comparison::Words),
        settings("Задача %1 «А»", "Solve.java", 1250, 64, Comparison::Exact),
        settings("", "A.java", 100, 16, Comparison::Lines),
        settings("Корни", "Main.java", 1000, 256, Comparison::Numbers),
        settings("Да или нет", "Main.java", 1000, 256, Comparison::YesNo),
    };
    // These lines address the cases by position: 1 is the exact one, 3 the numbers and 4 the
    // yes/no. A case inserted earlier in the list shifts them.
    cases[3].comparison.tolerance = 0.0001;
    cases[4].checker = "Check.java";
    // The parsed groups are dereferenced at once, so both texts must be valid. The second names a
    // single test instead of a range.
    cases[4].groups = {*TestGroups::Parse("01-03 : 30"), *TestGroups::Parse("4 : 70")};
    cases[4].testsHash = QString(64, 'f');
    cases[1].inputFile = true;
    for (const TaskSettings& written : cases) {
        QStringList messages;
        const QByteArray text = TaskFolders::SettingsText(written);
        const TaskSettings read = parse(text, &messages);
        EXPECT_TRUE(messages.isEmpty()) << text.toStdString();
        EXPECT_EQ(read.title, written.title);
        EXPECT_EQ(read.solution, written.solution);
        EXPECT_EQ(read.timeMs, written.timeMs);
        EXPECT_EQ(read.memoryMb, written.memoryMb);
        EXPECT_EQ(read.exact, written.exact);
        EXPECT_EQ(read.comparison.kind, written.comparison.kind);
        // The tolerance is compared with no margin, so the written text must carry enough digits
        // to give the same double again.
        EXPECT_EQ(read.comparison.tolerance, written.comparison.tolerance);
        EXPECT_EQ(read.checker, written.checker);
        // Equal sizes are asserted first, since the loop uses one index for both lists.
        ASSERT_EQ(read.groups.size(), written.groups.size());
        for (qsizetype i = 0; i < read.groups.size(); ++i) {
            EXPECT_EQ(read.groups[i].first, written.groups[i].first);
            EXPECT_EQ(read.groups[i].last, written.groups[i].last);
            EXPECT_EQ(read.groups[i].points, written.groups[i].points);
        }
        EXPECT_EQ(read.testsHash, written.testsHash);
        EXPECT_EQ(read.inputFile, written.inputFile);
    }
}

} // namespace
