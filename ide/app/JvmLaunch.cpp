/*
 * Builds the options and environment for a JVM, ties the child process to the editor, and later
 * kills it or words how it ended. Prepare has to run before the process is started, since the
 * environment and the child modifier take effect at the start. KillGroup depends on that same
 * call: without the separate session no group would carry the child's id.
 */
#include "app/JvmLaunch.h"

#include "app/AppTexts.h"

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace JvmLaunch {

QStringList Utf8Options() {
    return {
        QStringLiteral("-Dfile.encoding=UTF-8"),
        QStringLiteral("-Dsun.stdout.encoding=UTF-8"),
        QStringLiteral("-Dsun.stderr.encoding=UTF-8"),
        QStringLiteral("-Dstdout.encoding=UTF-8"),
        QStringLiteral("-Dstderr.encoding=UTF-8"),
    };
}

QStringList CommonOptions() {
    return Utf8Options() << QStringLiteral("-XX:-UsePerfData");
}

bool IsUtf8Locale(const QProcessEnvironment& environment) {
    QString locale;
    // The first variable that is not empty decides alone: LC_ALL=C with LANG=ru_RU.UTF-8 stops at
    // "C", which has no codeset and gives false.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        locale = environment.value(QLatin1String(name));
        if (!locale.isEmpty())
            break;
    }
    // "ru_RU.UTF-8", "C.utf8", "en_US.UTF-8@euro"
    const QString codeset = locale.section(QLatin1Char('.'), 1).section(QLatin1Char('@'), 0, 0);
    return codeset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           codeset.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

QProcessEnvironment EnvironmentFor(const QProcessEnvironment& base) {
    QProcessEnvironment environment = base;
    if (!IsUtf8Locale(base))
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

void Prepare(QProcess& process, const QProcessEnvironment& extra,
             std::function<void()> childSetup) {
    QProcessEnvironment environment = EnvironmentFor(QProcessEnvironment::systemEnvironment());
    // The extra variables go in last, so they win over the editor's own and over the LC_ALL set
    // above.
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    // Read in the parent, before the fork, because the child compares its parent's id with it.
    const pid_t editor = ::getpid();
    process.setChildProcessModifier([editor, childSetup = std::move(childSetup)] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The editor may have died between fork and prctl: then the signal never comes.
        if (::getppid() != editor)
            ::_exit(127);
        if (childSetup)
            childSetup();
    });
}

void KillGroup(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    // The group's id is the process's own: it leads the session Prepare made.
    if (const qint64 pid = process.processId(); pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    // Waits at most two seconds; a process still not reaped by then goes unreported.
    process.waitForFinished(2000);
}

QString HowItEnded(const QProcess& process) {
    return process.exitStatus() == QProcess::CrashExit
               ? QString::fromUtf8(AppTexts::kEndedBySignal)
               : QString::fromUtf8(AppTexts::kEndedWithCode).arg(process.exitCode());
}

} // namespace JvmLaunch
