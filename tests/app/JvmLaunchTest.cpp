#include "app/JvmLaunch.h"
#include "TempIdeFolder.h"
#include "app/RecoveryCopy.h"
#include "app/TempFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QProcessEnvironment environmentOf(std::initializer_list<std::pair<const char*, const char*>> vars) {
    QProcessEnvironment e;
    for (const auto& [name, value] : vars)
        e.insert(name, value);
    return e;
}

// Which variable decides, and which spellings mean UTF-8: the JVM's file-name encoding follows
// exactly this choice of the C library.
TEST(JvmLaunchTest, TellsAUtf8LocaleFromTheVariablesThatChooseIt) {
    const struct {
        const char* what;
        QProcessEnvironment environment;
        bool utf8;
    } cases[] = {
        {"nothing set", {}, false},
        {"LANG=C", environmentOf({{"LANG", "C"}}), false},
        {"POSIX", environmentOf({{"LANG", "POSIX"}}), false},
        {"Russian UTF-8", environmentOf({{"LANG", "ru_RU.UTF-8"}}), true},
        {"C.utf8", environmentOf({{"LANG", "C.utf8"}}), true},
        {"with a modifier", environmentOf({{"LANG", "be_BY.UTF-8@latin"}}), true},
        {"KOI8-R", environmentOf({{"LANG", "ru_RU.KOI8-R"}}), false},
        {"LC_ALL overrides LANG", environmentOf({{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "C"}}), false},
        {"LC_CTYPE overrides LANG", environmentOf({{"LANG", "C"}, {"LC_CTYPE", "C.UTF-8"}}), true},
        {"LC_ALL overrides LC_CTYPE", environmentOf({{"LC_CTYPE", "C"}, {"LC_ALL", "C.UTF-8"}}),
         true},
        {"an empty LC_ALL is unset", environmentOf({{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}}),
         true},
        {"other categories do not count",
         environmentOf({{"LANG", "C"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JvmLaunch::IsUtf8Locale(c.environment), c.utf8);
        const QProcessEnvironment child = JvmLaunch::EnvironmentFor(c.environment);
        EXPECT_TRUE(JvmLaunch::IsUtf8Locale(child));
        // A UTF-8 locale is the pupil's choice (messages, dates) and stays as it is.
        if (c.utf8) {
            EXPECT_EQ(child, c.environment);
        } else {
            EXPECT_EQ(child.value("LC_ALL"), "C.UTF-8");
        }
    }
}

// A real child: the locale the JVM will see, the extra variables, a session and group of its
// own (so that killing the group takes everything it started), and the caller's own setup.
TEST(JvmLaunchTest, PreparedChildHasItsLocaleItsSessionAndTheSetup) {
    const QByteArray lcAll = qgetenv("LC_ALL");
    const bool hadLcAll = qEnvironmentVariableIsSet("LC_ALL");
    qputenv("LC_ALL", "C");
    QProcess child;
    QProcessEnvironment extra;
    extra.insert("OMBREL_TEST_MARK", "42");
    JvmLaunch::Prepare(child, extra, [] { ::nice(3); });
    hadLcAll ? qputenv("LC_ALL", lcAll) : qunsetenv("LC_ALL");
    // pid, session, process group and nice value, from the child's own /proc entry.
    child.start("bash",
                {"-c", "read -a f < /proc/$$/stat; "
                       "echo \"$LC_ALL $OMBREL_TEST_MARK ${f[0]} ${f[4]} ${f[5]} ${f[18]}\""});
    ASSERT_TRUE(child.waitForFinished(10000));
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    ASSERT_EQ(words.size(), 6) << child.readAllStandardError().constData();
    EXPECT_EQ(words[0], "C.UTF-8");
    EXPECT_EQ(words[1], "42");
    EXPECT_EQ(words[3], words[2]) << "not the leader of its own process group";
    EXPECT_EQ(words[4], words[2]) << "not the leader of its own session";
    EXPECT_EQ(words[5], "3") << "the caller's setup did not run in the child";
}

// Folders of an editor that was killed go at the next start; those of a running editor, and
// anything not made by us, stay.
TEST(JvmLaunchTest, TempFoldersOfStoppedEditorsAreRemoved) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const Recovery::EditorProcess self = Recovery::ThisProcess();
    const QString mine =
        QStringLiteral("ombrel-test-%1-%2-a1B2c3").arg(self.pid).arg(QString(self.startTime));
    // This very process's number with another start time: a killed editor whose number was
    // given to us later.
    const QString stopped = QStringLiteral("ombrel-classes-%1-%2-Zz9Yy8")
                                .arg(self.pid)
                                .arg(QString(self.startTime + "1"));
    const QString stoppedTest =
        QStringLiteral("ombrel-test-%1-%2-q0q0q0").arg(self.pid).arg(QString(self.startTime + "7"));
    // Named almost like a stopped editor's folder, but not quite: not ours to remove.
    const QString stoppedMark =
        QStringLiteral("%1-%2").arg(self.pid).arg(QString(self.startTime + "3"));
    const QStringList nearMisses = {
        "ombrel-Test-" + stoppedMark + "-abcdef",  "ombrel--" + stoppedMark + "-abcdef",
        "ombrel-test-" + stoppedMark + "-abcde",   "ombrel-test-" + stoppedMark + "-abcdefg",
        "ombrel-test-" + stoppedMark + "-abc_ef",  "ombrel-te-st-" + stoppedMark + "-abcdef",
        "ombrel-test-x" + stoppedMark + "-abcdef", "Ombrel-test-" + stoppedMark + "-abcdef",
        "ombrel-test-" + stoppedMark + "-abcdef-",
    };
    const QStringList kept =
        QStringList{mine, "ombrel-test-abc123", "ombrel-classes-x", "other-1-2-abcdef"} +
        nearMisses;
    for (const QString& name : kept + QStringList{stopped, stoppedTest}) {
        ASSERT_TRUE(QDir(root.path()).mkpath(name + "/sub"));
        QFile file(root.path() + "/" + name + "/sub/Main.class");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A link named like a stopped editor's folder, pointing at a folder that must survive.
    QTemporaryDir elsewhere;
    QFile(elsewhere.filePath("keep.txt")).open(QIODevice::WriteOnly);
    const QString link =
        QStringLiteral("ombrel-test-%1-%2-l1nk00").arg(self.pid).arg(QString(self.startTime + "2"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), root.filePath(link)));

    EXPECT_EQ(TempFolders::RemoveLeftByStoppedEditors(root.path()), 2);
    QStringList left =
        QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    QStringList expected = kept + QStringList{link};
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFile::exists(elsewhere.filePath("keep.txt")));

    // What this process makes carries its own mark, so it survives its own removal pass.
    const QString made = TempFolders::Template("test");
    EXPECT_TRUE(made.startsWith(QDir::tempPath() + "/" + mine.left(mine.size() - 6)))
        << made.toStdString();
    EXPECT_TRUE(made.endsWith("-XXXXXX"));
    QTemporaryDir real(made);
    ASSERT_TRUE(real.isValid());
    EXPECT_TRUE(QRegularExpression("^ombrel-test-[0-9]+-[0-9]+-[A-Za-z0-9]{6}$")
                    .match(QFileInfo(real.path()).fileName())
                    .hasMatch())
        << real.path().toStdString();
}

} // namespace

// The JDK's monitoring files of ended JVMs go, those of running ones and other files stay,
// and the folder goes once empty.
TEST(JvmLaunchTest, PerfDataOfEndedJvmsIsRemoved) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const QString folder = root.filePath(QStringLiteral("hsperfdata_") + user->pw_name);
    ASSERT_TRUE(QDir().mkpath(folder));
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const QString running = QString::number(::getpid());
    const QString gone = QString::number(ended);
    for (const QString& name : {running, gone, QStringLiteral("notes")})
        QFile(folder + "/" + name).open(QIODevice::WriteOnly);
    EXPECT_EQ(TempFolders::RemovePerfDataLeft(root.path()), 1);
    QStringList left = QDir(folder).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{running, "notes"}));

    for (const QString& name : {running, QStringLiteral("notes")})
        QFile::remove(folder + "/" + name);
    EXPECT_EQ(TempFolders::RemovePerfDataLeft(root.path()), 0);
    EXPECT_FALSE(QFileInfo::exists(folder)) << "an empty folder stays";
}
