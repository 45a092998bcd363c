#pragma once

#include "app/FileStamp.h"

#include <QString>

// The process-wide record of tool names, script names and folders. Every field is a plain
// string stored exactly as built: folders are joined by concatenation, never normalised, so a
// JDK folder typed with a trailing "/" gives ".../jdk-17//bin/javac" as the pupil wrote it.
struct Environment {
    QString PlatformTag = "linux";
    QString TerminalProgram;
    QString DirSep = "/";
    QString BinSubdir = "/bin/";
    QString CompileRunScript = "0_compile_run.sh";
    QString FileRunScript = "0_file_run.sh";
    QString JShellProgram = "jshell";
    QString JavacTool = "javac";
    QString JavaTool = "java";
    QString JavaGuiTool = "java";
    QString IdeExePath;
    QString IdeDir;
    QString JdkDir;
    QString VersionText;

    // A tool the editor starts itself: JdkDir + BinSubdir + name, so an empty JdkDir gives
    // /bin/javac and no PATH search.
    QString toolPath(const QString& tool) const { return JdkDir + BinSubdir + tool; }
};

// What the pupil is editing. ActiveFile may be '' or, when given so on the command line, a
// relative name; ActiveDir always ends with "/".
struct EditingState {
    QString ActiveFile;
    QString ActiveDir;
    QString ActiveFileName;
    QString PackageName;
    QString ClassOutputOption;
    // The file the editor's text was last loaded from or saved to, as it was then: a save to
    // that file first checks that no other program has changed it since.
    FileStamp LoadedFile;
};

// The one owner of the process-wide state; the windows are given a reference to it.
struct Session {
    Environment env;
    EditingState editing;
};
