// The Debian package that scripts/package builds: what it holds and what Debian's own tools
// say of it, then a system install unpacked from it and used by unprivileged pupils.
#include "TempIdeFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPackage = QStringLiteral(OMBREL_PACKAGE);
const QString kPupil = QStringLiteral(OMBREL_PUPIL);
const QString kJdk = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

struct Result {
    int code = -1;
    QString output;
};

Result runTool(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               int timeoutMs = 120000) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(kPackage))
            GTEST_SKIP() << "no package: scripts/package builds " << kPackage.toStdString();
    }
};

TEST_F(PackageTest, HoldsEveryFileOfASystemInstall) {
    const Result list = runTool("dpkg-deb", {"--fsys-tarfile", kPackage});
    ASSERT_EQ(list.code, 0);
    const Result contents = runTool("dpkg-deb", {"-c", kPackage});
    QStringList files;
    for (const QString& line : contents.output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.simplified().split(' ');
        // mode owner size date time path [-> target]
        ASSERT_GE(fields.size(), 6) << line.toStdString();
        EXPECT_EQ(fields[1], "root/root") << line.toStdString();
        if (!fields[5].endsWith('/'))
            files << fields[0].left(1) + " " + fields[0].mid(1, 9) + " " + fields[5].mid(1);
    }
    files.sort();
    const QStringList expected = {
        "- rw-r--r-- /usr/lib/ombrel-mini/Ombrel.png",
        "- rw-r--r-- /usr/lib/ombrel-mini/key_java.ini",
        "- rw-r--r-- /usr/lib/ombrel-mini/ombrel-checker.jar",
        "- rw-r--r-- /usr/lib/ombrel-mini/ombrel-stepper.jar",
        "- rw-r--r-- /usr/lib/ombrel-mini/system-install",
        "- rw-r--r-- /usr/lib/systemd/user/ombrel-mini-cleanup.service",
        "- rw-r--r-- /usr/share/applications/ombrel-mini.desktop",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/changelog.gz",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/copyright",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/examples/README",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/examples/adduser.conf",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/examples/jdk.ini",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/examples/key_java.ini",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/examples/mimeapps.list",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/examples/policy.ini",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/администратору.md",
        "- rw-r--r-- /usr/share/doc/ombrel-mini/руководство.md",
        "- rw-r--r-- /usr/share/icons/hicolor/48x48/apps/ombrel-mini.png",
        "- rw-r--r-- /usr/share/icons/hicolor/scalable/apps/ombrel-mini.svg",
        // The English page where man looks by default, the Russian one under its language.
        "- rw-r--r-- /usr/share/man/man1/ombrel-mini.1.gz",
        "- rw-r--r-- /usr/share/man/ru/man1/ombrel-mini.1.gz",
        "- rw-r--r-- /usr/share/metainfo/ombrel-mini.metainfo.xml",
        "- rwxr-xr-x /usr/lib/ombrel-mini/Ombrel-mini",
        "- rwxr-xr-x /usr/lib/ombrel-mini/launcher",
        "l rwxrwxrwx /usr/bin/ombrel-mini",
        "l rwxrwxrwx /usr/lib/systemd/user/default.target.wants/ombrel-mini-cleanup.service",
    };
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(files, sorted);
    EXPECT_TRUE(
        contents.output.contains("./usr/bin/ombrel-mini -> ../lib/ombrel-mini/Ombrel-mini"));
    EXPECT_TRUE(contents.output.contains(
        "./usr/lib/systemd/user/default.target.wants/ombrel-mini-cleanup.service -> "
        "../ombrel-mini-cleanup.service"));
}

