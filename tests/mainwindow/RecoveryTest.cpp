/*
 * Checks the copies of unsaved text from both ends: the writing side, where a changed editor puts
 * a copy on disk and removes it again, and the start-up side, where a copy left by a stopped
 * editor is offered for restoring. The tests drive a real window through the fixture, type raw
 * bytes into its editor and then look at the recovery folder and at what the dialogs recorded.
 * Copies are planted or read back through Recovery directly. Dialog answers have to be set before
 * the call that asks, since the questions come up inside start(), trigger() and close().
 */
#include "EnvironmentGuard.h"
#include "StateFolder.h"
#include "WaitUntil.h"
#include "WindowFixture.h"
#include "app/RecoveryCopy.h"
#include "editor/JavaEditor.h"
#include "mainwindow/RecoveryKeeper.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray kSaved = "class A {}\n";
// These bytes are not valid UTF-8, so a copy that passed through a text conversion on its way to
// disk would not compare equal.
const QByteArray kCp1251Line = "// \xCF\xF0\xE8\xE2\xE5\xF2\n"; // "Привет" in cp1251

// Inserts at the caret and moves the caret behind the new bytes. In a freshly started window that
// puts the text in front of the file's own, and later calls continue it: "x", "y", "z" give "xyz".
// The length is passed along, so the bytes go in without any conversion.
void type(JavaEditor& editor, const QByteArray& bytes) {
    editor.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, bytes.size(), bytes.constData());
}

// A file that cannot be opened gives an empty optional instead of a test failure, which lets a
// wait loop poll for a copy that is not there yet.
std::optional<Recovery::Copy> readCopy(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Recovery::Decode(file.readAll());
}

// The ASSERT macros leave only this helper, not the calling test, and they need a function
// returning void.
void setModified(const QString& path, const QDateTime& time) {
    // ReadWrite keeps the content, while WriteOnly alone would truncate the file. The file must be
    // open for its time to be set.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// The members are public because the table lambdas reach them through a RecoveryTest reference,
// which protected access from a derived test class would not allow.
class RecoveryTest : public ::testing::Test {
public:
    JavaEditor& editor() const { return *f.window->editor(); }
    // A folder that does not exist gives an empty list, so this can be called before the first
    // copy is written.
    QStringList copies() const { return QDir(state.recoveryFolder()).entryList(QDir::Files); }
    // The copy a stopped editor would have left: this process's number, another start time.
    QString leftCopy(const Recovery::Copy& copy, int editor = 1) const {
        Recovery::EditorProcess gone = Recovery::ThisProcess();
        // The process number stays that of a live process, so the start time alone marks the owner
        // as gone: a start time of "123" becomes "1230". With the start time unchanged the copy
        // would count as a running editor's and would not be offered.
        gone.startTime += "0";
        const QString file = state.recoveryFolder() + "/" + Recovery::FileName(gone, editor);
        // EXPECT rather than ASSERT, as the function returns a value.
        EXPECT_TRUE(Recovery::Write(file, copy));
        return file;
    }

    // Declaration order matters: members are destroyed in reverse, so the window, which may write
    // a copy as it goes, is gone before the guard and the state folder.
    StateFolder state;
    EnvironmentGuard guard;
    WindowFixture f;
};

TEST_F(RecoveryTest, CopyAppearsWithinTwoSecondsWithTheEditorsBytes) {
    const QString path = f.ide.write("A.java", kSaved);
    f.start({path});
    // Started before the typing, so the measured time covers the whole way from change to file.
    QElapsedTimer sinceChange;
    sinceChange.start();
    type(editor(), kCp1251Line);
    // Keeps the first two dash-separated fields of the name, as "a-b" out of "a-b-c". The check
    // below wants these followed by another dash and leaves the rest of the name open.
    const QString copyPath = state.recoveryFolder() + "/" +
                             Recovery::FileName(Recovery::ThisProcess(), 0).section('-', 0, 1);
    // Waits longer than the two seconds allowed, so that a slow copy fails with its measured time
    // rather than merely as missing.
    ASSERT_TRUE(WaitUntil([&] { return !copies().isEmpty(); }, 3000));
    EXPECT_LE(sinceChange.elapsed(), 2000);
    ASSERT_EQ(copies().size(), 1);
    EXPECT_TRUE(f.window->recovery().copyPath().startsWith(copyPath + "-"));
    const auto copy = readCopy(f.window->recovery().copyPath());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, editor().bytes());
    EXPECT_EQ(copy->text, kCp1251Line + kSaved);
    EXPECT_EQ(copy->activeFile, path);
    EXPECT_LE(qAbs(copy->written.secsTo(QDateTime::currentDateTimeUtc())), 5);

    // Steady typing does not push the copy back: each change is on disk within the delay.
    type(editor(), "x");
    // Typing at 0, half a delay and a full delay keeps the gaps shorter than the delay. A copy
    // with "xy" must be on disk at the latest one delay after the "z".
    QTest::qWait(RecoveryKeeper::kDelayMs / 2);
    type(editor(), "y");
    QTest::qWait(RecoveryKeeper::kDelayMs / 2);
    type(editor(), "z");
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto copy = readCopy(f.window->recovery().copyPath());
            return copy && copy->text.contains("xy");
        },
        RecoveryKeeper::kDelayMs));
    EXPECT_TRUE(QDir(f.ide.path()).entryList(QDir::Files) == QStringList{"A.java"})
        << "nothing beside the pupil's file";
}

