#include "check/CheckerShare.h"

#include "app/ChildCpu.h"
#include "app/JvmLaunch.h"
#include "check/CheckProtocol.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace CheckerShare {

namespace {

// What tells one build of a file from another without reading it all.
QByteArray stamp(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists())
        return "-";
    return file.canonicalFilePath().toUtf8() + ' ' + QByteArray::number(file.size()) + ' ' +
           QByteArray::number(file.lastModified().toMSecsSinceEpoch());
}

struct Program {
    const char* name;
    const char* text;
};

// What pupils' checks meet: unknown names (with the names in scope for advice), a method
// called with the wrong arguments, a lossy conversion, a missing ";", a program that compiles
// with the usual library classes.
constexpr Program kPrograms[] = {
    {"Main.java", "import java.util.*;\n"
                  "public class Main {\n"
                  "    static int sum(int a, int b) { return a + b; }\n"
                  "    public static void main(String[] args) {\n"
                  "        Scanner in = new Scanner(System.in);\n"
                  "        int n = in.nextInt();\n"
                  "        List<Integer> list = new ArrayList<>();\n"
                  "        for (int i = 0; i < n; i++) list.add(i * i);\n"
                  "        long total = 0;\n"
                  "        for (int x : list) total += x;\n"
                  "        String s = \"Итого: \" + total;\n"
                  "        System.out.println(s.length() + Math.max(n, 3) + sum(1, 2));\n"
                  "        Map<String, Integer> counts = new HashMap<>();\n"
                  "        counts.merge(s, 1, Integer::sum);\n"
                  "        list.sort((a, b) -> b - a);\n"
                  "        System.out.printf(\"%d %s%n\", n, Arrays.toString(new int[] {1, 2}));\n"
                  "    }\n"
                  "}\n"},
    {"Errors.java", "public class Errors {\n"
                    "    static int twice(int x) { return 2 * x; }\n"
                    "    public static void main(String[] args) {\n"
                    "        int summa = 0;\n"
                    "        summ = summa + 1;\n"
                    "        system.out.println(summa);\n"
                    "        int k = twice(\"a\", 2);\n"
                    "        int m = 3.5;\n"
                    "        String s = \"abc\";\n"
                    "        int n = s.length;\n"
                    "        ArrayList<int> a = null;\n"
                    "        Scanner in = new Scanner(System.in);\n"
                    "    }\n"
                    "}\n"},
    {"Syntax.java", "public class Syntax {\n"
                    "    public static void main(String[] args) {\n"
                    "        int x = 5\n"
                    "        if (x > 3 {\n"
                    "            System.out.println(x);\n"
                    "        }\n"
                    "        int y = ;\n"
                    "    }\n"
                    "}\n"},
};

} // namespace

QString ArchivePath(const QString& folder, const QString& java, const QString& jar) {
    const QString javaPath =
        QFileInfo(java).isAbsolute() ? java : QStandardPaths::findExecutable(java);
    const QFileInfo javaFile(javaPath);
    if (javaPath.isEmpty() || !javaFile.exists())
        return {};
    // bin/java is a small launcher; the JVM's build is libjvm and its classes the module image.
    const QString home = QFileInfo(javaFile.canonicalFilePath()).dir().filePath("..");
    QCryptographicHash key(QCryptographicHash::Sha256);
    for (const QString& part :
         {javaFile.canonicalFilePath(), home + "/lib/server/libjvm.so", home + "/lib/modules", jar})
        key.addData(stamp(part) + '\n');
    return QDir(folder).filePath(QStringLiteral("checker-%1.%2")
                                     .arg(QString::fromLatin1(key.result().toHex().left(20)),
                                          MakesStartupCache(home) ? "aot" : "jsa"));
}