// The maintainer scripts: the shared start-up cache made at configure and when a JDK changes,
// removed on purge; nothing else.
TEST_F(PackageTest, MaintainerScriptsKeepTheSharedCache) {
    TempIdeFolder control;
    ASSERT_EQ(runTool("dpkg-deb", {"-e", kPackage, control.path()}).code, 0);
    QStringList names = QDir(control.path()).entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names, QStringList({"control", "md5sums", "postinst", "postrm", "triggers"}));
    for (const char* script : {"postinst", "postrm"}) {
        EXPECT_TRUE(QFileInfo(control.file(script)).isExecutable()) << script;
        EXPECT_EQ(runTool("sh", {"-n", control.file(script)}).code, 0) << script;
    }
    EXPECT_TRUE(control.read("triggers").contains("\ninterest-noawait /usr/lib/jvm\n"));
    EXPECT_TRUE(control.read("postinst").contains("configure | triggered)"));
    EXPECT_TRUE(
        control.read("postinst").contains("/usr/lib/ombrel-mini/Ombrel-mini --make-shared-cache"));
    EXPECT_TRUE(control.read("postrm").contains("rm -rf /var/cache/ombrel-mini"));
}

// GPL-3.0-or-later in every place that tells the licence: the machine-readable copyright, the
// metainfo, the source tree's LICENSE (the text Debian ships).
TEST_F(PackageTest, TellsItsLicenceEverywhere) {
    TempIdeFolder root;
    ASSERT_EQ(runTool("dpkg-deb", {"-x", kPackage, root.path()}).code, 0);
    const QByteArray copyright = root.read("usr/share/doc/ombrel-mini/copyright");
    EXPECT_TRUE(copyright.startsWith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_TRUE(copyright.contains("\nFiles: *\n"));
    EXPECT_EQ(copyright.count("License: GPL-3.0-or-later\n"), 3) << copyright.toStdString();
    EXPECT_TRUE(copyright.contains("/usr/share/common-licenses/GPL-3"));
    EXPECT_FALSE(copyright.contains("not-yet-chosen"));
    EXPECT_TRUE(root.read("usr/share/metainfo/ombrel-mini.metainfo.xml")
                    .contains("<project_license>GPL-3.0-or-later</project_license>"));
    QFile license(QStringLiteral(OMBREL_SOURCE_DIR "/LICENSE")),
        debians("/usr/share/common-licenses/GPL-3");
    ASSERT_TRUE(license.open(QIODevice::ReadOnly) && debians.open(QIODevice::ReadOnly));
    EXPECT_TRUE(license.readAll() == debians.readAll());
}

TEST_F(PackageTest, ControlFieldsNameEverythingAPupilNeeds) {
    const auto field = [](const char* name) {
        return runTool("dpkg-deb", {"-f", kPackage, name}).output.trimmed();
    };
    EXPECT_EQ(field("Package"), "ombrel-mini");
    EXPECT_EQ(field("Version"), "1.9.99");
    EXPECT_EQ(field("Architecture"), "amd64");
    // The sandbox, and what problem packages need: their validators' compilers, their archives.
    EXPECT_EQ(field("Recommends"), "bubblewrap, g++, python3, unzip, zip");
    const QStringList depends = field("Depends").split(", ");
    // The libraries, as dpkg-shlibdeps found them, and what the editor starts or shows.
    for (const char* needed : {"libqt6widgets6", "libqt6gui6", "libqt6core6",
                               "libqscintilla2-qt6-15", "libstdc++6", "libc6"})
        EXPECT_TRUE(std::any_of(depends.begin(), depends.end(),
                                [&](const QString& d) { return d.startsWith(needed); }))
            << needed << " in " << field("Depends").toStdString();
    // Artistic Style is loaded on the first format, so no library list names it.
    for (const char* needed : {"libastyle3", "default-jdk | java-sdk", "qt6-translations-l10n",
                               "fonts-liberation", "xterm | x-terminal-emulator"})
        EXPECT_TRUE(depends.contains(needed)) << needed;
}

TEST_F(PackageTest, PassesDebiansOwnChecks) {
    TempIdeFolder root;
    ASSERT_EQ(runTool("dpkg-deb", {"-x", kPackage, root.path()}).code, 0);
    const Result desktop =
        runTool("desktop-file-validate", {root.file("usr/share/applications/ombrel-mini.desktop")});
    EXPECT_EQ(desktop.code, 0) << desktop.output.toStdString();
    EXPECT_FALSE(desktop.output.contains("error")) << desktop.output.toStdString();
    const Result metainfo =
        runTool("appstreamcli",
                {"validate", "--no-net", root.file("usr/share/metainfo/ombrel-mini.metainfo.xml")});
    EXPECT_EQ(metainfo.code, 0) << metainfo.output.toStdString();

    const Result lintian = runTool("lintian", {"--tag-display-limit", "0", kPackage},
                                   QProcessEnvironment::systemEnvironment(), 300000);
    QStringList findings;
    for (const QString& line : lintian.output.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith("E:") || line.startsWith("W:"))
            findings << line;
    // The one warning kept, named in docs/packaging.md: the helper jars live beside the editor,
    // which finds them in its own folder.
    EXPECT_EQ(
        findings,
        QStringList(
            {"W: ombrel-mini: jar-not-in-usr-share [usr/lib/ombrel-mini/ombrel-checker.jar]",
             "W: ombrel-mini: jar-not-in-usr-share [usr/lib/ombrel-mini/ombrel-stepper.jar]"}))
        << lintian.output.toStdString();
}

// Every file under folder with its mode and SHA-256, to tell that nothing changed there.
QStringList snapshot(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        QFile file(path);
        QByteArray hash;
        if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        entries << QStringLiteral("%1 %2 %3")
                       .arg(path)
                       .arg(info.st_mode, 0, 8)
                       .arg(QString::fromLatin1(hash));
    }
    entries.sort();
    return entries;
}

