/*
 * Removes mnemonic marks from captions and gives screen readers a menu item whose name has every
 * mark removed. A factory registered once answers for each QAction that some menu bar or popup
 * menu currently lists, and returns null for everything else so the toolkit's own interfaces
 * apply. The menu item interface keeps no menu of its own: each of its answers (window, parent,
 * geometry, state, actions) first looks up, through menuOf, the menu now listing the action.
 * showValue keeps a label's caption as its name and puts its trimmed text in the description.
 */
#include "gui/AccessibleCaption.h"

#include <QAccessibleObject>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QWindow>

namespace AccessibleCaption {

// Worked example: "&Ca&lcoli" gives "Calcoli" and "A&&B" gives "A&B"; a lone "&" at the very end
// is dropped.
QString withoutMnemonics(const QString &caption)
{
    QString spoken;
    // The result is never longer than the caption, so one reservation is enough.
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c != QLatin1Char('&')) {
            spoken += c;
        } else if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
            // An "&&" keeps one "&", and skipping the second stops it from being read as a mark
            // for the next letter.
            spoken += c;
            ++i;
        }
        // A single "&" only marks the letter after it.
    }
    return spoken;
}

namespace {

    // The menu bar or popup menu that shows the action, if any: looked up on
    // every call, since a frame shows the menu of whichever window is active.
    QWidget *menuOf(const QAction *action)
    {
        // Only a menu or menu bar that still lists the action counts, so a widget that merely
        // appears among the associated objects is passed over.
        for (QObject *object : action->associatedObjects()) {
            auto *widget = qobject_cast<QWidget *>(object);
            if ((qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget))
                && widget->actions().contains(action))
                return widget;
        }
        // Null leaves the action unclaimed: the factory declines it, and an existing interface
        // becomes invalid.
        return nullptr;
    }

    // A menu item as the toolkit describes one, save for its name.
    class MenuItemAccessible : public QAccessibleObject, public QAccessibleActionInterface
    {
    public:
        explicit MenuItemAccessible(QAction *action)
            : QAccessibleObject(action)
        {
        }

        // Once the action is out of every menu, or destroyed, the interface reports itself
        // invalid.
        bool isValid() const override { return QAccessibleObject::isValid() && owner(); }
        QWindow *window() const override
        {
            QWidget *menu = owner();
            return menu ? menu->window()->windowHandle() : nullptr;
        }
        QAccessibleInterface *parent() const override
        {
            return QAccessible::queryAccessibleInterface(owner());
        }
        // An item with a submenu has exactly one child, that submenu's popup, at index 0.
        int childCount() const override { return action()->menu() ? 1 : 0; }
        QAccessibleInterface *child(int index) const override
        {
            QMenu *submenu = action()->menu();
            return index == 0 && submenu ? QAccessible::queryAccessibleInterface(submenu) : nullptr;
        }
        int indexOfChild(const QAccessibleInterface *child) const override
        {
            return child && child->role() == QAccessible::PopupMenu
                    && child->object() == action()->menu()
                ? 0
                : -1;
        }
        QAccessible::Role role() const override
        {
            return action()->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
        }
        QString text(QAccessible::Text t) const override
        {
            if (t == QAccessible::Name)
                return withoutMnemonics(action()->text());
            // The accelerator is the action's shortcut when it has one, else the Alt sequence of
            // the caption's mnemonic, in the platform's own spelling.
            if (t == QAccessible::Accelerator) {
                const QKeySequence keys = action()->shortcut();
                return (keys.isEmpty() ? QKeySequence::mnemonic(action()->text()) : keys)
                    .toString(QKeySequence::NativeText);
            }
            return QString();
        }
        QRect rect() const override
        {
            QWidget *menu = owner();
            QRect r;
            if (auto *bar = qobject_cast<QMenuBar *>(menu))
                r = bar->actionGeometry(action());
            else if (auto *popup = qobject_cast<QMenu *>(menu))
                r = popup->actionGeometry(action());
            // actionGeometry is relative to the menu, so it is shifted by the menu's screen
            // origin; with no menu the empty rectangle is returned unchanged.
            return menu ? r.translated(menu->mapToGlobal(QPoint(0, 0))) : r;
        }
        QAccessible::State state() const override
        {
            QAccessible::State s;
            QWidget *menu = owner();
            QAction *a = action();
            // Invisible when the menu is not shown or the action is hidden.
            if (menu && (!menu->testAttribute(Qt::WA_WState_Visible) || !a->isVisible()))
                s.invisible = true;
            if (auto *popup = qobject_cast<QMenu *>(menu))
                s.focused = popup->activeAction() == a;
            else if (auto *bar = qobject_cast<QMenuBar *>(menu))
                s.focused = bar->activeAction() == a;
            if (menu && menu->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, menu))
                s.hotTracked = true;
            // Separators are always reported disabled, so a reader treats them as inert.
            s.disabled = a->isSeparator() || !a->isEnabled();
            s.checkable = a->isCheckable();
            s.checked = a->isChecked();
            return s;
        }
        void *interface_cast(QAccessible::InterfaceType t) override
        {
            // Only the action interface is exposed; every other interface type gets null.
            return t == QAccessible::ActionInterface
                ? static_cast<QAccessibleActionInterface *>(this)
                : nullptr;
        }

        QStringList actionNames() const override
        {
            if (action()->isSeparator())
                return {};
            // A separator offers no action; a submenu item offers "show menu", any other item
            // "press".
            return { action()->menu() ? showMenuAction() : pressAction() };
        }
        void doAction(const QString &name) override
        {
            QAction *a = action();
            // A disabled item ignores every requested action.
            if (!a->isEnabled())
                return;
            if (name == pressAction()) {
                a->trigger();
            } else if (name == showMenuAction()) {
                // "Show menu" closes the submenu if it is open, else makes this item the active
                // one of its bar or popup.
                if (a->menu() && a->menu()->isVisible())
                    a->menu()->hide();
                else if (auto *bar = qobject_cast<QMenuBar *>(owner()))
                    bar->setActiveAction(a);
                else if (auto *popup = qobject_cast<QMenu *>(owner()))
                    popup->setActiveAction(a);
            }
        }
        QStringList keyBindingsForAction(const QString &) const override { return {}; }

    private:
        // The cast holds because the factory builds this interface only for QAction objects.
        QAction *action() const { return static_cast<QAction *>(object()); }
        // object() becomes null once the action is destroyed, and owner() then reports no menu.
        QWidget *owner() const { return object() ? menuOf(action()) : nullptr; }
    };

    QAccessibleInterface *menuItemFactory(const QString &className, QObject *object)
    {
        // Answers only when asked for the QAction class itself.
        if (className != QLatin1String(QAction::staticMetaObject.className()))
            return nullptr;
        auto *action = qobject_cast<QAction *>(object);
        // An action in no menu gets null, so the toolkit's default handling stays.
        return action && menuOf(action) ? new MenuItemAccessible(action) : nullptr;
    }

} // namespace

void showValue(QLabel *label, const QString &text)
{
    label->setText(text);
    // Worked example: "  12.5 " is shown padded and described as "12.5".
    label->setAccessibleDescription(text.trimmed());
}

void installForMenuItems()
{
    // The static initialiser runs once per process, so repeated calls never install the factory
    // twice.
    static const bool installed = [] {
        QAccessible::installFactory(menuItemFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace AccessibleCaption
