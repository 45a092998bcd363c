#include "task/StatementPanel.h"

#include "task/StatementView.h"
#include "task/TaskFolder.h"
#include "task/TaskTexts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

StatementPanel::StatementPanel(QWidget* parent)
    : QWidget(parent), m_title(new QLabel), m_view(new StatementView) {
    setAccessibleName(QString::fromUtf8(TaskTexts::kPanelName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 0, 0);
    layout->setSpacing(4);
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    m_view->setAccessibleName(QString::fromUtf8(TaskTexts::kPanelName));
    layout->addWidget(m_title);
    layout->addWidget(m_view, 1);
    m_reload.setSingleShot(true);
    m_reload.setInterval(150);
    connect(&m_reload, &QTimer::timeout, this, [this] {
        // The folder changes with every save of the solution too: only a changed statement
        // is shown again, so the pupil's place in it stays.
        if (!m_path.isEmpty() && stamp() != m_stamp)
            showFile();
        else
            watch();
    });
    // An editor that saves by writing a new file and renaming it over the old one ends the
    // watch on the file: the folder's change brings it back.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_reload, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_reload,
            qOverload<>(&QTimer::start));
}

QString StatementPanel::stamp() const {
    const QFileInfo info(m_path);
    return info.exists() ? QString::number(info.size()) + QLatin1Char(' ') +
                               QString::number(info.lastModified().toMSecsSinceEpoch())
                         : QString();
}

void StatementPanel::showFile() {
    m_stamp = stamp();
    m_view->showStatement(m_folder, m_path, m_html);
    watch();
}

void StatementPanel::watch() {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (m_path.isEmpty())
        return;
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    if (QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
}

void StatementPanel::showTask(const TaskFolder& task) {
    // Given with the first title, not at start: the window's layout measures the empty label
    // then, which would load a bold font file that nothing shows until a task comes.
    if (!m_title->testAttribute(Qt::WA_SetFont)) {
        QFont bold = m_title->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
        m_title->setFont(bold);
    }
    m_title->setText(task.title());
    m_folder = task.folder;
    m_path = task.statementPath;
    m_html = task.statementKind == StatementKind::Html;
    if (task.statementKind == StatementKind::None) {
        m_view->showNothing(QString::fromUtf8(TaskTexts::kNoStatement));
        watch();
    } else {
        showFile();
    }
}

void StatementPanel::reveal() {
    show();
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (!splitter)
        return;
    const int index = splitter->indexOf(this);
    QList<int> sizes = splitter->sizes();
    // A panel that already has some width keeps it, so a size set by the user survives.
    if (index < 0 || sizes.value(index) > 0)
        return;
    int total = 0;
    for (int size : sizes)
        total += size;
    // The statement takes two fifths, taken from the widget before it (the editor).
    const int width = total * 2 / 5;
    sizes[index] = width;
    if (index > 0)
        sizes[index - 1] = qMax(0, sizes[index - 1] - width);
    // With sizes 1000 and 0 the panel gets 400 and the editor keeps 600; the total stays the same.
    splitter->setSizes(sizes);
}