uid_t ownerOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

// The package unpacked into a temporary root with its program folder read-only, the
// administrator's defaults in a folder of their own, and homes for unprivileged pupils.
class SystemInstallTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        if (IsSkipped())
            return;
        if (::getuid() != 0)
            GTEST_SKIP() << "dropping to a pupil's user needs root";
        ASSERT_TRUE(QFileInfo(kJdk + "/bin/javac").isExecutable());
        // The pupil's program runs from the build folder, which other users must reach.
        ASSERT_EQ(runTool("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                      "test", "-x", kPupil})
                      .code,
                  0)
            << kPupil.toStdString() << " cannot be run by another user: open its folders to all";
        // Pupils must reach the unpacked files: the temporary folders are 0700 by default.
        for (const TempIdeFolder* folder : {&root, &admin})
            ::chmod(QFile::encodeName(folder->path()).constData(), 0755);
        ASSERT_EQ(runTool("dpkg-deb", {"-x", kPackage, root.path()}).code, 0);
        program = root.file("usr/lib/ombrel-mini");
        ASSERT_EQ(runTool("chmod", {"-R", "a-w", program}).code, 0);
        admin.write("ombrel-mini/jdk.ini", kJdk.toUtf8() + "\n\n");
        ::chmod(QFile::encodeName(admin.file("ombrel-mini")).constData(), 0755);
        before = snapshot(program);
        adminBefore = snapshot(admin.path());
    }
    void TearDown() override {
        if (!program.isEmpty())
            runTool("chmod", {"-R", "u+w", program}); // so the temporary root can go
    }

    // Starts the pupil's session as user uid with the home given: the pupil's test named.
    std::unique_ptr<QProcess>
    startPupil(uid_t uid, const TempIdeFolder& home, const QStringList& extra = {},
               const char* test = "EveryCommandKeepsItsFilesAmongThePupilsOwn") {
        ::chown(QFile::encodeName(home.path()).constData(), uid, uid);
        // The session's runtime folder, as logind makes it; without one Qt would make its own
        // in /tmp.
        const QString runtime = home.file(".run");
        QDir().mkpath(runtime);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        ::chown(QFile::encodeName(runtime).constData(), uid, uid);
        QProcessEnvironment environment;
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("HOME", home.path());
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("LANG", "C.UTF-8");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("OMBREL_TEST_OWN_HOME", "1");
        environment.insert("XDG_CONFIG_DIRS", admin.path());
        environment.insert("OMBREL_PROGRAM", program + "/Ombrel-mini");
        environment.insert("OMBREL_ADMIN_JDK", kJdk);
        environment.insert("OMBREL_SHARED_CACHE", sharedCache());
        for (const QString& assignment : extra)
            environment.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
        auto pupil = std::make_unique<QProcess>();
        pupil->setProcessEnvironment(environment);
        pupil->setProcessChannelMode(QProcess::MergedChannels);
        pupil->start("setpriv", {"--reuid=" + QString::number(uid),
                                 "--regid=" + QString::number(uid), "--clear-groups", "--", kPupil,
                                 "--gtest_filter=Pupil." + QString::fromLatin1(test)});
        return pupil;
    }
    static void expectPassed(QProcess& pupil, const char* who) {
        ASSERT_TRUE(pupil.waitForFinished(300000)) << who;
        const QByteArray output = pupil.readAll();
        EXPECT_EQ(pupil.exitCode(), 0) << who << ":\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << who << ":\n" << output.toStdString();
    }
    // Every file the pupil made in their home is theirs.
    static void expectAllOwnedBy(const TempIdeFolder& home, uid_t uid) {
        QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            EXPECT_EQ(ownerOf(path), uid) << path.toStdString();
        }
        EXPECT_GT(files, 0);
    }

    // The unpacked install's /var/cache/ombrel-mini, which the maintainer scripts fill.
    QString sharedCache() const { return root.file("var/cache/ombrel-mini"); }
    // A maintainer script of the package, run as dpkg would, on the unpacked install.
    Result runMaintainerScript(const char* script, const QString& argument) {
        TempIdeFolder control;
        runTool("dpkg-deb", {"-e", kPackage, control.path()});
        QByteArray text = control.read(script);
        text.replace("/usr/lib/ombrel-mini/", QFile::encodeName(program + "/"));
        text.replace("/var/cache/ombrel-mini", QFile::encodeName(sharedCache()));
        control.write(script, text);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("OMBREL_SHARED_CACHE", sharedCache());
        return runTool("sh", {control.file(script), argument}, environment, 300000);
    }
    // An administrator's command of the installed program, run by uid without any display.
    Result runCommand(uid_t uid, const TempIdeFolder& home, const QStringList& arguments) {
        ::chown(QFile::encodeName(home.path()).constData(), uid, uid);
        QProcessEnvironment environment;
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("HOME", home.path());
        environment.insert("LANG", "C.UTF-8");
        environment.insert("XDG_CONFIG_DIRS", admin.path());
        environment.insert("OMBREL_SHARED_CACHE", sharedCache());
        return runTool("setpriv",
                       QStringList{"--reuid=" + QString::number(uid),
                                   "--regid=" + QString::number(uid), "--clear-groups", "--",
                                   program + "/Ombrel-mini"} +
                           arguments,
                       environment);
    }

    TempIdeFolder root, admin;
    QString program;
    QStringList before, adminBefore;
};