bool MakesStartupCache(const QString& javaHome) {
    // A few hundred bytes of KEY="value" lines; anything else is no JDK's.
    const QFileInfo info(QDir(javaHome).filePath(QStringLiteral("release")));
    QFile release(info.filePath());
    if (!info.isFile() || info.size() > 64 * 1024 || !release.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : release.readAll().split('\n')) {
        if (!line.startsWith("JAVA_VERSION="))
            continue;
        QByteArray version = line.mid(13).trimmed();
        version.replace('"', "");
        const QList<QByteArray> parts = version.split('.');
        // "1.8.0_402" is Java 8; "25.0.3" and "24" are what they say.
        const int major = parts.value(0) == "1" ? parts.value(1).toInt() : parts.value(0).toInt();
        return major >= 24;
    }
    return false;
}

QStringList StartArguments(const QString& archive, const QStringList& checkerArguments) {
    if (!archive.endsWith(QStringLiteral(".aot")))
        return QStringList{QStringLiteral("-XX:SharedArchiveFile=") + archive} + checkerArguments;
    QStringList arguments = checkerArguments;
    arguments.removeAll(QStringLiteral("-Xshare:auto"));
    return QStringList{QStringLiteral("-XX:AOTCache=") + archive} + arguments;
}

QByteArray TrainingInput(const QString& folder, const QString& outputDir) {
    QByteArray input;
    int id = 0;
    for (const Program& program : kPrograms) {
        CheckRequest request;
        request.file = QDir(folder).filePath(QString::fromLatin1(program.name));
        request.sourcePath = folder;
        request.classPath = folder;
        request.text = program.text;
        input += EncodeCheckRequest(++id, request);
    }
    CheckRequest compile;
    compile.file = QDir(folder).filePath(QString::fromLatin1(kPrograms[0].name));
    compile.sourcePath = folder;
    compile.classPath = outputDir;
    compile.text = kPrograms[0].text;
    compile.outputDir = outputDir;
    input += EncodeCheckRequest(++id, compile);
    return input;
}

} // namespace CheckerShare

namespace {
// Training and dump together take a few seconds of CPU; far longer means a hung JVM.
constexpr int kMakeLimitMs = 5 * 60 * 1000;
// Archives of earlier JDK builds and editor versions (about 20 MB each) are not kept for
// ever: the newest few stay, for a pupil who switches between JDKs.
constexpr int kKeptArchives = 3;

// The folder's entries of this kind whose names start "checker-" and hold one of the marks.
// Matched by hand: QDir's name filters load the regular expression library, half a megabyte
// kept in an editor that may have opened no file yet.
QFileInfoList checkerEntries(const QDir& dir, QDir::Filters kind, QDir::SortFlags order,
                             std::initializer_list<const char*> marks) {
    QFileInfoList found;
    for (const QFileInfo& entry : dir.entryInfoList(kind | QDir::NoDotAndDotDot, order)) {
        const QString name = entry.fileName();
        if (!name.startsWith(QLatin1String("checker-")))
            continue;
        for (const char* mark : marks)
            if (QByteArray(mark).endsWith('-') ? name.contains(QLatin1String(mark))
                                               : name.endsWith(QLatin1String(mark))) {
                found << entry;
                break;
            }
    }
    return found;
}

// Removes all but the newest archives, and the unfinished work of a maker killed with its
// editor an hour or more ago.
void prune(const QString& folder) {
    const QDir dir(folder);
    const QFileInfoList archives = checkerEntries(dir, QDir::Files, QDir::Time, {".jsa", ".aot"});
    for (const QFileInfo& old : archives.mid(kKeptArchives))
        QFile::remove(old.absoluteFilePath());
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo& part : checkerEntries(dir, QDir::Dirs | QDir::NoSymLinks, QDir::NoSort,
                                                {".jsa.part-", ".aot.part-"}))
        if (part.lastModified() < hourAgo)
            QDir(part.absoluteFilePath()).removeRecursively();
}
} // namespace

CheckerShareMaker::CheckerShareMaker(QObject* parent) : QObject(parent) {
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(kMakeLimitMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] { end(false); });
}

CheckerShareMaker::~CheckerShareMaker() {
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    if (!m_work.isEmpty())
        QDir(m_work).removeRecursively();
}

