#include "task/PackageOpening.h"

#include "app/CommandError.h"

#include <QFileInfo>
#include <QThread>

#include <memory>

PackageOpening& PackageOpening::Of(QObject& window) {
    auto* opening = window.findChild<PackageOpening*>(QString(), Qt::FindDirectChildrenOnly);
    return opening ? *opening : *new PackageOpening(&window);
}

PackageOpening::PackageOpening(QObject* parent) : QObject(parent) {}

PackageOpening::~PackageOpening() {
    if (!m_thread)
        return;
    // Its tools look at the request every few tens of milliseconds: the wait is short.
    m_thread->requestInterruption();
    m_thread->wait();
}

void PackageOpening::start(const QString& chosen, const PackageTools& tools,
                           std::function<void(const QString&, const QString&)> done) {
    struct Result {
        QString folder, error;
    };
    auto result = std::make_shared<Result>();
    // Only values cross: the worker knows no widget and no object of the window's thread.
    QThread* thread = QThread::create([chosen, tools, result] {
        try {
            result->folder = PackageTasks::Resolve(chosen, tools);
        } catch (const CommandError& e) {
            result->error = e.text();
        } catch (const std::exception& e) {
            result->error = QString::fromLocal8Bit(e.what());
        }
    });
    thread->setParent(this);
    m_thread = thread;
    m_what = QFileInfo(chosen).fileName();
    connect(thread, &QThread::finished, this, [this, thread, result, done = std::move(done)] {
        thread->deleteLater();
        m_thread = nullptr;
        m_what.clear();
        done(result->folder, result->error);
    });
    thread->start();
}
