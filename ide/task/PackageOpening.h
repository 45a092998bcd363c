#pragma once

#include "task/PackageTask.h"

#include <QObject>
#include <QString>
#include <functional>

class QThread;

// A problem package being made into a task beside the window's thread: unpacking, compiling
// its validator and timing its accepted solution take seconds, and typing goes on meanwhile.
// One per window, its child: when the window goes, the work is told to stop (its tools are
// killed) and waited for, and its answer is dropped.
class PackageOpening : public QObject {
    Q_OBJECT
public:
    // The window's opening, made at the first use.
    static PackageOpening& Of(QObject& window);

    explicit PackageOpening(QObject* parent);
    ~PackageOpening() override;

    bool busy() const { return m_thread != nullptr; }
    // The file name of what is being opened.
    const QString& what() const { return m_what; }

    // Makes chosen a task (PackageTasks::Resolve) on a worker thread; done then gets, on this
    // object's thread, the task folder ('' for none) and the error's text ('' for none).
    void start(const QString& chosen, const PackageTools& tools,
               std::function<void(const QString& folder, const QString& error)> done);

private:
    QThread* m_thread = nullptr;
    QString m_what;
};