bool CheckerShareMaker::startupCache() const {
    return m_archive.endsWith(QStringLiteral(".aot"));
}

std::unique_ptr<QProcess> CheckerShareMaker::startJava(const QStringList& arguments,
                                                       bool lastStep) {
    auto process = std::make_unique<QProcess>();
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Behind the editor and the pupil's own runs: this only pays off at the next start.
    JvmLaunch::Prepare(*process, {}, [] { ::setpriority(PRIO_PROCESS, 0, 10); });
    connect(process.get(), &QProcess::finished, this,
            [this, lastStep](int code, QProcess::ExitStatus how) {
                ChildCpu::Forget(); // the maker's time is no test's
                const bool ok = how == QProcess::NormalExit && code == 0;
                if (ok && lastStep)
                    end(true);
                else if (ok)
                    QTimer::singleShot(0, this, &CheckerShareMaker::dump);
                else
                    end(false);
            });
    connect(process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            QTimer::singleShot(0, this, [this] { end(false); });
    });
    process->start(m_java, arguments);
    return process;
}

void CheckerShareMaker::make(const QString& java, const QStringList& checkerArguments,
                             const QString& archive) {
    if (running())
        return;
    const qsizetype jarAt = checkerArguments.indexOf(QStringLiteral("-jar"));
    if (jarAt < 0 || jarAt + 1 >= checkerArguments.size() ||
        !QDir().mkpath(QFileInfo(archive).path())) {
        QTimer::singleShot(0, this, [this] { emit finished(false); });
        return;
    }
    m_java = java;
    m_jvmOptions = checkerArguments.mid(0, jarAt);
    m_jar = checkerArguments[jarAt + 1];
    m_archive = archive;
    m_work = archive + QStringLiteral(".part-%1").arg(::getpid());
    QDir(m_work).removeRecursively();
    QDir().mkpath(m_work + "/classes");
    if (startupCache()) {
        // The JVM writes the cache when the checker ends, from what this run loaded and ran.
        QStringList options = m_jvmOptions;
        options.removeAll(QStringLiteral("-Xshare:auto"));
        m_process = startJava(
            options + QStringList{"-XX:AOTCacheOutput=" + unfinished(), "-jar", m_jar}, true);
    } else {
        m_process = startJava(
            m_jvmOptions +
                QStringList{"-XX:DumpLoadedClassList=" + m_work + "/classes.txt", "-jar", m_jar},
            false);
    }
    m_process->write(CheckerShare::TrainingInput(m_work, m_work + "/classes"));
    // At the end of its input the checker ends, and the class list is complete.
    m_process->closeWriteChannel();
    m_deadline.start();
}

void CheckerShareMaker::dump() {
    // The same heap and collector options as the checker's, so that the archive's layout
    // fits the JVMs that map it; its class path is the jar, as "-jar" gives it.
    m_process->disconnect(this);
    m_process.release()->deleteLater();
    m_process =
        startJava(m_jvmOptions + QStringList{"-Xshare:dump",
                                             "-XX:SharedClassListFile=" + m_work + "/classes.txt",
                                             "-XX:SharedArchiveFile=" + unfinished(), "-cp", m_jar},
                  true);
}

QString CheckerShareMaker::unfinished() const {
    return m_work +
           (startupCache() ? QStringLiteral("/archive.aot") : QStringLiteral("/archive.jsa"));
}

void CheckerShareMaker::end(bool ok) {
    m_deadline.stop();
    if (m_work.isEmpty())
        return; // ended already
    if (m_process) {
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
        m_process.release()->deleteLater();
    }
    // A rename within one folder: a checker sees no archive or the whole of it.
    ok = ok && std::rename(QFile::encodeName(unfinished()).constData(),
                           QFile::encodeName(m_archive).constData()) == 0;
    QDir(m_work).removeRecursively();
    m_work.clear();
    prune(QFileInfo(m_archive).path());
    emit finished(ok);
}
