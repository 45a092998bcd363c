#include "app/UserFiles.h"
#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"
#include "app/CommandError.h"
#include "app/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program folder, and the user's and the administrator's config folders, all throw-away.
struct Place {
    explicit Place(bool systemInstall) {
        if (systemInstall)
            ide.write(UserFiles::kSystemInstallMark, "");
        env.IdeExePath = ide.exePath();
        env.IdeDir = ide.path() + "/";
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS",
                (QStringLiteral("relative/ignored:") + admin.path()).toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        qputenv("HOME", home.path().toLocal8Bit());
    }
    QString own(const QString& name) const { return config.file("ombrel-mini/" + name); }
    QString administrators(const QString& name) const { return admin.file("ombrel-mini/" + name); }

    VariableGuard configHome{"XDG_CONFIG_HOME"}, configDirs{"XDG_CONFIG_DIRS"},
        dataHome{"XDG_DATA_HOME"}, homeVariable{"HOME"};
    TempIdeFolder ide, config, admin, data, home;
    Environment env;
};

int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

TEST(UserFilesTest, APortableFolderKeepsEverythingBesideTheExecutable) {
    Place p(false);
    p.config.write("ombrel-mini/jdk.ini", "/elsewhere\n"); // never looked at
    EXPECT_TRUE(UserFiles::IsPortable(p.env));
    EXPECT_EQ(UserFiles::SettingToRead(p.env, "jdk.ini"), p.ide.file("jdk.ini"));
    EXPECT_EQ(UserFiles::SettingToWrite(p.env, "key_java.ini"), p.ide.file("key_java.ini"));
    EXPECT_EQ(UserFiles::StarterFolder(p.env), p.ide.path() + "/");
    EXPECT_EQ(UserFiles::DesktopEntryPath(p.env), p.ide.file("Ombrel-mini.desktop"));
    // The pupil's own choices stay the pupil's even in a shared portable folder.
    EXPECT_EQ(UserSettings::File(), p.own("ombrel-mini.conf"));
}

TEST(UserFilesTest, ASystemInstallReadsTheUsersThenTheAdministratorsThenTheShippedCopy) {
    const struct {
        const char* name;
        bool own, administrators, shipped;
        const char* expected; // which of the three is read; "shipped" also when none has it
    } cases[] = {
        {"all three", true, true, true, "own"},
        {"no own copy", false, true, true, "administrators"},
        {"only shipped", false, false, true, "shipped"},
        {"none at all", false, false, false, "shipped"},
        {"own without the others", true, false, false, "own"},
    };
    for (const auto& c : cases) {
        Place p(true);
        if (c.own)
            p.config.write("ombrel-mini/jdk.ini", "own\n");
        if (c.administrators)
            p.admin.write("ombrel-mini/jdk.ini", "administrators\n");
        if (c.shipped)
            p.ide.write("jdk.ini", "shipped\n");
        const QString expected = QString::fromUtf8(c.expected) == "own" ? p.own("jdk.ini")
                                 : QString::fromUtf8(c.expected) == "shipped"
                                     ? p.ide.file("jdk.ini")
                                     : p.administrators("jdk.ini");
        EXPECT_FALSE(UserFiles::IsPortable(p.env)) << c.name;
        EXPECT_EQ(UserFiles::SettingToRead(p.env, "jdk.ini"), expected) << c.name;
        // Written only ever to the user's own folder, whichever was read.
        EXPECT_EQ(UserFiles::SettingToWrite(p.env, "jdk.ini"), p.own("jdk.ini")) << c.name;
    }
}

