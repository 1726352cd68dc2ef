#pragma once

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <initializer_list>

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

// Moves the mouse to each of steps (in widget) with no button held, as a
// pointing hand does: through the window system, so that widgets hear of it
// as of a real mouse. A test's double click earlier in the run may leave the
// toolkit counting a button as held (its last release goes uncounted): that
// button is let go first, where the hand starts.
inline void moveHand(QWidget *widget, std::initializer_list<QPoint> steps)
{
    QWindow *window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint start = widget->mapTo(widget->window(), *steps.begin());
    for (Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton })
        if (QGuiApplication::mouseButtons() & button)
            QTest::mouseRelease(window, button, {}, start);
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    for (const QPoint &step : steps)
        QTest::mouseMove(window, widget->mapTo(widget->window(), step));
}

// Points the mouse at item of bar, no click: from the item's edge to its
// middle, as the toolkit drops the first move after a menu has closed.
inline void pointAt(QMenuBar *bar, QAction *item)
{
    const QRect place = bar->actionGeometry(item);
    moveHand(bar, { QPoint(place.left() + 1, place.center().y()), place.center() });
}

// Moves the mouse off the bar, onto the middle of widget, in the same way.
inline void pointAway(QWidget *widget)
{
    moveHand(widget, { QPoint(1, 1), widget->rect().center() });
}
