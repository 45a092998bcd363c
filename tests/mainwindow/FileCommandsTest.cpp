/*
 * Drives the main window's file commands through a scripted fixture and checks the result on disk,
 * in the editor and in the editing state. A test writes files into the fixture's folder, starts
 * the window, sets the answers the dialogs are to give, triggers a command by id and compares what
 * is left. The dialogs object both supplies answers and records questions, errors and messages, so
 * answers must be set before the trigger, and its lists grow until they are cleared. Two
 * parameterised suites put several saving commands through one scenario each. Texts are compared
 * as bytes, because encoding and line ends are part of what is checked.
 */
#include "EnvironmentGuard.h"
#include "FileSizeLimit.h"
#include "NoPermissionOverride.h"
#include "StateFolder.h"
#include "WindowFixture.h"
#include "editor/JavaEditor.h"
#include "judge/TestsWindow.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Members are built in the order declared and destroyed in reverse, so the window fixture comes
// last and goes first, while the state folder and the environment guard still exist.
class FileCommandsTest : public ::testing::Test {
protected:
    // Looked up on each call, because f.start() may be called again within a test; use it after
    // the window has been started.
    JavaEditor* editor() const { return f.window->editor(); }
    // A reference to the live session state, so a read after a command sees what that command
    // changed.
    const EditingState& editing() const { return f.session.editing; }

    StateFolder state; // copies of the unsaved texts of these windows go there
    EnvironmentGuard guard;
    WindowFixture f;
};

TEST_F(FileCommandsTest, OpenReplacesTextAndNamesTheWindow) {
    f.start();
    f.trigger("cmd.open"); // cancelled with nothing open
    EXPECT_EQ(editing().ActiveDir, "/");
    EXPECT_EQ(f.dialogs.openFilters, QStringList{"Файлы Java (*.java)"});

    // Cyrillic in cp1251 is not valid UTF-8 here, so a load that decoded and re-encoded the text
    // could not give the same bytes back below.
    const QByteArray cp1251("class A { String s = \"\xCF\xF0\xE8\xE2\xE5\xF2\"; }\n");
    f.dialogs.fileToOpen = f.ide.write("src/A.java", cp1251);
    f.trigger("cmd.open");
    EXPECT_EQ(editing().ActiveFile, f.dialogs.fileToOpen);
    // The folder is kept with its trailing slash.
    EXPECT_EQ(editing().ActiveDir, f.ide.path() + "/src/");
    EXPECT_EQ(f.window->windowTitle(), f.dialogs.fileToOpen);
    EXPECT_EQ(editor()->bytes(), cp1251);

    f.dialogs.fileToOpen.clear(); // cancelled later: the folder of the open file stays
    f.trigger("cmd.open");
    EXPECT_EQ(editing().ActiveDir, f.ide.path() + "/src/");
}

TEST_F(FileCommandsTest, UnreadableFileLeavesTheOpenFileInCharge) {
    const QString good = f.ide.write("A.java", "class A {}\n");
    f.start({good});
    // A directory with a .java name can be chosen but not read as a file, whatever the user's
    // permissions.
    f.dialogs.fileToOpen = f.ide.makeDir("Folder.java");
    f.trigger("cmd.open");
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    // State, caption and text must still agree on the old file; if only some of them moved on, the
    // next save could put one file's text into another.
    EXPECT_EQ(editing().ActiveFile, good);
    EXPECT_EQ(f.window->windowTitle(), good);
    EXPECT_EQ(editor()->bytes(), QByteArray("class A {}\n"));
}

