#include "judge/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Where the user nobody may not make namespaces, root keeps the weaker form: nobody only inside
// a user namespace mapped to root, without capabilities. Set by Works().
bool mappedNobody = false;
} // namespace

bool RunsAsNobody() {
    return ::geteuid() == 0 && !mappedNobody;
}

bool DropToNobody(Level level) {
    if (level != Level::Confine || !RunsAsNobody())
        return true;
    const gid_t gid = kNobody;
    if (::setgroups(1, &gid) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
        return false;
    // A change of user clears the parent-death signal: bwrap must still die with the editor.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    return true;
}

void OpenToNobody(const QString& folder) {
    if (RunsAsNobody() && !folder.isEmpty())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
}

QString TmpOf(const QString& workFolder) {
    return QDir::cleanPath(workFolder) + s("/.tmp");
}

void GiveToRun(const QString& workFolder, Level level) {
    if (level != Level::Confine)
        return;
    const QString tmp = TmpOf(workFolder);
    QDir().mkpath(tmp);
    if (!RunsAsNobody())
        return;
    // bwrap, as nobody, passes through the folder above to bind the working folder; what else
    // lies there stays unlisted.
    ::chmod(QFile::encodeName(QFileInfo(QDir::cleanPath(workFolder)).absolutePath()).constData(),
            0711);
    for (const QString& folder : {workFolder, tmp})
        if (::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) != 0)
            return; // bwrap then finds the folder not its own and the run fails as such
}

QStringList CleanEnvironment(const QString& workFolder) {
    const QString home = QDir::cleanPath(workFolder);
    return {s("PATH=/usr/local/bin:/usr/bin:/bin"), s("LANG=C.UTF-8"), s("LC_ALL=C.UTF-8"),
            s("HOME=") + home, s("TMPDIR=") + TmpOf(home)};
}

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

int HoldMounts(qint64 bwrapPid, qint64* firstProcess) {
    if (firstProcess)
        *firstProcess = 0;
    if (bwrapPid <= 1)
        return -1;
    // bwrap's one child is the sandbox's first process, made in the new namespaces; it waits
    // there, on the pipe, until it becomes the program.
    QFile children(s("/proc/%1/task/%1/children").arg(bwrapPid));
    if (!children.open(QIODevice::ReadOnly))
        return -1;
    bool isNumber = false;
    const qint64 first = children.readAll().trimmed().split(' ').value(0).toLongLong(&isNumber);
    if (!isNumber || first <= 1)
        return -1;
    if (firstProcess)
        *firstProcess = first;
    return ::open(QFile::encodeName(s("/proc/%1/ns/mnt").arg(first)).constData(),
                  O_RDONLY | O_CLOEXEC);
}

QStringList Arguments(const Setup& setup, const QString& workFolder, const QString& program,
                      const QStringList& arguments, int waitFd) {
    // The sandbox dies with bwrap, and bwrap with the editor (the run sets that up too).
    // The program is the namespace's first process itself, not a child of bwrap's own: bwrap
    // then waits for it, so its CPU time (and that of the children it waited for) reaches the
    // editor's account of its children; behind bwrap's own first process it was lost.
    QStringList args{s("--die-with-parent"), s("--unshare-pid"), s("--as-pid-1"), s("--cap-drop"),
                     s("ALL")};
    if (setup.level == Level::Contain) {
        args << s("--dev-bind") << s("/") << s("/") << s("--proc") << s("/proc");
    } else {
        // Everything that can be unshared is (network, IPC, host name, cgroups, users where
        // allowed); the root is bwrap's own empty one, with only what is bound below.
        // Nothing of the editor's environment (a display, a session bus, a secret in a
        // variable) reaches it.
        args << s("--unshare-all") << s("--new-session") << s("--clearenv");
        if (::geteuid() == 0 && mappedNobody)
            args << s("--unshare-user") << s("--uid") << QString::number(kNobody) << s("--gid")
                 << QString::number(kNobody);
        for (const QString& variable : CleanEnvironment(workFolder))
            args << s("--setenv") << variable.section(QLatin1Char('='), 0, 0)
                 << variable.section(QLatin1Char('='), 1);
        args << systemArguments() << s("--dev") << s("/dev") << s("--proc") << s("/proc");
        // A JVM wants a writable /tmp (java.io.tmpdir): the folder inside its own. It comes
        // first, since the folders below may lie in the system's /tmp and are bound over it.
        const QString real = QFileInfo(workFolder).canonicalFilePath();
        const QString work = real.isEmpty() ? workFolder : real;
        args << s("--bind") << TmpOf(work) << s("/tmp");
        for (const QString& folder : setup.readOnly) {
            const QString realPath = QFileInfo(folder).canonicalFilePath();
            if (!realPath.isEmpty())
                args << s("--ro-bind") << realPath << QDir::cleanPath(folder);
        }
        args << s("--bind") << work << QDir::cleanPath(workFolder);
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
        if (bwrap.isEmpty())
            return false;
        // Tried as the runs go: a working folder inside a folder of its own, as nobody under
        // root; under root, where nobody may not make namespaces, mapped inside only.
        const auto probe = [&bwrap] {
            QTemporaryDir folder;
            const QString work = folder.filePath(s("work"));
            if (!folder.isValid() || !QDir().mkdir(work))
                return false;
            GiveToRun(work, Level::Confine);
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.setChildProcessModifier([] {
                if (!DropToNobody(Level::Confine))
                    ::_exit(127);
            });
            process.start(bwrap, Arguments({Level::Confine, {}}, work, s("/bin/sh"),
                                           {s("-c"), s("echo ok > probe")}));
            if (!process.waitForFinished(5000)) {
                process.kill();
                process.waitForFinished(1000);
                return false;
            }
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
                   QFileInfo::exists(work + s("/probe"));
        };
        if (probe())
            return true;
        if (::geteuid() != 0)
            return false;
        mappedNobody = true;
        return probe();
    }();
    return works;
}

} // namespace Sandbox
