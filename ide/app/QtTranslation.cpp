#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

bool loaded = false;

// Waits on the application for the first press of a key or a mouse button: whatever shows
// Qt's texts (a menu, a context menu, a shortcut's dialog) comes after one.
class FirstInput : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            QtTranslation::Load();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPointer<FirstInput> waiting;

} // namespace

namespace QtTranslation {

void LoadOnFirstInput() {
    if (loaded || waiting)
        return;
    waiting = new FirstInput(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(waiting);
}

void Load() {
    if (loaded)
        return;
    loaded = true;
    if (waiting) {
        QCoreApplication::instance()->removeEventFilter(waiting);
        waiting->deleteLater();
    }
    auto* russian = new QTranslator(QCoreApplication::instance());
    if (russian->load(QStringLiteral("qtbase_ru"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(russian);
    else
        delete russian;
}

} // namespace QtTranslation
