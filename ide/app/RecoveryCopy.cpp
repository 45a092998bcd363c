#include "app/RecoveryCopy.h"

#include "app/CommandError.h"
#include "app/Paths.h"
#include "app/RecoveryTexts.h"
#include "app/TextFiles.h"
#include "app/UserFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <unistd.h>

namespace Recovery {

namespace {

constexpr char kMagic[] = "Ombrel-mini recovery copy 1";
// The keys end in a blank, so headerValue returns the bare value. A key with nothing after it
// gives an empty value, not nullopt, which is how a text without a file passes through Decode.
constexpr char kActiveFile[] = "ActiveFile ";
constexpr char kWritten[] = "Written ";
constexpr char kLength[] = "Length ";
// WriterOf spells this suffix out again in its pattern.
constexpr char kSuffix[] = ".recovery";

// The value of a header line that starts with key; nullopt when it does not.
std::optional<QByteArray> headerValue(const QByteArray& line, const char* key) {
    if (!line.startsWith(key))
        return std::nullopt;
    return line.mid(int(qstrlen(key)));
}

} // namespace

QString Folder() {
    const QString state = UserFiles::StateFolder();
    return state.isEmpty() ? QString() : state + "/recovery";
}

EditorProcess ThisProcess() {
    const qint64 pid = qint64(getpid());
    return {pid, StartTimeOf(pid).value_or(QByteArray())};
}

std::optional<QByteArray> StartTimeOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name in brackets may hold blanks and brackets; the fields after its last
    // ")" start with field 3, so the start time, field 22, is the twentieth of them.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    // value() gives an empty array when the line has too few fields, where plain indexing would
    // run past the end.
    return fields.value(19);
}

// Both parts must match: if pid 4211 now belongs to a process with another start time, the writer
// has ended and its number was reused.
bool IsRunning(const EditorProcess& process) {
    const std::optional<QByteArray> started = StartTimeOf(process.pid);
    return started && *started == process.startTime;
}

// Pid 4211, start time 98765 and editor 1 give "4211-98765-1.recovery".
QString FileName(const EditorProcess& process, int editor) {
    return QStringLiteral("%1-%2-%3%4")
        .arg(process.pid)
        .arg(QString::fromLatin1(process.startTime))
        .arg(editor)
        .arg(QLatin1String(kSuffix));
}

std::optional<EditorProcess> WriterOf(const QString& fileName) {
    // Compiled once and kept, as WriterOf is called for each candidate in the folder. The editor
    // number has to be there but is not captured, since the process alone tells whether the writer
    // still runs.
    static const QRegularExpression name(QStringLiteral("^([0-9]+)-([0-9]+)-[0-9]+\\.recovery$"));
    const QRegularExpressionMatch match = name.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    return EditorProcess{match.captured(1).toLongLong(), match.captured(2).toLatin1()};
}

QByteArray Encode(const Copy& copy) {
    QByteArray bytes;
    bytes += kMagic;
    bytes += '\n';
    // Percent-encoded, so that a line end in a file name cannot end the header line.
    bytes += kActiveFile + copy.activeFile.toUtf8().toPercentEncoding("/") + '\n';
    // UTC keeps the moment unambiguous if the time zone changes before the copy is read;
    // RestoreQuestion converts it back to local time.
    bytes += kWritten + copy.written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    // The length in bytes lets Decode notice a text that was cut short or has grown.
    bytes += kLength + QByteArray::number(copy.text.size()) + '\n';
    bytes += '\n';
    bytes += copy.text;
    return bytes;
}

