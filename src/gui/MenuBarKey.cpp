#include "gui/MenuBarKey.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace {

void openMenuBar(QMainWindow *window)
{
    auto *bar = qobject_cast<QMenuBar *>(window->menuWidget());
    if (!bar || !bar->isVisible())
        return;
    if (!bar->activeAction()) {
        // The toolkit takes the keyboard to the bar on a tap of Alt alone:
        // the bar's first item is then current, the arrows move along the
        // bar, Return runs an item of the bar itself, and Escape gives the
        // keyboard back. F10 is that same tap.
        const auto tap = [window](QEvent::Type type, Qt::KeyboardModifiers modifiers) {
            QKeyEvent event(type, Qt::Key_Alt, modifiers);
            QCoreApplication::sendEvent(window, &event);
        };
        tap(QEvent::ShortcutOverride, Qt::AltModifier);
        tap(QEvent::KeyPress, Qt::AltModifier);
        tap(QEvent::KeyRelease, Qt::NoModifier);
    }
    QAction *current = bar->activeAction();
    if (!current) {
        // A style that keeps the bar from the keyboard still opens the first
        // menu, which the keyboard can walk.
        for (QAction *item : bar->actions()) {
            if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                current = item;
                break;
            }
        }
    }
    if (current && current->menu())
        bar->setActiveAction(current);
}

} // namespace

void addMenuBarKey(QMainWindow *window)
{
    auto *key = new QAction(window);
    key->setObjectName(QStringLiteral("MenuBarKey"));
    key->setShortcut(QKeySequence(Qt::Key_F10));
    key->setShortcutContext(Qt::WindowShortcut);
    window->addAction(key);
    QObject::connect(key, &QAction::triggered, window, [window] { openMenuBar(window); });
}
