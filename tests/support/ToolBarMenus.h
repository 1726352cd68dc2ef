#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Asks every shown toolbar of window for a context menu as a user does: a
// right click on the bar's free end and on each of its buttons, and the
// menu key over each; then the same over the free end of the window's menu
// bar, where a main window offers the menu of its bars too. No menu may
// open (its one item would hide the bar), and every bar must stay shown.
// Answers how many toolbars it tried.
inline int expectNoToolBarMenu(QWidget *window)
{
    int tried = 0;
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (!bar->isVisible())
            continue;
        ++tried;
        std::vector<std::pair<QWidget *, QPoint>> spots { { bar,
            QPoint(bar->width() - 2, bar->height() / 2) } };
        for (QAction *action : bar->actions()) {
            QWidget *button = bar->widgetForAction(action);
            if (button && button->isVisible())
                spots.emplace_back(button, button->rect().center());
        }
        if (auto *main = qobject_cast<QMainWindow *>(window);
            main && main->menuWidget() && main->menuWidget()->isVisible()) {
            QWidget *menuBar = main->menuWidget();
            spots.emplace_back(menuBar, QPoint(menuBar->width() - 2, menuBar->height() / 2));
        }
        for (const auto &[widget, at] : spots) {
            const std::string where
                = (bar->objectName() + QLatin1Char('/') + widget->objectName()).toStdString();
            QTest::mouseClick(widget, Qt::RightButton, {}, at);
            QContextMenuEvent key(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
            QApplication::sendEvent(widget, &key);
            if (QWidget *menu = QApplication::activePopupWidget()) {
                ADD_FAILURE() << "a menu opens over " << where;
                menu->close();
            }
            EXPECT_TRUE(bar->isVisible()) << where;
        }
    }
    return tried;
}