std::optional<Copy> Decode(const QByteArray& bytes) {
    // The first blank line ends the header. The encoded file name cannot contain a line feed, so
    // this is the separator from Encode, and blank lines inside the text do no harm.
    const int headerEnd = bytes.indexOf("\n\n");
    if (headerEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = bytes.left(headerEnd).split('\n');
    // The magic line and the three keyed lines, in the order Encode writes them; a header line
    // added there needs a new count here.
    if (lines.size() != 4 || lines[0] != kMagic)
        return std::nullopt;
    const auto activeFile = headerValue(lines[1], kActiveFile);
    const auto written = headerValue(lines[2], kWritten);
    const auto length = headerValue(lines[3], kLength);
    if (!activeFile || !written || !length)
        return std::nullopt;
    Copy copy;
    copy.activeFile = QString::fromUtf8(QByteArray::fromPercentEncoding(*activeFile));
    copy.written = QDateTime::fromString(QString::fromLatin1(*written), Qt::ISODateWithMs);
    copy.text = bytes.mid(headerEnd + 2);
    bool isNumber = false;
    // The order of the tests matters: toLongLong sets isNumber before it is read. The flag is
    // needed because a malformed length converts to 0, which would match an empty text.
    if (!copy.written.isValid() || length->toLongLong(&isNumber) != copy.text.size() || !isNumber)
        return std::nullopt;
    return copy;
}

bool Write(const QString& path, const Copy& copy) {
    // The pupil's text is nobody else's to read, nor a folder someone else made to hold it.
    if (!UserFiles::MakeOwnFolder(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Encode(copy);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::vector<LeftCopy> LeftByStoppedEditors(const QString& folder) {
    std::vector<LeftCopy> left;
    if (folder.isEmpty())
        return left; // no folder of the user's own, not the working folder
    // This runs on every start, where the folder is mostly missing or empty: no name filter,
    // whose pattern alone would cost more than the look at the folder.
    for (QDirIterator entries(folder, QDir::Files); entries.hasNext();) {
        const QString path = entries.next();
        if (!path.endsWith(QLatin1String(kSuffix)))
            continue;
        const std::optional<EditorProcess> writer = WriterOf(entries.fileName());
        if (!writer || IsRunning(*writer))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (std::optional<Copy> copy = Decode(file.readAll()))
            left.push_back({path, std::move(*copy)});
    }
    std::stable_sort(left.begin(), left.end(), [](const LeftCopy& a, const LeftCopy& b) {
        return a.copy.written > b.copy.written;
    });
    return left;
}

QString SaveQuestion(const QString& activeFile) {
    if (activeFile.isEmpty())
        return QString::fromUtf8(RecoveryTexts::kSaveNewText);
    return QString::fromUtf8(RecoveryTexts::kSaveChangesInFile).arg(Paths::fileNameOf(activeFile));
}

std::optional<QDateTime> FileNewerThan(const Copy& copy) {
    if (copy.activeFile.isEmpty())
        return std::nullopt;
    const QFileInfo file(copy.activeFile);
    // A file changed at exactly the time of the copy does not count as newer.
    if (!file.isFile() || file.lastModified() <= copy.written)
        return std::nullopt;
    return file.lastModified();
}

bool SameAsFile(const Copy& copy) {
    if (copy.activeFile.isEmpty())
        return false;
    QByteArray bytes;
    try {
        bytes = TextFiles::readBytes(copy.activeFile, copy.text.size() * 2 + 1);
    } catch (const CommandError&) {
        return false; // gone, unreadable, no regular file, or far longer than the copy
    }
    // A save ends every line with LF; a copy of the text just saved still has its own ends.
    return bytes == copy.text || bytes == TextFiles::withLineFeeds(copy.text);
}

QString RestoreQuestion(const Copy& copy) {
    const QString format = QString::fromUtf8(RecoveryTexts::kRestoreTimeFormat);
    const QString time = copy.written.toLocalTime().toString(format);
    if (copy.activeFile.isEmpty())
        return QString::fromUtf8(RecoveryTexts::kRestoreNewText).arg(time);
    const QString name = Paths::fileNameOf(copy.activeFile);
    if (const auto newer = FileNewerThan(copy))
        return QString::fromUtf8(RecoveryTexts::kRestoreFileNewerOnDisk)
            .arg(name, time, newer->toLocalTime().toString(format));
    // Name and time go into one arg() call, which fills both places at once; in chained calls a
    // "%2" inside the file name would be taken for a place to fill.
    return QString::fromUtf8(RecoveryTexts::kRestoreFile).arg(name, time);
}

} // namespace Recovery
