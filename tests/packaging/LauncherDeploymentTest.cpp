/*
 * Checks the text of the launcher's settings file and of the desktop entry that starts the editor.
 * Two tests compare whole files written through TextFiles. The other two share kExecCases, a table
 * of awkward folder names: one compares the Exec and Path lines with the expected escapes, the
 * other hands the same entries to desktop-file-validate, so the table is also held against an
 * outside judge.
 */
#include "packaging/LauncherDeployment.h"
#include "TempIdeFolder.h"
#include "app/TextFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using namespace LauncherDeployment;

// The launcher settings go by position: JDK folder first, main class second, then a fixed note. An
// empty JDK folder still takes up its line, so "Main" stays on the second one.
TEST(LauncherDeploymentTest, SettingsFileIsByteExact) {
    TempIdeFolder folder;
    const QByteArray note = "\n\n\n"
                            "#################################################\n"
                            "\n"
                            "1 - path jdk/jre\n"
                            "2 - main class\n"
                            "\n"
                            "################################################# \n";
    TextFiles::writeLines(folder.file("a.ini"), LauncherSettingsLines("/opt/jdk", "app.demo.Main"));
    TextFiles::writeLines(folder.file("b.ini"), LauncherSettingsLines("", "Main"));
    EXPECT_EQ(folder.read("a.ini"), "/opt/jdk\napp.demo.Main\n" + note);
    EXPECT_EQ(folder.read("b.ini"), "\nMain\n" + note);
}

TEST(LauncherDeploymentTest, DesktopEntryForAnOrdinaryFolderIsByteExact) {
    TempIdeFolder folder;
    TextFiles::writeLines(folder.file("e.desktop"), DesktopEntryLines("/opt/ide/"));
    EXPECT_EQ(folder.read("e.desktop"), "[Desktop Entry]\n"
                                        "Name=Ombrel-mini\n"
                                        "Name[ru]=Ombrel-mini\n"
                                        "Type=Application\n"
                                        "NoDisplay=false\n"
                                        "Exec=/opt/ide/Ombrel-mini\n"
                                        "Icon=/opt/ide/Ombrel.png\n"
                                        "Icon[ru]=/opt/ide/Ombrel.png\n"
                                        "Hidden=false\n"
                                        "Path=/opt/ide/\n"
                                        "Terminal=false\n"
                                        "StartupNotify=false\n"
                                        "Categories=Application;Development\n");
}

// Exec is escaped twice: a backslash goes before each special character inside the quotes, then
// every backslash is doubled for the file. The folder a\b thus has four backslashes in Exec,
// written as eight in the C++ literal. Path gets only the doubling, so two. A percent sign is
// doubled in Exec alone and needs no quotes by itself.
struct ExecCase {
    const char* ideDir;
    const char* exec; // the Exec value as the file holds it
    const char* path; // the Path value
};

// Folders a pupil may really have: a blank, quotes, a backslash, "$", "`", "%", Cyrillic.
const ExecCase kExecCases[] = {
    {"/opt/ide/", "/opt/ide/Ombrel-mini", "/opt/ide/"},
    {"/home/ученик/ide/", "/home/ученик/ide/Ombrel-mini", "/home/ученик/ide/"},
    {"/home/u/my ide/", "\"/home/u/my ide/Ombrel-mini\"", "/home/u/my ide/"},
    {"/home/u/$HOME/", "\"/home/u/\\\\$HOME/Ombrel-mini\"", "/home/u/$HOME/"},
    {"/home/u/`id`/", "\"/home/u/\\\\`id\\\\`/Ombrel-mini\"", "/home/u/`id`/"},
    {"/home/u/a\\b/", "\"/home/u/a\\\\\\\\b/Ombrel-mini\"", "/home/u/a\\\\b/"},
    {"/home/u/\"q\"/", "\"/home/u/\\\\\"q\\\\\"/Ombrel-mini\"", "/home/u/\"q\"/"},
    {"/home/u/it's/", "\"/home/u/it's/Ombrel-mini\"", "/home/u/it's/"},
    {"/home/u/a;b&c|d/", "\"/home/u/a;b&c|d/Ombrel-mini\"", "/home/u/a;b&c|d/"},
    {"/home/u/100%/", "/home/u/100%%/Ombrel-mini", "/home/u/100%/"},
    {"/home/u/50% off/", "\"/home/u/50%% off/Ombrel-mini\"", "/home/u/50% off/"},
};

TEST(LauncherDeploymentTest, ExecQuotesReservedCharacters) {
    for (const ExecCase& c : kExecCases) {
        SCOPED_TRACE(c.ideDir);
        const QStringList lines = DesktopEntryLines(QString::fromUtf8(c.ideDir));
        ASSERT_EQ(lines.size(), 13);
        EXPECT_EQ(lines[5], "Exec=" + QString::fromUtf8(c.exec));
        EXPECT_EQ(lines[9], "Path=" + QString::fromUtf8(c.path));
    }
}

TEST(LauncherDeploymentTest, DesktopFileValidateAcceptsTheEntry) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is missing (package desktop-file-utils)";
    TempIdeFolder folder;
    for (const ExecCase& c : kExecCases) {
        SCOPED_TRACE(c.ideDir);
        // The validator wants the .desktop ending. Each row overwrites the same file.
        const QString file = folder.file("Ombrel-mini.desktop");
        TextFiles::writeLines(file, DesktopEntryLines(QString::fromUtf8(c.ideDir)));
        QProcess process;
        // Puts both output channels into one report, so a complaint is found whichever way it was
        // printed.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(validator, {file});
        // Stops here on a timeout, since the exit code means nothing before the process has ended.
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString report = QString::fromUtf8(process.readAll());
        EXPECT_EQ(process.exitCode(), 0) << report.toStdString();
        EXPECT_FALSE(report.contains("error")) << report.toStdString();
    }
}

} // namespace
