#include "judge/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace Sandbox {

namespace {
QString s(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// The system a Java program needs, read-only. On a merged /usr (Debian 12) /bin, /lib and the
// others are links into /usr and are made as the same links; where one is a folder it is
// bound read-only.
QStringList systemArguments() {
    QStringList args{s("--ro-bind"), s("/usr"), s("/usr"), s("--ro-bind"), s("/etc"), s("/etc")};
    for (const char* top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        const QFileInfo info(s(top));
        if (info.isSymLink())
            args << s("--symlink") << info.symLinkTarget().remove(0, 1) << s(top);
        else if (info.isDir())
            args << s("--ro-bind") << s(top) << s(top);
    }
    return args;
}
} // namespace

QString Program() {
    return QStandardPaths::findExecutable(s("bwrap"));
}

QString JdkHomeOf(const QString& java) {
    const QFileInfo launcher(QFileInfo(java).canonicalFilePath());
    const QDir bin = launcher.dir();
    if (launcher.fileName() != s("java") || bin.dirName() != s("bin"))
        return {};
    return QFileInfo(bin.absolutePath()).absolutePath();
}

QStringList Arguments(const Setup& setup, const QString& workFolder, const QString& program,
                      const QStringList& arguments, int waitFd) {
    // The sandbox dies with bwrap, and bwrap with the editor (the run sets that up too).
    // The program is the namespace's first process itself, not a child of bwrap's own: bwrap
    // then waits for it, so its CPU time (and that of the children it waited for) reaches the
    // editor's account of its children; behind bwrap's own first process it was lost.
    QStringList args{s("--die-with-parent"), s("--unshare-pid"), s("--as-pid-1")};
    if (setup.level == Level::Contain) {
        args << s("--dev-bind") << s("/") << s("/") << s("--proc") << s("/proc");
    } else {
        // Everything that can be unshared is (network, IPC, host name, cgroups, users where
        // allowed); the root is bwrap's own empty one, with only what is bound below.
        args << s("--unshare-all") << s("--new-session") << systemArguments() << s("--dev")
             << s("/dev") << s("--proc") << s("/proc");
        for (const QString& folder : setup.readOnly) {
            const QString real = QFileInfo(folder).canonicalFilePath();
            if (!real.isEmpty())
                args << s("--ro-bind") << real << QDir::cleanPath(folder);
        }
        const QString real = QFileInfo(workFolder).canonicalFilePath();
        args << s("--bind") << (real.isEmpty() ? workFolder : real) << QDir::cleanPath(workFolder)
             << s("--setenv") << s("HOME") << QDir::cleanPath(workFolder);
        // The folders bwrap made to hold those binds stay read-only.
        args << s("--remount-ro") << s("/");
    }
    if (waitFd >= 0)
        args << s("--block-fd") << QString::number(waitFd);
    args << s("--chdir") << QDir::cleanPath(workFolder) << s("--") << program << arguments;
    return args;
}

bool Works() {
    static const bool works = [] {
        const QString bwrap = Program();
        QTemporaryDir folder;
        if (bwrap.isEmpty() || !folder.isValid())
            return false;
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(bwrap, Arguments({Level::Confine, {}}, folder.path(), s("/bin/sh"),
                                     {s("-c"), s("echo ok > probe")}));
        if (!probe.waitForFinished(5000)) {
            probe.kill();
            probe.waitForFinished(1000);
            return false;
        }
        return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0 &&
               QFileInfo::exists(folder.filePath(s("probe")));
    }();
    return works;
}

} // namespace Sandbox