TEST_F(RecoveryTest, CopyLivesOnlyWhileTheTextIsUnsaved) {
    // Each row starts from a changed text whose copy is already on disk, does one thing to the
    // window and says whether the copy must outlive it. The copy goes when the text is saved,
    // undone or given up, and stays while the text exists nowhere else.
    const struct {
        const char* name;
        std::function<void(RecoveryTest&)> then;
        bool stays;
    } lifecycles[] = {
        {"saved", [](RecoveryTest& t) { t.f.trigger("cmd.save"); }, false},
        {"undone to the saved text", [](RecoveryTest& t) { t.editor().undo(); }, false},
        {"closed, not saved",
         [](RecoveryTest& t) {
             t.f.dialogs.unsavedAnswer = UnsavedAnswer::Discard;
             t.f.window->close();
         },
         false},
        {"closed after saving",
         [](RecoveryTest& t) {
             t.f.dialogs.unsavedAnswer = UnsavedAnswer::Save;
             t.f.window->close();
         },
         false},
        {"another file opened instead",
         [](RecoveryTest& t) {
             t.f.dialogs.fileToOpen = t.f.ide.write("B.java", "class B {}\n");
             t.f.trigger("cmd.open");
         },
         false},
        {"close cancelled",
         [](RecoveryTest& t) {
             t.f.dialogs.unsavedAnswer = UnsavedAnswer::Cancel;
             t.f.window->close();
         },
         true},
        {"not saved, but the open dialog cancelled: the text is still there",
         [](RecoveryTest& t) { t.f.trigger("cmd.open"); }, true},
        {"editor torn down without closing", [](RecoveryTest& t) { t.f.window.reset(); }, true},
    };
    for (const auto& l : lifecycles) {
        SCOPED_TRACE(l.name);
        f.start({f.ide.write("A.java", kSaved)});
        f.window->show();
        type(editor(), kCp1251Line);
        ASSERT_TRUE(WaitUntil([&] { return copies().size() == 1; }, 3000));
        // Taken before the row's action, because one of the actions destroys the window and its
        // keeper with it.
        const QString copyPath = f.window->recovery().copyPath();
        l.then(*this);
        QTest::qWait(RecoveryKeeper::kDelayMs + 200); // a late write would show now
        EXPECT_EQ(QFile::exists(copyPath), l.stays);
        if (l.stays) {
            EXPECT_EQ(readCopy(copyPath)->text, kCp1251Line + kSaved);
        }
        // Harmless for the row that has already torn the window down.
        f.window.reset();
        // The next row waits for exactly one file, and a copy kept by this row would spoil that
        // count.
        QDir(state.recoveryFolder()).removeRecursively();
    }
}

