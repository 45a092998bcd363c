#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

// Class-data sharing for the compile checker: an archive of the JDK's and the checker's own
// classes, parsed and laid out once, that later checkers map instead of loading ~2,400
// classes again. The JVM accepts an archive only from the very JVM build that made it, and
// the pupil may pick any JDK, so each archive is made by the pupil's own Java on first use,
// in the user's cache folder, under a name that changes with that Java and with the jar.
// A Java of version 24 or later gets its start-up cache instead (`-XX:AOTCache`, `.aot`):
// besides the classes it keeps them linked and the checker's profiles, which almost halves
// the first answer on Java 25, where a class-data archive of our own saves far less.
namespace CheckerShare {

// The archive for this java and checker jar in folder; '' when the java cannot be found.
// The name changes when the JVM (its libjvm and module image), the jar or their paths change;
// it ends in ".aot" where the Java makes a start-up cache, ".jsa" otherwise.
QString ArchivePath(const QString& folder, const QString& java, const QString& jar);

// Whether the Java whose home is given makes and maps start-up caches (`release` names a
// version of 24 or later).
bool MakesStartupCache(const QString& javaHome);

// The checker's whole argument list with the archive mapped. The JVM checks the archive again
// itself and starts without it when it was made by another build or for another jar. A
// start-up cache cannot be combined with -Xshare:auto, which it implies anyway.
QStringList StartArguments(const QString& archive, const QStringList& checkerArguments);

// The requests of a training run: checks with the usual kinds of error and a compile into
// outputDir, so the class list holds what a pupil's checks load.
QByteArray TrainingInput(const QString& folder, const QString& outputDir);

} // namespace CheckerShare

// Makes the archive in the background, as two JVM runs of the pupil's Java niced below the
// editor: the checker on training requests, listing the classes it loads; then the JVM's
// dump of those classes. A start-up cache takes one run: the checker on the same requests,
// with the JVM writing the cache once it ends. The archive appears under its name only when
// complete (a rename), so a checker never maps half a file. Dies with the editor.
class CheckerShareMaker : public QObject {
    Q_OBJECT
public:
    explicit CheckerShareMaker(QObject* parent = nullptr);
    ~CheckerShareMaker() override;

    // java and checkerArguments as the checker is started (JVM options, -jar, the jar).
    void make(const QString& java, const QStringList& checkerArguments, const QString& archive);
    bool running() const { return m_process != nullptr; }

signals:
    // ok: the archive is in place.
    void finished(bool ok);

private:
    void dump();
    void end(bool ok);
    std::unique_ptr<QProcess> startJava(const QStringList& arguments, bool lastStep);
    bool startupCache() const;
    QString unfinished() const; // the archive while it is being made, in m_work

    std::unique_ptr<QProcess> m_process;
    QTimer m_deadline;
    QString m_java;
    QStringList m_jvmOptions;
    QString m_jar;
    QString m_archive;
    QString m_work; // the folder of the class list and the unfinished archive
};