TEST(UserFilesTest, ASystemInstallKeepsTheUsersFilesInTheirOwnFolders) {
    Place p(true);
    const QString written = UserFiles::SettingToWrite(p.env, "key_java.ini");
    EXPECT_EQ(written, p.own("key_java.ini"));
    EXPECT_EQ(modeOf(p.config.file("ombrel-mini")), 0700);
    EXPECT_EQ(UserFiles::StarterFolder(p.env), p.home.file("Ombrel-mini/"));
    EXPECT_EQ(modeOf(p.home.file("Ombrel-mini")), 0700);
    // The desktop icon goes to the desktop folder, never under the package entry's name.
    EXPECT_EQ(UserFiles::DesktopEntryPath(p.env), p.home.file("Desktop/ombrel-mini-icon.desktop"));
    EXPECT_TRUE(QFileInfo(p.home.file("Desktop")).isDir());
    EXPECT_EQ(UserFiles::ShadowingEntryPath(), p.data.file("applications/ombrel-mini.desktop"));
    EXPECT_FALSE(QFileInfo::exists(p.data.file("applications")));
    EXPECT_EQ(UserSettings::File(), p.own("ombrel-mini.conf"));
    // Nothing was made beside the program.
    EXPECT_EQ(QDir(p.ide.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{UserFiles::kSystemInstallMark});
}

TEST(UserFilesTest, XdgFoldersFollowTheVariablesAndNeverLandAtTheRoot) {
    VariableGuard home{"HOME"}, cache{"XDG_CACHE_HOME"}, state{"XDG_STATE_HOME"},
        config{"XDG_CONFIG_HOME"};
    TempIdeFolder folder;
    qputenv("HOME", folder.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", "relative/cache"); // not absolute: ignored, as XDG says
    qputenv("XDG_STATE_HOME", "/");              // the root is nobody's own folder
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserFiles::CacheFolder(), folder.path() + "/.cache/ombrel-mini");
    EXPECT_EQ(UserFiles::StateFolder(), folder.path() + "/.local/state/ombrel-mini");
    EXPECT_EQ(UserFiles::ConfigFolder(), folder.path() + "/.config/ombrel-mini");
    qputenv("XDG_CACHE_HOME", (folder.path() + "/c/").toLocal8Bit());
    EXPECT_EQ(UserFiles::CacheFolder(), folder.path() + "/c/ombrel-mini");

    // An empty, unset or root HOME falls back to the password database, never to "/".
    for (const char* value : std::initializer_list<const char*>{"", "/", "relative", nullptr}) {
        if (value)
            qputenv("HOME", value);
        else
            qunsetenv("HOME");
        const QString found = UserFiles::HomeFolder();
        EXPECT_NE(found, "/") << (value ? value : "unset");
        EXPECT_FALSE(UserFiles::CacheFolder().startsWith("/.cache")) << (value ? value : "unset");
        if (!found.isEmpty()) {
            EXPECT_TRUE(QDir::isAbsolutePath(found)) << found.toStdString();
        }
    }
}

TEST(UserFilesTest, OwnFoldersAreMadePrivateAndAnotherUsersAreRefused) {
    TempIdeFolder root;
    // Made anew, with its missing parents.
    EXPECT_TRUE(UserFiles::MakeOwnFolder(root.file("a/b/new")));
    EXPECT_EQ(modeOf(root.file("a/b/new")), 0700);
    // One of ours left open to others is narrowed.
    ::mkdir(QFile::encodeName(root.file("open")).constData(), 0777);
    ::chmod(QFile::encodeName(root.file("open")).constData(), 0777);
    EXPECT_TRUE(UserFiles::MakeOwnFolder(root.file("open")));
    EXPECT_EQ(modeOf(root.file("open")), 0700);
    // A link to a folder, a plain file and the root are never taken.
    root.makeDir("target");
    QFile::link(root.file("target"), root.file("link"));
    EXPECT_FALSE(UserFiles::MakeOwnFolder(root.file("link")));
    root.write("file", "x");
    EXPECT_FALSE(UserFiles::MakeOwnFolder(root.file("file")));
    EXPECT_FALSE(UserFiles::MakeOwnFolder("/"));
    EXPECT_FALSE(UserFiles::MakeOwnFolder(QString()));
    // A folder of the same name that another user made first is left to them, unchanged.
    const QString foreign = root.makeDir("foreign");
    ::chmod(QFile::encodeName(foreign).constData(), 0777);
    const uid_t other = ::getuid() == 0 ? 65534 : ::getuid();
    if (other == ::getuid())
        GTEST_SKIP() << "giving a folder to another user needs root";
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), other, other), 0);
    EXPECT_FALSE(UserFiles::MakeOwnFolder(foreign));
    EXPECT_EQ(modeOf(foreign), 0777);
}

TEST(UserFilesTest, AUserWithoutAFolderGetsOneLineAndNoWriteAnywhere) {
    VariableGuard cache{"XDG_CACHE_HOME"};
    TempIdeFolder folder;
    qputenv("XDG_CACHE_HOME", folder.path().toLocal8Bit());
    EXPECT_EQ(UserFiles::MissingFoldersNote(), "");
    EXPECT_EQ(modeOf(folder.file("ombrel-mini")), 0700);
    // The cache folder's name taken by a file: the editor goes on without one, and says so.
    QDir(folder.file("ombrel-mini")).removeRecursively();
    folder.write("ombrel-mini", "not a folder");
    EXPECT_EQ(UserFiles::MissingFoldersNote(),
              "Не удалось создать свою папку \"" + folder.file("ombrel-mini") +
                  "\": программа работает без кэша и без копий текста на случай сбоя.");

    Place p(true);
    p.config.write("ombrel-mini", "not a folder");
    try {
        UserFiles::SettingToWrite(p.env, "jdk.ini");
        ADD_FAILURE() << "a settings file was given a place";
    } catch (const CommandError& error) {
        EXPECT_EQ(error.text(),
                  "Не удалось создать свою папку \"" + p.config.file("ombrel-mini") + "\"");
    }
    EXPECT_EQ(UserSettings::File(), "") << "no folder of the user's own: nothing is kept";
}

} // namespace

namespace {

// The recovery folder's parent, the state folder, is the user's alone too: the names of the
// files kept there (the pupil's file names) show to no one else.
TEST(UserFilesTest, TheStateFolderAboveRecoveryIsTheUsersAlone) {
    VariableGuard state{"XDG_STATE_HOME"};
    TempIdeFolder folder;
    qputenv("XDG_STATE_HOME", folder.path().toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(folder.file("ombrel-mini"))); // as an earlier version left it
    ::chmod(QFile::encodeName(folder.file("ombrel-mini")).constData(), 0755);
    ASSERT_TRUE(UserFiles::MakeOwnFolder(UserFiles::StateFolder() + "/recovery"));
    EXPECT_EQ(modeOf(folder.file("ombrel-mini")), 0700);
    EXPECT_EQ(modeOf(folder.file("ombrel-mini/recovery")), 0700);
}

} // namespace