// Every entry of /tmp that belongs to uid.
QStringList tmpEntriesOf(uid_t uid) {
    QStringList owned;
    for (const QString& name : QDir("/tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                      QDir::Hidden | QDir::System))
        if (ownerOf("/tmp/" + name) == uid)
            owned << name;
    return owned;
}

TEST_F(SystemInstallTest, APupilWorksAndTheProgramFolderStaysAsInstalled) {
    // A user of the system's own whom no other test runs as, so that what is theirs in /tmp
    // is this session's: the JVM names its perf-data folder by the user's name, which an
    // account without a name would not show.
    const uid_t pupil = 5; // games
    for (const QString& left : tmpEntriesOf(pupil))
        runTool("rm", {"-rf", "/tmp/" + left});
    TempIdeFolder home;
    auto session = startPupil(pupil, home);
    expectPassed(*session, "pupil");
    // The checker, the test run's compile and run left nothing in the shared /tmp (the home
    // the test gave the pupil is there).
    EXPECT_EQ(tmpEntriesOf(pupil), QStringList{QFileInfo(home.path()).fileName()});
    EXPECT_EQ(snapshot(program), before);
    EXPECT_EQ(snapshot(admin.path()), adminBefore);
    EXPECT_EQ(ownerOf(home.file(".config/ombrel-mini/ombrel-mini.conf")), pupil);
    EXPECT_EQ(ownerOf(home.file(".config/ombrel-mini/key_java.changes")), pupil);
    expectAllOwnedBy(home, pupil);
}

// The administrator changes the defaults after a pupil saved only the terminal: the new JDK
// and word reach the pupil, whose own word stays, and a terminal fixed in policy.ini wins.
TEST_F(SystemInstallTest, TheAdministratorsLaterChangesReachAPupilWhoSavedOnlyTheTerminal) {
    TempIdeFolder home;
    admin.write("ombrel-mini/key_java.ini", "for\nwhile\n");
    auto first = startPupil(65534, home);
    expectPassed(*first, "first session");

    // The same JDK under another of its names, so that it still runs; a new word; the
    // terminal fixed to the administrator's.
    const QString otherJdk = "/usr/lib/jvm/java-1.17.0-openjdk-amd64";
    admin.write("ombrel-mini/jdk.ini", (otherJdk + "\nuxterm\n").toUtf8());
    admin.write("ombrel-mini/key_java.ini", "for\nwhile\nScanner\n");
    admin.write("ombrel-mini/policy.ini", "terminal = fixed\n");
    auto next = startPupil(65534, home,
                           {"OMBREL_ADMIN_JDK=" + otherJdk, "OMBREL_ADMIN_TERMINAL=uxterm",
                            "OMBREL_ADMIN_WORD=Scanner"},
                           "TheAdministratorsLaterChangesReachThePupil");
    expectPassed(*next, "next session");
    expectAllOwnedBy(home, 65534);
}

// Two pupils at once, each with the error check and a test run. The second finds a cache
// folder of its name that the first pupil made, open to all: it must not be used.
TEST_F(SystemInstallTest, TwoPupilsAtOnceShareNothing) {
    TempIdeFolder first, second;
    const QString planted = second.file(".cache/ombrel-mini");
    ASSERT_TRUE(QDir().mkpath(planted));
    ::chown(QFile::encodeName(second.file(".cache")).constData(), 65533, 65533);
    ::chown(QFile::encodeName(planted).constData(), 65534, 65534);
    ::chmod(QFile::encodeName(planted).constData(), 0777);

    auto a = startPupil(65534, first);
    auto b = startPupil(65533, second, {"OMBREL_FOREIGN_CACHE=" + planted});
    expectPassed(*a, "first pupil");
    expectPassed(*b, "second pupil");
    EXPECT_EQ(snapshot(program), before);
    expectAllOwnedBy(first, 65534);
    EXPECT_TRUE(QDir(planted).isEmpty()) << "the second pupil wrote into the first one's folder";
    // Apart from the planted folder, everything in the second home is the second pupil's.
    ::chown(QFile::encodeName(planted).constData(), 65533, 65533);
    expectAllOwnedBy(second, 65533);
}

// The package's postinst makes the shared archive for the default JDK; a pupil's first check
// maps it, makes none of its own, and answers as fast as from a warm archive of its own; the
// postrm's purge removes it.
TEST_F(SystemInstallTest, TheSharedCacheIsMadeByTheInstallAndUsedByPupils) {
    const Result configured = runMaintainerScript("postinst", "configure");
    EXPECT_EQ(configured.code, 0) << configured.output.toStdString();
    EXPECT_EQ(configured.output, "") << "postinst said something: the cache was not made";
    const QStringList archives = QDir(sharedCache()).entryList({"checker-*"}, QDir::Files);
    ASSERT_EQ(archives.size(), 1) << QDir(sharedCache()).entryList().join(' ').toStdString();
    struct stat info {};
    ::stat(QFile::encodeName(sharedCache() + "/" + archives[0]).constData(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0644u);

    // Warm and own first: a pupil of another user whose earlier session made its own archive
    // (no shared one: the shared folder is elsewhere, empty).
    TempIdeFolder elsewhere, ownHome, sharedHome;
    ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755);
    auto cold = startPupil(65533, ownHome, {"OMBREL_SHARED_CACHE=" + elsewhere.path()});
    expectPassed(*cold, "pupil making their own archive");
    const auto firstAnswer = [](QProcess& pupil, const char* who) {
        EXPECT_TRUE(pupil.waitForFinished(300000)) << who;
        const QString output = QString::fromUtf8(pupil.readAll());
        EXPECT_EQ(pupil.exitCode(), 0) << who << ":\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << who << ":\n" << output.toStdString();
        const qsizetype at = output.indexOf("FIRST_ANSWER_MS=");
        return at < 0 ? -1 : output.mid(at + 16).section('\n', 0, 0).toInt();
    };
    auto warm = startPupil(65533, ownHome,
                           {"OMBREL_SHARED_CACHE=" + elsewhere.path(), "OMBREL_EXPECT_ARCHIVE=own"},
                           "TheFirstCheckStartsFromTheArchiveExpected");
    const int warmMs = firstAnswer(*warm, "pupil with their own archive");
    auto shared = startPupil(65534, sharedHome, {"OMBREL_EXPECT_ARCHIVE=shared"},
                             "TheFirstCheckStartsFromTheArchiveExpected");
    const int sharedMs = firstAnswer(*shared, "pupil with the shared archive");
    ASSERT_GT(warmMs, 0);
    ASSERT_GT(sharedMs, 0);
    std::printf("first answer: %d ms with the shared archive, %d ms with a warm own one\n",
                sharedMs, warmMs);
    // The same archive mapped from another folder: only the machine's noise between the two.
    EXPECT_LE(sharedMs, warmMs * 3 / 2 + 300);
    EXPECT_EQ(snapshot(program), before);

    const Result purged = runMaintainerScript("postrm", "purge");
    EXPECT_EQ(purged.code, 0) << purged.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sharedCache()));
}

