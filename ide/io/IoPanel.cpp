#include "io/IoPanel.h"

#include "commands/CommandMap.h"
#include "commands/CommandTable.h"
#include "commands/Icons.h"
#include "io/IoTexts.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace {
const char* accessibleNameOf(const QByteArray& id) {
    if (id == "cmd.compile")
        return IoTexts::kCompileButton;
    if (id == "cmd.io_run")
        return IoTexts::kRunButton;
    if (id == "cmd.io_save")
        return IoTexts::kSaveDataButton;
    return IoTexts::kReloadDataButton;
}

// Qt puts widgets added to a window that is already built at the end of its Tab order: the
// stops of `block` are moved to come right after the last stop before `block`, where they stood
// when the panel's contents were made with the window.
void putInTabOrderAtItsPlace(QWidget* block) {
    if (block->isWindow())
        return;
    QWidget* before = block->previousInFocusChain();
    while (before != block->window() && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    if (before == block->window())
        return;
    QList<QWidget*> stops;
    for (QWidget* w = block->nextInFocusChain(); w != block; w = w->nextInFocusChain()) {
        // A compound widget hands its focus to its proxy, which is moved in its own turn.
        if (block->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            stops << w;
        if (w == block->window())
            break;
    }
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(before, stop);
        before = stop;
    }
}
} // namespace

IoPanel::IoPanel(CommandMap& commands, QWidget* parent) : QWidget(parent), m_commands(commands) {}

void IoPanel::setVisible(bool visible) {
    if (visible)
        build();
    QWidget::setVisible(visible);
}

void IoPanel::build() {
    if (m_pages)
        return;
    m_input = new QPlainTextEdit;
    m_output = new QPlainTextEdit;
    m_pages = new QTabWidget;
    auto* buttons = new QWidget;
    buttons->setAutoFillBackground(true);
    buttons->setBackgroundRole(QPalette::ToolTipBase);
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    int cell = 0;
    for (const char* id : CommandTable::ioPanel()) {
        QAction* command = m_commands.action(id);
        // Plain buttons rather than default actions: these show an icon and no hint.
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(id));
        button->setIconSize(QSize(40, 30));
        button->setAutoRaise(true);
        // A command whose work runs and can be stopped gets a text ("Остановить"); the
        // button then shows a stop sign and says that text.
        auto show = [button, command, id] {
            button->setEnabled(command->isEnabled());
            const bool stops = !command->text().isEmpty();
            button->setIcon(stops ? button->style()->standardIcon(QStyle::SP_MediaStop)
                                  : Icons::panel(id));
            button->setAccessibleName(stops ? command->text()
                                            : QString::fromUtf8(accessibleNameOf(id)));
        };
        show();
        connect(button, &QToolButton::clicked, command, &QAction::trigger);
        connect(command, &QAction::changed, button, show);
        grid->addWidget(button, cell / 2, cell % 2);
        ++cell;
    }

    m_input->setAccessibleName(QString::fromUtf8(IoTexts::kInputName));
    m_output->setAccessibleName(QString::fromUtf8(IoTexts::kOutputName));
    m_pages->setAccessibleName(QString::fromUtf8(IoTexts::kPagesName));
    m_pages->addTab(m_input, QString::fromUtf8(IoTexts::kInputPage));
    m_pages->addTab(m_output, QString::fromUtf8(IoTexts::kOutputPage));
    m_pages->setCurrentWidget(m_output);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buttons);
    row->addWidget(m_pages, 1);
    putInTabOrderAtItsPlace(this);
}
