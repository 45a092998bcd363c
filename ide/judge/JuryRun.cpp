/*
 * Lays a test's input, answer and received output under fixed names in one folder, then starts a
 * jury program with that folder among its read-only ones. PrepareFolder comes first, then Lay for
 * each test, then Start with the Files that Lay filled in.
 */
#include "judge/JuryRun.h"

#include "judge/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace JuryRun {

namespace {
// Writes bytes, or the file at from, to the file to, which becomes readable by all.
bool writeFile(const QString& to, const QString& from, const QByteArray& bytes) {
    // QFile::copy refuses to overwrite, so the last test's file has to go first.
    QFile::remove(to);
    bool ok = false;
    if (!from.isEmpty()) {
        ok = QFile::copy(from, to);
    } else {
        QFile file(to);
        // The flush makes a write that fails only on leaving the buffer count here.
        ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
             file.write(bytes) == bytes.size() && file.flush();
    }
    return ok && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther);
}
} // namespace

bool Lay(const QString& folder, const TestCase& test, const QByteArray& received, Files* files) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QDir dir(folder);
    Files laid{dir.filePath(QStringLiteral("input.txt")),
               dir.filePath(QStringLiteral("answer.txt")),
               dir.filePath(QStringLiteral("output.txt"))};
    // Only the test's own regular files are copied; a missing answer is an empty one.
    const auto regular = [](const QString& path) {
        // An empty result sends writeFile to its bytes branch, which with {} creates an empty
        // file.
        return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
    };
    if (!writeFile(laid.input, regular(test.inputPath), {}) ||
        !writeFile(laid.answer, regular(test.answerPath), {}) ||
        !writeFile(laid.output, QString(), received))
        return false;
    *files = laid;
    return true;
}

void PrepareFolder(const QString& folder) {
    Sandbox::OpenToNobody(folder);
}

void Start(ProgramRun& run, const QString& java, const QStringList& arguments,
           const QStringList& classFolders, const Files& files, const ProgramRun::Limits& limits) {
    Sandbox::Setup cage{Sandbox::Level::Confine, classFolders};
    // The output's folder stands for all three files, since Lay puts them side by side.
    cage.readOnly << Sandbox::JdkHomeOf(java) << QFileInfo(files.output).absolutePath();
    // Both settings precede start(), which copies them into its request.
    run.setSandbox(cage);
    run.setInputInFolder(false);
    run.start(java, arguments, QString(), limits);
}

} // namespace JuryRun
