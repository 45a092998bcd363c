/*
 * Checks that unsaved text is not lost without a question. A table of the ways to throw the text
 * away is crossed with the possible answers, with texts that need no question and with a save that
 * fails. For each case fresh() builds a new window, start() opens a file and may change it,
 * throwAway() performs the way and wentOn() tells whether it was carried through. The last test
 * covers the end of a desktop session, where the question may not be allowed and a recovery copy
 * takes its place.
 */
#include "EnvironmentGuard.h"
#include "FileSizeLimit.h"
#include "StateFolder.h"
#include "WindowFixture.h"
#include "editor/JavaEditor.h"
#include "mainwindow/RecoveryKeeper.h"

#include <QFile>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QByteArray kSaved = "class A {}\n";
// What start() makes of kSaved by inserting one line at the top. The two must be changed together.
const QByteArray kChanged = "// new\nclass A {}\n";
const QByteArray kOther = "class B {}\n";

// The ways the editor's text can be thrown away; a skeleton replaces the whole text.
enum class Way { TitleBar, CloseCommand, Open, Starter, Skeleton };
// For the skeleton rows the name is also the command id that throwAway() triggers. In the other
// rows it just labels the case in a failure message.
const struct {
    const char* name;
    Way way;
} kWays[] = {
    {"title bar", Way::TitleBar},
    {"cmd.close", Way::CloseCommand},
    {"cmd.open", Way::Open},
    {"cmd.starter", Way::Starter},
    {"cmd.new_console", Way::Skeleton},
    {"cmd.new_window", Way::Skeleton},
    {"cmd.new_fx", Way::Skeleton},
    {"cmd.new_io", Way::Skeleton},
    {"cmd.new_applet", Way::Skeleton},
};

// Members are public so that the table lambdas can use them through a reference to this class.
class UnsavedTextTest : public ::testing::Test {
public:
    JavaEditor* editor() const { return f().window->editor(); }

    // A window showing A.java, its text changed unless told otherwise.
    void start(bool change = true) {
        path = f().ide.write("A.java", kSaved);
        other = f().ide.write("B.java", kOther);
        f().start({path});
        f().window->show();
        // A marker in the pane: the starter command has to clear it, and a cancelled command has
        // to leave it.
        f().window->messagePane()->setPlainText("javac A.java");
        if (change)
            editor()->insertAt("// new\n", 0, 0);
    }

    // Does only the act itself. The answer to the question must already be set in the dialogs,
    // because it is asked during these calls.
    void throwAway(Way way, const char* name) {
        switch (way) {
        case Way::Skeleton:
            f().trigger(name);
            break;
        case Way::TitleBar:
            f().window->close();
            break;
        case Way::CloseCommand:
            f().trigger("cmd.close");
            break;
        case Way::Open:
            // Set for every answer, so that a cancelled question is what stops the opening and not
            // a missing file name.
            f().dialogs.fileToOpen = other;
            f().trigger("cmd.open");
            break;
        case Way::Starter:
            f().trigger("cmd.starter");
            break;
        }
    }

    // Whether the command went on as it does with text that was never changed.
    bool wentOn(Way way) const {
        switch (way) {
        case Way::TitleBar:
        case Way::CloseCommand:
            return !f().window->isVisible();
        case Way::Open:
            // Both the text and the active file must have changed, as either alone would be an
            // opening done by half.
            return editor()->bytes() == kOther && f().session.editing.ActiveFile == other;
        case Way::Starter:
            return editor()->bytes().startsWith("//Шаблон") &&
                   f().window->messagePane()->toPlainText().isEmpty();
        case Way::Skeleton:
            return editor()->bytes() != kChanged && f().session.editing.ActiveFile.isEmpty();
        }
        return false;
    }

    // Gives a modifiable fixture even from const methods, since a const unique_ptr does not make
    // its target const. The reference is void after fresh().
    WindowFixture& f() const { return *m_fixture; }
    // Each case of a table starts from a new window and folder.
    void fresh() {
        // Destroys the old window before the new one is built. With the assignment alone both
        // would exist for a moment, as the new object is made first.
        m_fixture.reset();
        m_fixture = std::make_unique<WindowFixture>();
    }

    // Declared before the fixture pointer, so the folder and the guard outlast the last window.
    // fresh() does not renew them: all cases of one test share them.
    StateFolder state;
    EnvironmentGuard guard;
    QString path, other;

private:
    std::unique_ptr<WindowFixture> m_fixture = std::make_unique<WindowFixture>();
};

