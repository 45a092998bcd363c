/*
 * Keeps a short log of one start in the user's state folder. Begin empties the file and resets the
 * count, Add appends until the limit, and the Qt message handler feeds Add before passing the
 * message on. The file is opened and closed for each line, so no descriptor stays open between
 * them.
 */
#include "app/StartLog.h"

#include "app/AppTexts.h"
#include "app/UserFiles.h"

#include <QDateTime>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace StartLog {

namespace {

// Counts the lines Add tried to write, whether or not they reached the file.
int linesWritten = 0;
QtMessageHandler qtHandler = nullptr;

void write(const QByteArray& line, int flags) {
    const QString path = Path();
    if (path.isEmpty() || !UserFiles::MakeOwnFolder(UserFiles::StateFolder()))
        return;
    // Never through a link another user planted; the user's alone.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
    if (fd < 0)
        return;
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    (void)written; // a log that cannot be written is no reason to stop
    ::close(fd);
}

QByteArray stamped(const QString& what) {
    QString line = what;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The cut comes before the time is put in front and before UTF-8, so it limits the characters
    // of the text, not the bytes of the line.
    line = line.left(kMaxLineLength);
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")).toUtf8() +
           line.toUtf8() + '\n';
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Compares six characters, so "qt.qpa.xcb" and the like match as well.
    const bool platform = context.category && qstrncmp(context.category, "qt.qpa", 6) == 0;
    if (type == QtCriticalMsg || type == QtFatalMsg || (type == QtWarningMsg && platform))
        Add(message);
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

QString Path() {
    const QString state = UserFiles::StateFolder();
    return state.isEmpty() ? QString() : state + QStringLiteral("/log");
}

void Begin() {
    linesWritten = 0;
    // Not counted by linesWritten, so a start leaves at most 51 lines.
    write(stamped(QString::fromUtf8(AppTexts::kLogStart).arg(::getpid())), O_TRUNC);
}

void Add(const QString& what) {
    if (what.trimmed().isEmpty() || linesWritten >= kMaxLines)
        return;
    ++linesWritten;
    write(stamped(what), O_APPEND);
}

void CatchQtMessages() {
    qtHandler = qInstallMessageHandler(onQtMessage);
}

} // namespace StartLog
