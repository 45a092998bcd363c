#pragma once

#include "EnvironmentGuard.h"
#include "WindowFixture.h"
#include "WaitUntil.h"
#include "io/IoPanel.h"
#include "run/DirectCommands.h"

#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

// The two ways a pupil runs a program in a real terminal window, for any emulator. The main
// window itself stays offscreen; the terminal uses the display.

// The compile button with `terminalSetting` in jdk.ini: the script compiles and runs a program
// in the folder `folderName` below the IDE folder, which writes a result file.
inline void ExpectScriptRunsInTheTerminal(const QString& terminalSetting,
                                          const QString& folderName) {
    WindowFixture f;
    f.ide.write("jdk.ini", ("\n" + terminalSetting + "\n").toUtf8());
    const QString folder = f.ide.makeDir(folderName);
    const QString source =
        f.ide.write(folderName + "/Writer.java",
                    "import java.nio.file.*;\n"
                    "public class Writer {\n"
                    "    public static void main(String[] a) throws Exception {\n"
                    "        Files.writeString(Path.of(\"result.txt\"), \"готово\");\n"
                    "    }\n"
                    "}\n");
    f.start({source});
    f.trigger("cmd.script_compile_run");
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();

    EXPECT_EQ(QString::fromUtf8(WaitForFileBytes(folder + "/result.txt", "готово", 60000)),
              "готово")
        << "the program never ran in " << terminalSetting.toStdString();
    // The terminal still waits for Enter; it ends with the X server.
}

// The input/output panel with the terminal that detection finds: the compile waits for its
// window to close, the run does not. The program in `folderName` reads input.txt and writes
// output.txt.
inline void ExpectPanelCompilesAndRuns(const QString& folderName) {
    WindowFixture f;
    f.ide.makeDir(folderName);
    const QString source =
        f.ide.write(folderName + "/Main.java",
                    "import java.util.*;\n"
                    "import java.io.*;\n"
                    "public class Main {\n"
                    "    public static void main(String[] args) throws Exception {\n"
                    "        Scanner sc = new Scanner(new File(\"input.txt\"));\n"
                    "        PrintWriter pw = new PrintWriter(new File(\"output.txt\"));\n"
                    "        pw.println(\"Сумма \" + (sc.nextInt() + sc.nextInt()));\n"
                    "        pw.close();\n"
                    "    }\n"
                    "}\n");
    f.start({source});
    f.trigger("cmd.toggle_io");
    f.window->ioPanel()->input()->insertPlainText("40 2"); // typed: a changed page is written
    f.trigger("cmd.io_save");
    f.trigger("cmd.compile");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // The compile goes on beside the window until its terminal closes.
    EXPECT_TRUE(WaitUntil([] { return !DirectCommands::Compiling(); }, 60000));
    EXPECT_TRUE(QFile::exists(f.ide.file(folderName + "/Main.class")));

    f.trigger("cmd.io_run");
    ASSERT_EQ(WaitForFileBytes(f.ide.file(folderName + "/output.txt"), "Сумма 42\n", 60000),
              "Сумма 42\n")
        << "the program never ran in the terminal";
    f.trigger("cmd.io_reload");
    EXPECT_EQ(f.window->ioPanel()->output()->toPlainText(), "Сумма 42");
}