// Every command that saves the source, each with a terminal that does nothing, so the save is
// all there is to see.
class SavingCommandTest : public FileCommandsTest,
                          public ::testing::WithParamInterface<const char*> {
protected:
    // Runs before the test body calls f.start(), so the window starts with this PATH and this
    // jdk.ini in place.
    void SetUp() override {
        // /bin/true exits at once with success, so a command that opens a terminal by this name
        // gets one that does nothing.
        QFile::link("/bin/true", bin.file("x-terminal-emulator"));
        qputenv("PATH", (bin.path() + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
        EnvironmentGuard::setSession(nullptr);
        // The first line is the JDK folder, left blank; the second names a program that succeeds
        // without doing anything.
        f.ide.write("jdk.ini", "\n/bin/true\n");
    }
    // Separate from f.ide, so the link does not lie among the source files.
    TempIdeFolder bin;
};

TEST_P(SavingCommandTest, EndsEveryLineWithALineFeedAndKeepsOtherBytes) {
    const QString path = f.ide.write("src/A.java", "old\n");
    f.start({path});
    f.dialogs.fileToSave = path;
    // cp1251 and invalid UTF-8, a snippet's CR LF, a lone CR, no final line end.
    const QByteArray typed("// \xCF\xF0\xE8\xE2\xE5\xF2 \xFF\xC3\r\nclass A {\r}\n\nend");
    editor()->setBytes(typed.mid(1));
    editor()->insertAt("/", 0, 0);

    f.trigger(GetParam());
    // Stops here on an error, since comparing files says nothing about line ends if the save
    // itself failed.
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // The CR LF after \xC3 becomes one LF, the lone CR after the brace becomes LF, the blank line
    // stays, and "end" gains the LF it lacked. The bytes \xFF\xC3 pass through though they are not
    // UTF-8.
    EXPECT_EQ(f.ide.read("src/A.java"),
              QByteArray("// \xCF\xF0\xE8\xE2\xE5\xF2 \xFF\xC3\nclass A {\n}\n\nend\n"));
    // The pupil's buffer is left as it was, with its undo history and its lines marked saved.
    EXPECT_EQ(editor()->bytes(), typed);
    EXPECT_TRUE(editor()->isUndoAvailable());
    EXPECT_TRUE(editor()->lineMarkedSaved(0));
    EXPECT_EQ(f.window->windowTitle(), path);
}

// The test name is the id without its first four characters, "cmd.save_as" giving "save_as",
// because GoogleTest allows no dot in a name. This works only while each id in the list starts
// with "cmd.".
INSTANTIATE_TEST_SUITE_P(Commands, SavingCommandTest,
                         ::testing::Values("cmd.save", "cmd.save_as", "cmd.compile",
                                           "cmd.script_compile_run", "cmd.script_run",
                                           "cmd.build_jar"),
                         [](const auto& info) { return std::string(info.param).substr(4); });

// Every command that saves the source, after another program (a second editor) changed the
// file: each answer of the question, and whether the command then goes on.
class ChangedOnDiskTest : public SavingCommandTest {
protected:
    // "close" is not a command id here but stands for closing the window itself, which goes
    // through the window's close event.
    void trigger(const char* id) {
        if (QByteArray(id) == "close")
            f.window->close();
        else
            f.trigger(id);
    }
    // Whether the command went on past its save.
    bool wentOn(const char* id) const {
        // What counts as going on differs by command, so a command added to the suite needs
        // evidence that one of these branches can see.
        const QByteArray command(id);
        // A window whose close was refused stays visible. This needs the window to have been shown
        // first.
        if (command == "close")
            return !f.window->isVisible();
        if (command == "cmd.run_tests") {
            // The window may not have been made at all, and a null result then counts as not
            // having gone on.
            const auto* tests = f.window->findChild<TestsWindow*>();
            return tests && tests->isVisible();
        }
        if (command == "cmd.debug_start") {
            // The step-by-step run shows its panels at once; its first words wait for the start.
            const auto* variables = f.window->findChild<QWidget*>("debug.variables");
            return variables && variables->isVisible();
        }
        // The test body puts "before" in the pane ahead of the trigger, so any other text was
        // written by the command. The two literals must stay the same.
        return f.window->messagePane()->toPlainText() != "before";
    }
};

TEST_P(ChangedOnDiskTest, NoSaveOverwritesAFileChangedSinceItWasLoaded) {
    const QByteArray mine = "class A { int mine; }\n";
    const QByteArray theirs = "class A { int theirs; }\n";
    // Each row gives a button's caption, its index in the question, and the text then expected on
    // disk and in the editor. With index 2, cancel, the two differ: the other program's text stays
    // on disk and the pupil's in the editor.
    const struct {
        const char* name;
        int answer;
        QByteArray onDisk, inEditor;
    } answers[] = {
        {"Перезаписать", 0, mine, mine},
        {"Загрузить с диска", 1, theirs, theirs},
        {"Отмена", 2, theirs, mine},
    };
    // A plain save has no later step, so there is nothing for wentOn() to look at.
    const bool mustSave = GetParam() == QByteArray("cmd.save");
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        // Each round writes the file and starts the window again, so an answer never works on what
        // the round before left behind.
        const QString path = f.ide.write("src/A.java", "class A {}\n");
        f.start({path});
        // isVisible() is false for a window never shown, and for its children too, which would
        // make wentOn() report a close that did not happen and miss an opened panel.
        f.window->show();
        f.dialogs.choices.clear();
        f.dialogs.answerIndex = a.answer;
        // Closing asks first about the unsaved text; answering Save leads it to the same
        // changed-file question as the other commands.
        f.dialogs.unsavedAnswer = UnsavedAnswer::Save;
        // Made as an edit after loading, so the text counts as modified and can be brought back by
        // undo in the reload case.
        editor()->replaceAllBytes(mine);
        // Must come after the start: the window has loaded "class A {}" and now finds other bytes
        // on disk.
        f.ide.write("src/A.java", theirs);
        f.window->messagePane()->setPlainText("before");

        trigger(GetParam());
        // Exactly one question, neither skipped nor repeated; the assertion also guards the index
        // below.
        ASSERT_EQ(f.dialogs.choices.size(), 1u);
        EXPECT_TRUE(f.dialogs.choices[0] == ScriptedDialogs::changedFileQuestion("A.java"))
            << f.dialogs.choices[0].text.toStdString();
        EXPECT_EQ(f.ide.read("src/A.java"), a.onDisk);
        EXPECT_EQ(editor()->bytes(), a.inEditor);
        if (!mustSave) {
            // Only overwriting lets the command go on. After a reload the pupil has not yet seen
            // the text that would be compiled or run.
            EXPECT_EQ(wentOn(GetParam()), a.answer == 0);
        }
        // After an overwrite the command goes on and may report something of its own, so errors
        // are checked only where it had to stop.
        if (a.answer != 0) {
            EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
            EXPECT_EQ(f.session.editing.ActiveFile, path);
        }
        if (a.answer == 1) {
            // The file's text is in the editor as saved; the pupil's own is one undo away.
            EXPECT_FALSE(editor()->isTextModified());
            editor()->undo();
            EXPECT_EQ(editor()->bytes(), mine);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ChangedOnDiskTest,
                         ::testing::Values("cmd.save", "cmd.compile", "cmd.script_compile_run",
                                           "cmd.script_run", "cmd.build_jar", "cmd.run_tests",
                                           "cmd.debug_start", "close"),
                         [](const auto& info) {
                             const std::string id = info.param;
                             // rfind with position 0 looks for the prefix only at the start:
                             // "cmd.compile" becomes "compile", while "close" is kept whole.
                             return id.rfind("cmd.", 0) == 0 ? id.substr(4) : id;
                         });

TEST_F(FileCommandsTest, EmptyEditorSavesAnEmptyFile) {
    // No lines at all: nothing to end with a line feed.
    const QString path = f.ide.write("A.java", "old\n");
    f.start({path});
    editor()->setBytes("");
    f.trigger("cmd.save");
    ASSERT_TRUE(f.dialogs.errors.isEmpty());
    // An empty QByteArray equals any other empty one, so this asks for a file of zero bytes.
    EXPECT_EQ(f.ide.read("A.java"), QByteArray());
}

TEST_F(FileCommandsTest, SaveWithoutANameAsksForOne) {
    f.start();
    editor()->setBytes("class B {}\n");
    f.dialogs.fileToSave = f.ide.file("B.java");
    f.trigger("cmd.save");
    ASSERT_EQ(f.dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(f.dialogs.saveQuestions[0].filter, "Файлы java (*.java)");
    EXPECT_EQ(f.dialogs.saveQuestions[0].defaultSuffix, "java");
    EXPECT_EQ(editing().ActiveFile, f.ide.file("B.java"));
    EXPECT_EQ(f.ide.read("B.java"), QByteArray("class B {}\n"));
    EXPECT_EQ(editing().ActiveDir, "/"); // saving does not move the data-file folder
    EXPECT_EQ(f.window->windowTitle(), f.ide.file("B.java")); // the file saved to, as on open

    // A fresh fixture has no file name prepared, so its save dialog comes back empty.
    WindowFixture cancelled;
    cancelled.start();
    cancelled.trigger("cmd.save"); // no name and no answer: nowhere to save
    EXPECT_EQ(cancelled.dialogs.errors.size(), 1);
}

TEST_F(FileCommandsTest, FailedSaveKeepsTheOldFile) {
    const QString path = f.ide.write("A.java", "old text\n");
    f.start({path});
    editor()->setBytes("a much longer new text that does not fit\n");
    {
        // The limit lasts for this block only. The new text is meant not to fit, and a save that
        // emptied the file before writing would lose the old text.
        FileSizeLimit limit(4);
        f.trigger("cmd.save");
    }
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_EQ(f.ide.read("A.java"), QByteArray("old text\n"));
}

TEST_F(FileCommandsTest, SaveInASharedReadOnlyFolderWritesTheFile) {
    const QString folder = f.ide.makeDir("class");
    const QString path = f.ide.write("class/A.java", "old text\n");
    f.start({path});
    editor()->setBytes("new text\n");
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    // Nobody may write to the folder, so no file can be created or renamed in it, but A.java keeps
    // its own write permission. The save therefore has to manage without a temporary file beside
    // it.
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    {
        // Root is not bound by permission bits, so without this the test would prove nothing when
        // run as root.
        NoPermissionOverride asPupil;
        f.trigger("cmd.save");
    }
    // Files in a folder can be removed only with write permission on it, so it is given back
    // before clean-up.
    QFile::setPermissions(folder, readOnly | QFile::WriteOwner);
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.ide.read("class/A.java"), QByteArray("new text\n"));
}

TEST_F(FileCommandsTest, SaveAsProposesTheSelectionAsName) {
    f.start();
    // A save to the bare name "Hello" would land in the current folder, which is thus the one
    // checked below.
    QDir::setCurrent(f.ide.path());
    editor()->setBytes("public class Hello {}\n");
    // "public class " is 13 characters long, so columns 13 to 18 cover "Hello".
    editor()->setSelection(0, 13, 0, 18);
    f.trigger("cmd.save_as"); // cancelled: the text still has no file
    ASSERT_EQ(f.dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(f.dialogs.saveQuestions[0].proposedName, "Hello.java");
    EXPECT_EQ(editing().ActiveFile, "");
    f.trigger("cmd.save"); // so a save asks for a name rather than writing "Hello"
    EXPECT_EQ(f.dialogs.saveQuestions.size(), 2u);
    EXPECT_FALSE(QFile::exists(f.ide.file("Hello")));

    f.dialogs.fileToSave = f.ide.file("Hello.java");
    f.trigger("cmd.save_as");
    EXPECT_EQ(f.ide.read("Hello.java"), QByteArray("public class Hello {}\n"));
    EXPECT_EQ(editing().ActiveFile, f.ide.file("Hello.java"));
    EXPECT_EQ(f.window->windowTitle(), f.ide.file("Hello.java"));
}

// Saving a new text offers the name javac will want, that of its public class.
TEST_F(FileCommandsTest, SaveOfANewTextOffersItsPublicClassAsName) {
    // An empty name means none is proposed. In the third case the two commented-out classes and
    // the non-public A are passed over, which leaves Shape.
    const struct {
        const char* text;
        const char* proposed;
    } cases[] = {
        {"public class Hello {}\n", "Hello.java"},
        {"import java.util.*;\n\n@SuppressWarnings(\"x\")\npublic final class Sum{\n}\n",
         "Sum.java"},
        {"// public class Old\n/* public class Older */\nclass A {}\npublic interface Shape {}\n",
         "Shape.java"},
        {"public enum Colour { RED }\n", "Colour.java"},
        {"public record Point(int x, int y) {}\n", "Point.java"},
        {"public class Счёт {}\n", "Счёт.java"},
        {"class A {\n    public static class B {}\n}\n", ""}, // not at the top level
        {"class A { String s = \"public class C\"; }\n", ""},
        {"", ""},
    };
    f.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared each round so that a count of one belongs to this save.
        f.dialogs.saveQuestions.clear();
        editor()->setBytes(c.text);
        // As no file is chosen, the text stays nameless and the next case is asked about again.
        f.trigger("cmd.save"); // cancelled
        ASSERT_EQ(f.dialogs.saveQuestions.size(), 1u);
        EXPECT_EQ(f.dialogs.saveQuestions[0].proposedName, c.proposed);
    }
    // The skeleton of a console program, and the file chosen then is its file.
    f.dialogs.saveQuestions.clear();
    f.trigger("cmd.new_console");
    // Set only now: given earlier, it would have named the text in the first case, and later saves
    // would not have asked.
    f.dialogs.fileToSave = f.ide.file("Shablon.java");
    f.trigger("cmd.save");
    ASSERT_EQ(f.dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(f.dialogs.saveQuestions[0].proposedName, "Shablon.java");
    EXPECT_EQ(editing().ActiveFile, f.ide.file("Shablon.java"));
    EXPECT_EQ(f.ide.read("Shablon.java"), editor()->bytes());
}

TEST_F(FileCommandsTest, StarterIsWrittenOnceThenLoaded) {
    f.start();
    // Planted here to be recognised in the message pane after the command.
    f.session.editing.ActiveFileName = "Last.java";
    f.trigger("cmd.starter");
    const QByteArray starter = "//Шаблон \n"
                               "import java.util.Scanner; \n"
                               "public class first{\n"
                               "   public static void main(String[] args){\n"
                               "\n"
                               "      //Ваш код \n"
                               "      System.out.println(\"Шаблон программы!\");\n"
                               "      //Остановка закрытия окна \n"
                               "      Scanner s = new Scanner(System.in);\n"
                               "      s.nextLine();\n"
                               "   } \n"
                               "}\n"
                               "\n";
    EXPECT_EQ(f.ide.read("first.java"), starter);
    EXPECT_EQ(editor()->bytes(), starter);
    // The path is joined with two slashes when the starter is written and with one when it is
    // found, as checked below. Both name the same file, but the strings differ.
    EXPECT_EQ(editing().ActiveFile, f.ide.path() + "//first.java");
    EXPECT_EQ(editing().ActiveDir, f.ide.path() + "/");
    EXPECT_EQ(f.window->messagePane()->toPlainText(), "Last.java");
    EXPECT_EQ(f.window->windowTitle(), "Ombrel-mini");

    // The pupil may have changed the starter, so a second call must load this text and not write
    // the template over it.
    f.ide.write("first.java", "class first {} // mine\n");
    // Emptied so that the text found afterwards can only have come from the file.
    editor()->setBytes("");
    f.trigger("cmd.starter");
    EXPECT_EQ(editor()->bytes(), QByteArray("class first {} // mine\n"));
    EXPECT_EQ(editing().ActiveFile, f.ide.path() + "/first.java");
}

TEST_F(FileCommandsTest, StarterThatCannotBeWrittenKeepsTheTextAndItsFile) {
    const QString path = f.ide.write("src/A.java", "class A {}\n");
    f.start({path});
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner;
    // Without write permission on the folder, first.java cannot be created in it.
    ASSERT_TRUE(QFile::setPermissions(f.ide.path(), readOnly));
    {
        NoPermissionOverride asPupil;
        f.trigger("cmd.starter");
    }
    QFile::setPermissions(f.ide.path(), readOnly | QFile::WriteOwner);
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_FALSE(QFile::exists(f.ide.file("first.java")));
    EXPECT_EQ(editor()->bytes(), QByteArray("class A {}\n"));
    EXPECT_EQ(editing().ActiveFile, path);
}

TEST_F(FileCommandsTest, TwoEditorsOnOneFileDoNotSaveOverEachOther) {
    const QString path = f.ide.write("Task2.java", "class Task2 {}\n");
    f.start({path});
    // Loads the file before the first window saves, so this window goes on from the old text.
    WindowFixture second;
    second.start({path});
    editor()->replaceAllBytes("class Task2 { int first; }\n");
    f.trigger("cmd.save");
    // The disk still held what this window had loaded, so there was nothing to ask.
    EXPECT_TRUE(f.dialogs.choices.empty());

    second.window->editor()->replaceAllBytes("class Task2 { int second; }\n");
    second.trigger("cmd.save"); // asked, and Escape keeps the first editor's work
    ASSERT_EQ(second.dialogs.choices.size(), 1u);
    EXPECT_TRUE(second.dialogs.choices[0] == ScriptedDialogs::changedFileQuestion("Task2.java"));
    EXPECT_EQ(f.ide.read("Task2.java"), QByteArray("class Task2 { int first; }\n"));

    // The editor's own saves, and the same bytes written again by another program, are no
    // change.
    editor()->replaceAllBytes("class Task2 { int again; }\n");
    f.trigger("cmd.save");
    // Rewriting may change the file's time but not its bytes, so the check cannot rest on the time
    // alone.
    f.ide.write("Task2.java", f.ide.read("Task2.java"));
    editor()->replaceAllBytes("class Task2 { int third; }\n");
    f.trigger("cmd.save");
    EXPECT_TRUE(f.dialogs.choices.empty());
    EXPECT_EQ(f.ide.read("Task2.java"), QByteArray("class Task2 { int third; }\n"));
}

TEST_F(FileCommandsTest, HtmlExportWritesADocumentOrSaysItFailed) {
    f.start();
    editor()->setBytes("class A {}\n");
    f.dialogs.fileToSave = f.ide.file("page.html");
    f.trigger("cmd.export_html");
    ASSERT_EQ(f.dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(f.dialogs.saveQuestions[0].filter, "Файлы (*.html)");
    EXPECT_EQ(f.dialogs.saveQuestions[0].defaultSuffix, "html");
    EXPECT_EQ(f.dialogs.saveQuestions[0].proposedName, "File_export_html");
    const QByteArray html = f.ide.read("page.html");
    // The title is the proposed name, not the name of the file chosen.
    EXPECT_TRUE(html.contains("<title>File_export_html</title>"));
    EXPECT_TRUE(html.contains("class"));
    EXPECT_TRUE(f.dialogs.messages.isEmpty());

    // With no file chosen the export gives a message rather than an error, unlike a save without a
    // name.
    f.dialogs.fileToSave.clear();
    f.trigger("cmd.export_html");
    EXPECT_EQ(f.dialogs.messages, QStringList{"Ошибка при сохранении файла"});
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST_F(FileCommandsTest, Cp1251ConversionIsOneUndoableEdit) {
    f.start();
    editor()->setBytes("// \xCF\xF0\xE8\xE2\xE5\xF2\n");
    f.trigger("cmd.convert_cp1251");
    // The six cp1251 bytes become twelve in UTF-8, two for each letter, and a single undo must
    // bring all six back.
    EXPECT_EQ(editor()->bytes(), QByteArray("// Привет\n"));
    f.trigger("cmd.undo");
    EXPECT_EQ(editor()->bytes(), QByteArray("// \xCF\xF0\xE8\xE2\xE5\xF2\n"));
}

TEST_F(FileCommandsTest, CheatSheetOpensInTheBrowserBesideTheEditor) {
    f.start();
    f.trigger("cmd.cheat_sheet"); // no document: nothing happens
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    EXPECT_TRUE(f.window->messagePane()->toPlainText().isEmpty());

    f.ide.write("Java-CheatSheet_Edureka1.pdf", "%PDF");
    // The script writes its working folder and arguments to a log beside itself, which shows how
    // the browser was called.
    WriteScript(f.ide, "bin/chromium-browser", "echo \"$PWD $*\" > \"$0.log\"\n");
    // PATH holds just this folder, so no installed browser can start; the script manages with the
    // shell's own echo and PWD.
    qputenv("PATH", f.ide.file("bin").toUtf8());
    f.trigger("cmd.cheat_sheet");
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.window->messagePane()->toPlainText(), "Java-CheatSheet_Edureka1.pdf");
    // The document is passed by its bare name, which is found only if the browser starts in this
    // folder.
    EXPECT_EQ(QDir::currentPath(), f.ide.path());
    const QByteArray call = (f.ide.path() + " Java-CheatSheet_Edureka1.pdf\n").toUtf8();
    // The browser is a separate process and may write its log after the command has returned,
    // hence the wait.
    EXPECT_EQ(WaitForFileBytes(f.ide.file("bin/chromium-browser.log"), call, 20000), call);

    qputenv("PATH", "/nonexistent");
    f.trigger("cmd.cheat_sheet");
    // value(0) gives an empty string if no error was recorded, so the test fails here instead of
    // reading past the list.
    EXPECT_EQ(f.dialogs.errors.value(0), "Не найдена программа \"chromium-browser\"");
}

} // namespace