// --help, --version and --check-setup as a pupil without a display, each with exit 0.
TEST_F(SystemInstallTest, TheAdministratorsCommandsNeedNoDisplay) {
    TempIdeFolder home;
    const Result help = runCommand(65534, home, {"--help"});
    EXPECT_EQ(help.code, 0) << help.output.toStdString();
    for (const char* option : {"--help", "--version", "--check-setup", "--check-class", "--csv",
                               "--html", "--trust-checker"})
        EXPECT_TRUE(help.output.contains(QString::fromUtf8(option))) << option;
    EXPECT_TRUE(help.output.startsWith("Использование:")) << help.output.toStdString();

    const Result version = runCommand(65534, home, {"--version"});
    EXPECT_EQ(version.code, 0) << version.output.toStdString();
    EXPECT_TRUE(version.output.startsWith("Ombrel-mini 1.9.99\nJDK: " + kJdk + " (Java 17"))
        << version.output.toStdString();
    EXPECT_TRUE(version.output.contains("\nПесочница bwrap: ")) << version.output.toStdString();

    runMaintainerScript("postinst", "configure");
    const Result setup = runCommand(65534, home, {"--check-setup"});
    EXPECT_EQ(setup.code, 0) << setup.output.toStdString();
    const QStringList lines = setup.output.split('\n', Qt::SkipEmptyParts);
    const QString expected[] = {
        "Режим: установка в систему " + program + "/ (настройки у каждого пользователя) — OK",
        "Настройки JDK и терминала (jdk.ini): " + admin.file("ombrel-mini/jdk.ini") +
            " (файл администратора) — OK",
        "Список слов (key_java.ini): " + program + "/key_java.ini (файл из папки программы) — OK",
        "Свои значения пользователя поверх них: нет: всё как задал администратор — OK",
        "Закреплено администратором (policy.ini): ничего: нет policy.ini — OK",
        "JDK: " + kJdk + " (Java 17",
        "Терминал: ",
        "Песочница bwrap: ",
        "Общий кэш проверки ошибок: " + sharedCache() + "/checker-",
        "Свои папки пользователя: " + home.file(".config/ombrel-mini") + ", ",
        "Журнал последнего запуска: " + home.file(".local/state/ombrel-mini/log") +
            " (ещё не было запуска окна) — OK",
    };
    ASSERT_EQ(lines.size(), int(std::size(expected))) << setup.output.toStdString();
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expected[i]) && lines[i].endsWith(" — OK"))
            << lines[i].toStdString();
    // A JDK the administrator names that is not there: the reason, and exit 1.
    admin.write("ombrel-mini/jdk.ini", "/nowhere/jdk\n\n");
    const Result broken = runCommand(65534, home, {"--check-setup"});
    EXPECT_EQ(broken.code, 1) << broken.output.toStdString();
    EXPECT_TRUE(broken.output.contains("JDK:  — нет javac (/nowhere/jdk/bin/javac)"))
        << broken.output.toStdString();
}

} // namespace
