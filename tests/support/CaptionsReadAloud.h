#pragma once

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

// A caption as it shows: a single "&" marks the letter after it and is not
// shown, "&&" shows one "&".
inline QString captionAsShown(const QString &caption)
{
    const QChar literal(0xE000); // a private-use character no caption holds
    QString shown = caption;
    shown.replace(QStringLiteral("&&"), literal);
    shown.remove(QLatin1Char('&'));
    shown.replace(literal, QLatin1Char('&'));
    return shown;
}

struct CaptionsRead
{
    int menuItems = 0;
    int buttons = 0;
};

// Checks that a screen reader reads every item of every menu of window (its
// menu bar and popup menus, as the bus gives them: the menu's child for the
// action; the toolkit's own menus too, as the menu of a bar too narrow for
// its items and an inner window's system menu) and every push and tool
// button in it as its caption shows: without
// mnemonic marks, with an "&" only where the caption shows one. A button
// named for the screen reader in place of its caption (a picture button) is
// held to the name it was given. Answers what it checked.
inline CaptionsRead expectCaptionsReadAloud(QWidget *window)
{
    CaptionsRead read;
    QList<QWidget *> menus;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        menus << bar;
    for (QMenu *menu : window->findChildren<QMenu *>())
        menus << menu;
    for (QWidget *menu : menus) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
        EXPECT_NE(iface, nullptr) << menu->objectName().toStdString();
        if (!iface)
            continue;
        const QList<QAction *> actions = menu->actions();
        EXPECT_EQ(iface->childCount(), actions.size()) << menu->objectName().toStdString();
        for (int i = 0; i < int(actions.size()); ++i) {
            QAction *action = actions.at(i);
            if (action->isSeparator())
                continue;
            QAccessibleInterface *item = iface->child(i);
            EXPECT_NE(item, nullptr) << action->text().toStdString();
            if (!item)
                continue;
            const QString name = item->text(QAccessible::Name);
            EXPECT_EQ(name.toStdString(), captionAsShown(action->text()).toStdString())
                << "menu item " << action->objectName().toStdString();
            if (!action->text().contains(QStringLiteral("&&"))) {
                EXPECT_FALSE(name.contains(QLatin1Char('&')))
                    << "menu item " << action->objectName().toStdString();
            }
            ++read.menuItems;
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
        EXPECT_NE(iface, nullptr) << button->objectName().toStdString();
        if (!iface)
            continue;
        const QString caption
            = button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
        const QString name = iface->text(QAccessible::Name);
        if (!caption.isEmpty()) {
            EXPECT_EQ(name.toStdString(), captionAsShown(caption).toStdString())
                << "button " << button->objectName().toStdString();
        }
        if (!caption.contains(QStringLiteral("&&"))) {
            EXPECT_FALSE(name.contains(QLatin1Char('&')))
                << "button " << button->objectName().toStdString();
        }
        ++read.buttons;
    }
    return read;
}
