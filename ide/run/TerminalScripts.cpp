/*
 * Builds bash scripts as lists of lines, writes them out, and builds the quoted path by which a
 * terminal runs one. The line builders touch no file; each Write function hands its builder's
 * result to TextFiles::writeLines. The compile-and-run script and the run-only script share the
 * tail from runPart. Tool paths, file names and run targets pass through ShellWord on their way
 * into a line.
 */
#include "run/TerminalScripts.h"

#include "app/TextFiles.h"

namespace TerminalScripts {

namespace {

// The text goes between double quotes unescaped, so it must hold no double quote, dollar sign,
// backquote or backslash. The callers here pass only dashes and fixed captions.
QString echoLine(const QString& text) {
    return "echo \"" + text + "\"";
}
QString banner(int before, const char* text, int after) {
    return echoLine(QString(before, '-') + QString::fromUtf8(text) + QString(after, '-'));
}

// Both spacers print a line with one blank; bash drops the blank after the closing quote, so they
// differ only in the script's text.
const QString kSpacer = QStringLiteral("echo \" \" ");
const QString kShortSpacer = QStringLiteral("echo \" \"");
// The banners for compiling and running come out as wide as this rule: 24 + 12 + 29 = 65 for the
// javac version, 17 + 21 + 27 = 65 for the run. A changed caption needs new dash counts.
const QString kRule = echoLine(QString(65, '-'));
const QString kJavacVersion = banner(24, "Версия javac", 29);
const QString kJavaVersion = banner(21, "Версия java ", 32);
const QString kCompile = banner(18, "Компиляция java программы", 22);
const QString kCompileEnd = banner(19, "Конец компиляции java программы", 15);
const QString kRun = banner(17, "Запуск java программы", 27);
const QString kRunEnd = banner(15, "Конец работы java программы", 23);
const QString kShebang = QStringLiteral("#!/bin/bash");
const QString kWaitForEnter = QStringLiteral("read p");

// Prefix and name are joined before quoting, so a JDK folder with a blank in it still gives one
// word for bash.
QString tool(const Environment& env, const QString& name) {
    return ShellWord(ToolPrefix(env) + name);
}

// Both scripts end alike: the runtime's version, the program itself, and the wait for Enter.
QStringList runPart(const Environment& env, const QString& runTarget) {
    return {kJavaVersion, kSpacer, tool(env, env.JavaTool) + " -version ",
            kSpacer,      kRule,   kSpacer,
            kRun,         kSpacer, tool(env, env.JavaTool) + " " + ShellWord(runTarget),
            kSpacer,      kRunEnd, kSpacer,
            kWaitForEnter};
}

} // namespace

// Nothing is put between the parts or before the tool name, so the separators have to be in JdkDir
// and BinSubdir themselves.
QString ToolPrefix(const Environment& env) {
    return env.JdkDir.isEmpty() ? QString() : env.JdkDir + env.BinSubdir;
}

// One special character is enough to quote the whole text. A single quote inside closes the quoted
// part, adds an escaped quote and opens a new part: it's becomes 'it'\''s'. Empty text comes back
// empty.
QString ShellWord(const QString& text) {
    static const QString special = QStringLiteral(" \t\n\r'\"$`\\;&|<>()*?[]{}#~!");
    for (const QChar c : text) {
        if (special.contains(c)) {
            QString quoted = text;
            // This must happen before the outer quotes are added, or they would be replaced too.
            quoted.replace('\'', QStringLiteral("'\\''"));
            return '\'' + quoted + '\'';
        }
    }
    return text;
}

QStringList CompileRunScriptLines(const Environment& env, const QString& sourceFileName,
                                  const QString& runTarget, const QString& classOutputOption) {
    // classOutputOption goes in unquoted, so bash cuts it at blanks and one string can carry an
    // option and its value; the source file name is quoted and stays one argument.
    return QStringList{kShebang,
                       "",
                       kSpacer,
                       kSpacer,
                       kSpacer,
                       kSpacer,
                       kJavacVersion,
                       kSpacer,
                       tool(env, env.JavacTool) + " -version ",
                       kShortSpacer,
                       kRule,
                       kCompile,
                       kSpacer,
                       tool(env, env.JavacTool) + " " + classOutputOption + " -encoding utf8 " +
                           ShellWord(sourceFileName),
                       kSpacer,
                       kCompileEnd,
                       kShortSpacer} +
           runPart(env, runTarget);
}

QString ClassFilePath(const QString& packageName, const QString& mainClassName) {
    const QString classFile = mainClassName + ".class";
    // Without a package no slash may come first, or the path would start at the file system's
    // root.
    if (packageName.isEmpty())
        return classFile;
    return QString(packageName).replace('.', '/') + '/' + classFile;
}

// A path from ClassFilePath is relative, so bash has to run this script with the source folder as
// its working directory.
QStringList JdepsScriptLines(const Environment& env, const QString& classFilePath) {
    // The jdeps path is the JDK's even when JdkDir is '' (then /bin/jdeps): unlike the
    // compile scripts, this one never asks the PATH.
    return {kShebang,
            kShortSpacer,
            banner(24, "jdeps", 29),
            kShortSpacer,
            ShellWord(env.toolPath("jdeps")) + " " + ShellWord(classFilePath),
            kShortSpacer,
            echoLine(QString(58, '-')),
            kWaitForEnter};
}

QStringList FileRunScriptLines(const Environment& env, const QString& runTarget) {
    return QStringList{kShebang, "", kSpacer, kSpacer} + runPart(env, runTarget);
}

void WriteCompileRunScript(const Environment& env, const QString& sourceFileName,
                           const QString& runTarget, const QString& classOutputOption) {
    TextFiles::writeLines(env.CompileRunScript,
                          CompileRunScriptLines(env, sourceFileName, runTarget, classOutputOption));
}

void WriteFileRunScript(const Environment& env, const QString& runTarget) {
    TextFiles::writeLines(env.FileRunScript, FileRunScriptLines(env, runTarget));
}

// The jdeps command passes the same constant to the terminal, so the name written and the name run
// stay equal.
void WriteJdepsScript(const Environment& env, const QString& classFilePath) {
    TextFiles::writeLines(kJdepsScript, JdepsScriptLines(env, classFilePath));
}

// A backslash goes before each of the four characters that stay special between double quotes:
// /home/a$b with 0_jdeps.sh gives "/home/a\$b"/0_jdeps.sh. The script name stands outside the
// quotes and is not escaped, so it has to be a plain word.
QString TerminalCommandText(const QString& folder, const QString& scriptName) {
    QString escaped;
    for (const QChar c : folder) {
        if (c == '"' || c == '$' || c == '`' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return '"' + escaped + "\"/" + scriptName;
}

} // namespace TerminalScripts