TEST_F(UnsavedTextTest, EveryWayAsksAndFollowsTheAnswer) {
    const struct {
        const char* name;
        UnsavedAnswer answer;
        bool goesOn;
        // The file's content once the command is over. Only saving may change it, and for the
        // other two answers it is still what start() wrote.
        QByteArray onDisk;
    } answers[] = {
        {"Сохранить", UnsavedAnswer::Save, true, kChanged},
        {"Не сохранять", UnsavedAnswer::Discard, true, kSaved},
        {"Отмена", UnsavedAnswer::Cancel, false, kSaved},
    };
    for (const auto& w : kWays) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(w.name) + " / " + a.name);
            // Recorded questions and answers go with the old fixture, so the counts below belong
            // to this case alone.
            fresh();
            start();
            f().dialogs.unsavedAnswer = a.answer;
            throwAway(w.way, w.name);
            // Comparing the whole list checks the wording and also that the question came exactly
            // once.
            EXPECT_EQ(f().dialogs.saveChangesQuestions,
                      QStringList{"Сохранить изменения в файле «A.java»?"});
            EXPECT_EQ(wentOn(w.way), a.goesOn);
            EXPECT_EQ(f().ide.read("A.java"), a.onDisk);
            EXPECT_TRUE(f().dialogs.errors.isEmpty());
            EXPECT_TRUE(f().dialogs.saveQuestions.empty()); // the file has a name
            if (!a.goesOn) {
                // Nothing changed: the text, its file, the pane, no open dialog.
                EXPECT_TRUE(f().window->isVisible());
                EXPECT_EQ(editor()->bytes(), kChanged);
                EXPECT_TRUE(editor()->isTextModified());
                EXPECT_EQ(f().session.editing.ActiveFile, path);
                EXPECT_EQ(f().window->windowTitle(), path);
                EXPECT_EQ(f().window->messagePane()->toPlainText(), "javac A.java");
                // The question comes before the open dialog, so after a cancel that dialog must
                // not have been shown.
                EXPECT_TRUE(f().dialogs.openFilters.isEmpty());
            }
        }
    }
}

// Runs every way over texts equal to their file. The undone change matters most: the text was
// touched, but it is back at the saved state and must count as unmodified.
TEST_F(UnsavedTextTest, TextLikeItsFileAsksNothing) {
    const struct {
        const char* name;
        std::function<void(UnsavedTextTest&)> edit;
    } states[] = {
        {"only opened", [](UnsavedTextTest&) {}},
        {"changed and undone",
         [](UnsavedTextTest& t) {
             t.editor()->insertAt("x", 0, 0);
             t.editor()->undo();
         }},
        {"changed and saved",
         [](UnsavedTextTest& t) {
             t.editor()->insertAt("// new\n", 0, 0);
             t.f().trigger("cmd.save");
         }},
    };
    for (const auto& w : kWays) {
        for (const auto& s : states) {
            SCOPED_TRACE(std::string(w.name) + " / " + s.name);
            fresh();
            start(false);
            s.edit(*this);
            // Checked before the way is taken, so that a wrong state is not mistaken for a wrong
            // question.
            EXPECT_FALSE(editor()->isTextModified());
            throwAway(w.way, w.name);
            EXPECT_TRUE(f().dialogs.saveChangesQuestions.isEmpty());
            EXPECT_TRUE(wentOn(w.way));
        }
    }
}

// No mark for unsaved changes may appear in the title, neither after typing nor after saving.
TEST_F(UnsavedTextTest, TheCaptionNamesTheFileOnlyWhateverTheState) {
    start(false);
    editor()->insertAt("x", 0, 0);
    EXPECT_EQ(f().window->windowTitle(), path);
    f().trigger("cmd.save");
    EXPECT_EQ(f().window->windowTitle(), path);
}