// Covers two ways of having nothing to rescue: a change undone before the delay is over, and a
// whole text put in by a command. The window is destroyed before the check, since destruction can
// write a copy too, and not even the folder may have been made.
TEST_F(RecoveryTest, NothingIsWrittenForTextLikeItsFile) {
    f.start({f.ide.write("A.java", kSaved)});
    type(editor(), "x");
    editor().undo();
    f.trigger("cmd.starter");
    QTest::qWait(RecoveryKeeper::kDelayMs + 200);
    f.window.reset();
    EXPECT_FALSE(QDir(state.path() + "/ombrel-mini").exists());
}

TEST_F(RecoveryTest, ErrorDialogsEndKeepsTheLatestText) {
    f.start({f.ide.write("A.java", kSaved)});
    type(editor(), "// just typed\n"); // the end comes before the copy's delay is over
    f.dialogs.goOnAfterError = false;
    // The exception is thrown before the event loop runs, yet exec() must return 1.
    // QApplication::exit() has no effect without a running loop, so the request to end has to
    // reach the loop started below.
    f.window->commands().run([] { throw std::runtime_error("boom"); });
    // 99 differs from the expected 1, so the assertion below tells this emergency exit from the
    // real one.
    QTimer::singleShot(5000, [] { QApplication::exit(99); }); // a hang fails, not blocks
    ASSERT_EQ(QApplication::exec(), 1);
    // No copy exists yet at this point, which shows that the one found below is written by the
    // window's destruction and not by the delay.
    EXPECT_TRUE(copies().isEmpty());
    f.window.reset(); // as main() returns
    ASSERT_EQ(copies().size(), 1);
    const auto copy = readCopy(state.recoveryFolder() + "/" + copies()[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, "// just typed\n" + kSaved);
}

// Both windows live in one process, so process number and start time are equal and the names must
// differ in something else. Otherwise the second copy would overwrite the first.
TEST_F(RecoveryTest, TwoEditorsKeepTwoCopies) {
    WindowFixture second;
    f.start({f.ide.write("A.java", kSaved)});
    second.start({second.ide.write("B.java", "class B {}\n")});
    type(editor(), "// one\n");
    type(*second.window->editor(), "// two\n");
    ASSERT_TRUE(WaitUntil([&] { return copies().size() == 2; }, 3000));
    EXPECT_NE(f.window->recovery().copyPath(), second.window->recovery().copyPath());
    EXPECT_EQ(readCopy(f.window->recovery().copyPath())->text, "// one\n" + kSaved);
    EXPECT_EQ(readCopy(second.window->recovery().copyPath())->text, "// two\nclass B {}\n");
}

TEST_F(RecoveryTest, StartUpOffersTheLeftCopyAndRestoresItAsModified) {
    const QByteArray text = kCp1251Line + "class Hello {}\n";
    const QString hello = f.ide.write("Hello.java", "class Hello {} // on disk\n");
    const QDateTime written(QDate(2026, 12, 16), QTime(10, 42, 7));
    // Makes the file 10:41:07 against the copy's 10:42:07. The copy is the newer one, so the
    // question carries no warning about the file.
    setModified(hello, written.addSecs(-60)); // last saved before the copy was made
    const QString left = leftCopy({hello, written, text});
    const QString argument = f.ide.write("B.java", "class B {}\n");
    f.dialogs.restore = true;
    f.start({argument});

    EXPECT_EQ(f.dialogs.restoreQuestions,
              QStringList{"Найден несохранённый текст программы «Hello.java» от 16.12.2026 "
                          "10:42. Восстановить?"});
    EXPECT_EQ(editor().bytes(), text); // the command-line file is not loaded
    EXPECT_TRUE(editor().isTextModified());
    EXPECT_EQ(f.session.editing.ActiveFile, hello);
    EXPECT_EQ(f.session.editing.ActiveDir, f.ide.path() + "/");
    EXPECT_EQ(f.window->windowTitle(), hello);
    // This editor's own copy takes the old one's place at once.
    EXPECT_FALSE(QFile::exists(left));
    // Comparing the whole list also proves that no other file stayed in the folder.
    EXPECT_EQ(copies(), QStringList{QFileInfo(f.window->recovery().copyPath()).fileName()});
    EXPECT_EQ(readCopy(f.window->recovery().copyPath())->text, text);

    // The starter command replaces the text, so it asks first. The answer saves the restored bytes
    // into Hello.java, after which the copy has served its purpose and goes.
    f.dialogs.unsavedAnswer = UnsavedAnswer::Save;
    f.trigger("cmd.starter");
    EXPECT_EQ(f.ide.read("Hello.java"), text);
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(RecoveryTest, CopyOfAFileChangedSinceSaysSoAndItsFirstSaveAsks) {
    const QString hello = f.ide.write("Hello.java", "class Hello { int later; }\n");
    const QDateTime written(QDate(2026, 12, 16), QTime(10, 42, 7));
    // One hour after the copy, 11:42:07, which is the time the longer question has to name.
    setModified(hello, written.addSecs(3600));
    leftCopy({hello, written, "class Hello { int copied; }\n"});
    f.dialogs.restore = true;
    // No file is given on the command line: the path to save to comes from the copy alone.
    f.start();
    ASSERT_EQ(f.dialogs.restoreQuestions.size(), 1);
    EXPECT_EQ(f.dialogs.restoreQuestions[0],
              "Найден несохранённый текст программы «Hello.java» от 16.12.2026 10:42. Файл на "
              "диске новее копии: он изменён 16.12.2026 11:42. Восстановить текст из копии?");
    EXPECT_EQ(editor().bytes(), QByteArray("class Hello { int copied; }\n"));

    f.trigger("cmd.save"); // Escape: the newer file stays
    ASSERT_EQ(f.dialogs.choices.size(), 1u);
    EXPECT_EQ(f.ide.read("Hello.java"), QByteArray("class Hello { int later; }\n"));
    f.dialogs.answerIndex = 0; // "Перезаписать"
    f.trigger("cmd.save");
    EXPECT_EQ(f.ide.read("Hello.java"), QByteArray("class Hello { int copied; }\n"));
    f.trigger("cmd.save"); // the file is now the editor's own
    // Still two questions after three saves: the first was cancelled, the second overwrote the
    // file, and the third had nothing left to ask.
    EXPECT_EQ(f.dialogs.choices.size(), 2u);
}

// The copy has CR LF where the file has LF, so the comparison must disregard the kind of line end.
// Such a copy holds nothing to rescue and is removed without a question.
TEST_F(RecoveryTest, CopyThatItsFileAlreadyHoldsIsNotOffered) {
    const QString hello = f.ide.write("Hello.java", "class Hello {}\n");
    const QString left =
        leftCopy({hello, QDateTime(QDate(2026, 12, 16), QTime(10, 42)), "class Hello {}\r\n"});
    f.start({hello});
    EXPECT_TRUE(f.dialogs.restoreQuestions.isEmpty());
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(editor().isTextModified());
}

TEST_F(RecoveryTest, CopyThatCannotBeWrittenIsToldOnceInTheMessagePane) {
    // A file where the copies' folder should be: no copy can be written.
    const QString blocker = state.path() + "/ombrel-mini";
    QFile block(blocker);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    const QString path = f.ide.write("A.java", kSaved);
    f.start({path});
    // Text already in the pane shows that the notice is added below it and does not replace it.
    f.window->messagePane()->setPlainText("javac A.java");
    const QString told = "javac A.java\nНе удаётся записать копию несохранённого текста в папку " +
                         state.recoveryFolder() +
                         ": при сбое текст пропадёт. Сохраняйте программу почаще.";
    type(editor(), "x");
    // Writes at once instead of waiting for the delay.
    f.window->recovery().writePending();
    EXPECT_EQ(f.window->messagePane()->toPlainText(), told);
    type(editor(), "y");
    f.window->recovery().writePending();
    // The second failure leaves the pane as it was, or the notice would pile up with the typing.
    EXPECT_EQ(f.window->messagePane()->toPlainText(), told);

    // Once a copy is written again, a later failure is news again.
    QFile::remove(blocker);
    type(editor(), "z");
    f.window->recovery().writePending();
    ASSERT_EQ(copies().size(), 1);
    f.window->messagePane()->clear();
    ASSERT_TRUE(QDir(state.path()).removeRecursively());
    // The state folder went together with the copy and must exist again before the blocking file
    // can be created in it.
    ASSERT_TRUE(QDir().mkpath(state.path()));
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    type(editor(), "w");
    f.window->recovery().writePending();
    // The pane was cleared above, so the notice now comes first, without a line end before it.
    EXPECT_TRUE(f.window->messagePane()->toPlainText().startsWith("Не удаётся записать копию"));
}

// The copy belongs to no file, so the question names none. The dialog's answer is left at its
// default, which declines: the copy is deleted and start-up goes on with the command-line file as
// if there had been no copy.
TEST_F(RecoveryTest, DeletedCopyLetsTheCommandLineFileOpen) {
    const QString left = leftCopy({"", QDateTime(QDate(2026, 12, 16), QTime(10, 42)), "x"});
    const QString argument = f.ide.write("B.java", "class B {}\n");
    f.start({argument});
    EXPECT_EQ(f.dialogs.restoreQuestions,
              QStringList{"Найден несохранённый текст программы от 16.12.2026 10:42. "
                          "Восстановить?"});
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(editor().bytes(), QByteArray("class B {}\n"));
    EXPECT_FALSE(editor().isTextModified());
    EXPECT_EQ(f.window->windowTitle(), argument);
}

TEST_F(RecoveryTest, CopiesOfRunningEditorsAreLeftAloneAndTheRestAskedNewestFirst) {
    const QDateTime noon(QDate(2026, 12, 16), QTime(12, 0));
    // The older copy gets the lower editor number, so asking in number order would put Old.java
    // first. The expected order can only come from the time written inside the copies.
    const QString older = leftCopy({"/t/Old.java", noon, "old"}, 1);
    const QString newer = leftCopy({"/t/New.java", noon.addSecs(3600), "new"}, 2);
    // The unaltered process identity makes this the copy of a live editor, whatever its editor
    // number.
    const QString running =
        state.recoveryFolder() + "/" + Recovery::FileName(Recovery::ThisProcess(), 99);
    ASSERT_TRUE(Recovery::Write(running, {"/t/Running.java", noon, "running"}));

    f.start(); // "Удалить" for each
    EXPECT_EQ(f.dialogs.restoreQuestions.size(), 2);
    // value() yields an empty string for a missing entry, so a wrong count above fails the test
    // without an index out of range.
    EXPECT_TRUE(f.dialogs.restoreQuestions.value(0).contains("New.java"));
    EXPECT_TRUE(f.dialogs.restoreQuestions.value(1).contains("Old.java"));
    EXPECT_FALSE(QFile::exists(older));
    EXPECT_FALSE(QFile::exists(newer));
    EXPECT_TRUE(QFile::exists(running));

    WindowFixture again; // restoring the newest leaves the older for a later start
    const QString older2 = leftCopy({"/t/Old.java", noon, "old"}, 1);
    leftCopy({"/t/New.java", noon.addSecs(3600), "new"}, 2);
    again.dialogs.restore = true;
    again.start();
    // One question only: a window holds one text, so accepting a copy ends the asking, and the
    // older copy stays on disk untouched.
    EXPECT_EQ(again.dialogs.restoreQuestions.size(), 1);
    EXPECT_EQ(again.window->editor()->bytes(), QByteArray("new"));
    EXPECT_TRUE(QFile::exists(older2));
}

} // namespace
