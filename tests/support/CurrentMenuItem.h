#pragma once

#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// A menu bar as it draws itself, the same way every time (offscreen, no
// window system in between).
inline QImage barPicture(QMenuBar *bar)
{
    return bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Checks that bar draws its current item, current, apart from how it draws it
// when no item is current (idle, the bar's picture then), and every other
// item as it draws it then: the user sees where the keyboard or the mouse is
// on the bar, and there only.
inline void expectOnlyCurrentItemMarked(QMenuBar *bar, QAction *current, const QImage &idle)
{
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(bar->activeAction(), current) << current->text().toStdString();
    const QImage now = barPicture(bar);
    ASSERT_EQ(now.size(), idle.size());
    int items = 0;
    for (QAction *item : bar->actions()) {
        const QRect place = bar->actionGeometry(item);
        if (!item->isVisible() || place.isEmpty())
            continue;
        ++items;
        if (item == current)
            EXPECT_NE(now.copy(place), idle.copy(place))
                << "the current item " << item->text().toStdString() << " is not marked";
        else
            EXPECT_EQ(now.copy(place), idle.copy(place))
                << "the item " << item->text().toStdString() << " is marked, not being current";
    }
    EXPECT_GT(items, 1);
}

// Moves the mouse onto item of bar, without a click, as a user's hand does:
// through the window system, so that the bar hears of it as of a real mouse,
// and in two steps, from the item's edge to its middle (the toolkit drops the
// first move after a menu has closed).
inline void pointAt(QMenuBar *bar, QAction *item)
{
    QWidget *window = bar->window();
    const QRect place = bar->actionGeometry(item);
    for (const QPoint &step : { QPoint(place.left() + 1, place.center().y()), place.center() })
        QTest::mouseMove(window->windowHandle(), bar->mapTo(window, step));
}

// Moves the mouse off the bar, onto the middle of widget, in the same way.
inline void pointAway(QWidget *widget)
{
    QWidget *window = widget->window();
    const QRect place = widget->rect();
    for (const QPoint &step : { place.topLeft() + QPoint(1, 1), place.center() })
        QTest::mouseMove(window->windowHandle(), widget->mapTo(window, step));
}