TEST_F(UnsavedTextTest, NewTextIsSavedUnderANameOrTheCloseIsCancelled) {
    f().start();
    f().window->show();
    editor()->insertAt("class C {}\n", 0, 0);
    f().dialogs.unsavedAnswer = UnsavedAnswer::Save;

    // A text without a file needs a name before it can be saved. No name is set in the dialogs
    // yet, which stands for cancelling, and that has to cancel the close as well.
    f().window->close(); // the name dialog cancelled: back to the text, no error about it
    EXPECT_EQ(f().dialogs.saveChangesQuestions, QStringList{"Сохранить текст программы?"});
    ASSERT_EQ(f().dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(f().dialogs.saveQuestions[0].filter, "Файлы java (*.java)");
    EXPECT_TRUE(f().dialogs.errors.isEmpty());
    EXPECT_TRUE(f().window->isVisible());
    EXPECT_EQ(f().session.editing.ActiveFile, "");
    EXPECT_TRUE(editor()->isTextModified());

    // With a name available the same close goes through, and the new file becomes the active one.
    f().dialogs.fileToSave = f().ide.file("C.java");
    f().window->close();
    EXPECT_FALSE(f().window->isVisible());
    EXPECT_EQ(f().ide.read("C.java"), QByteArray("class C {}\n"));
    EXPECT_EQ(f().session.editing.ActiveFile, f().ide.file("C.java"));
}

TEST_F(UnsavedTextTest, FailedSaveKeepsTheWindowAndTheText) {
    for (const auto& w : kWays) {
        SCOPED_TRACE(w.name);
        fresh();
        start();
        f().dialogs.unsavedAnswer = UnsavedAnswer::Save;
        {
            // The inner block ends the limit right after the command, so the checks below run
            // without it.
            FileSizeLimit limit(4);
            throwAway(w.way, w.name);
        }
        // One error and no more: the failed save is reported, and the command that wanted it stops
        // there without a message of its own.
        EXPECT_EQ(f().dialogs.errors.size(), 1);
        EXPECT_FALSE(wentOn(w.way));
        EXPECT_TRUE(f().window->isVisible());
        EXPECT_EQ(editor()->bytes(), kChanged);
        EXPECT_TRUE(editor()->isTextModified());
        // The failed save must not leave a shortened file behind: the former content is still
        // complete.
        EXPECT_EQ(f().ide.read("A.java"), kSaved);
    }
}

// These commands change the text in a way that undo can take back, so nothing is lost and no
// question is due, although the text is modified.
TEST_F(UnsavedTextTest, CommandsThatChangeTheTextUndoablyAskNothing) {
    for (const char* id : {"cmd.new_sum", "cmd.convert_cp1251"}) {
        SCOPED_TRACE(id);
        fresh();
        start();
        f().trigger(id);
        EXPECT_TRUE(f().dialogs.saveChangesQuestions.isEmpty());
        EXPECT_TRUE(editor()->isTextModified());
    }
}

TEST_F(UnsavedTextTest, SessionEndAsksWhenItMayAndOtherwiseKeepsTheCopy) {
    start();
    f().dialogs.unsavedAnswer = UnsavedAnswer::Cancel;
    // The argument says whether questions are allowed. False as the result holds up the end of the
    // session.
    EXPECT_FALSE(f().window->mayEndSession(true));
    EXPECT_EQ(f().dialogs.saveChangesQuestions.size(), 1);

    // "Не сохранять": the desktop then closes the window, which asks no second time.
    f().dialogs.unsavedAnswer = UnsavedAnswer::Discard;
    EXPECT_TRUE(f().window->mayEndSession(true));
    EXPECT_EQ(f().dialogs.saveChangesQuestions.size(), 2);
    EXPECT_TRUE(f().window->close());
    // Still two: the answer given to mayEndSession() also covers the close that follows it.
    EXPECT_EQ(f().dialogs.saveChangesQuestions.size(), 2);
    f().window->show();
    editor()->insertAt("x", 0, 0); // typed after answering: asked again
    f().dialogs.unsavedAnswer = UnsavedAnswer::Cancel;
    EXPECT_FALSE(f().window->close());
    EXPECT_EQ(f().dialogs.saveChangesQuestions.size(), 3);
    // Takes back the "x" alone, so the text is kChanged again, as the check of the saved file
    // needs. It still differs from the disk and brings up the fourth question.
    editor()->undo();

    f().dialogs.unsavedAnswer = UnsavedAnswer::Save;
    EXPECT_TRUE(f().window->mayEndSession(true));
    EXPECT_EQ(f().ide.read("A.java"), kChanged);

    // No question allowed: the change not yet copied is copied at once, for the next start.
    editor()->insertAt("// later\n", 0, 0);
    EXPECT_TRUE(f().window->mayEndSession(false));
    EXPECT_EQ(f().dialogs.saveChangesQuestions.size(), 4);
    // Opened by the path the keeper reports, and the object is used again at the end to see
    // whether the file is still there.
    QFile copy(f().window->recovery().copyPath());
    EXPECT_TRUE(copy.fileName().startsWith(state.recoveryFolder() + "/"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Only the end is compared, because the text comes last in the copy, behind the copy's other
    // data.
    EXPECT_TRUE(copy.readAll().endsWith("// later\n" + kChanged));
    EXPECT_TRUE(f().window->close()); // the session's close keeps the copy, asking nothing
    EXPECT_EQ(f().dialogs.saveChangesQuestions.size(), 4);
    // An ordinary close with the answer Discard would remove the copy. Here nobody was asked, so
    // it is the only place that has the last line.
    EXPECT_TRUE(copy.exists());
}

} // namespace
