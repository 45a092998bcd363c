/*
 * Builds a run's mark and the environment entry that carries it; the atomic counter gives each
 * call in this process its own number, starting at 1.
 */
#include "judge/RunMark.h"

#include "app/RecoveryCopy.h"

#include <atomic>

namespace RunMark {

QByteArray Next() {
    static std::atomic<int> runs{0};
    const Recovery::EditorProcess editor = Recovery::ThisProcess();
    return QByteArray::number(editor.pid) + '-' + editor.startTime + '-' +
           QByteArray::number(++runs);
}

QProcessEnvironment Environment(const QByteArray& mark) {
    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(kVariable), QString::fromLatin1(mark));
    return environment;
}

} // namespace RunMark
