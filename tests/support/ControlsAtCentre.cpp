/*
 * Finds the controls of a window that another widget covers at their centre, and clicks controls
 * as a mouse does. shownControls gathers the candidates, centreInWindow maps each one's centre
 * into the window's coordinates, and childAt at that point gives what a click there would reach.
 * controlsNotAtTheirCentre collects the misses, everyControlAtItsCentre turns them into a gtest
 * result that names each one, and clickAtCentre sends its click to the window's handle at that
 * same point.
 */
#include "ControlsAtCentre.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

namespace {

// Item views stand for lists and tables, and QAbstractButton for push, tool, check and radio
// buttons; labels and group boxes match none of these casts.
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractButton *>(widget);
}

// The controls a user can click in window: shown, with an area, and in the
// window itself rather than in a popup or a dialog it owns.
QList<QWidget *> shownControls(QWidget *window)
{
    QList<QWidget *> controls;
    // findChildren walks every descendant, so the window() test is what drops widgets living in a
    // popup or dialog parented here.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || !widget->isVisible() || widget->width() <= 0
            || widget->height() <= 0 || !isControl(widget))
            continue;
        controls << widget;
    }
    return controls;
}

QPoint centreInWindow(QWidget *control, QWidget *window)
{
    // rect().center() is in the control's own coordinates and mapTo adds each parent's offset: a
    // 100x20 edit at (10,30) in a group box at (5,5) gives (5+10+49, 5+30+9) = (64,44).
    return control->mapTo(window, control->rect().center());
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    const QString name
        = widget->objectName().isEmpty() ? QStringLiteral("(unnamed)") : widget->objectName();
    return name + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className())
        + QLatin1Char(')');
}

} // namespace

QList<QWidget *> controlsNotAtTheirCentre(QWidget *window)
{
    QList<QWidget *> covered;
    for (QWidget *control : shownControls(window)) {
        QWidget *found = window->childAt(centreInWindow(control, window));
        // A composite control such as a spin box answers childAt with its inner edit, which still
        // counts as hit; found is null where only the window lies, and isAncestorOf(nullptr) is
        // false.
        if (found != control && !control->isAncestorOf(found))
            covered << control;
    }
    return covered;
}

::testing::AssertionResult everyControlAtItsCentre(QWidget *window)
{
    if (!window || !window->isVisible())
        return ::testing::AssertionFailure() << "the window is not shown";
    const QString windowName = describe(window);
    // Fails rather than passing on nothing, as for a window whose widgets all still have zero
    // size.
    if (shownControls(window).isEmpty())
        return ::testing::AssertionFailure()
            << windowName.toStdString() << " shows no control to look at";
    const QList<QWidget *> covered = controlsNotAtTheirCentre(window);
    if (covered.isEmpty())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "in " << windowName.toStdString() << ", a click at the centre of";
    for (QWidget *control : covered) {
        // childAt is asked again to name the covering widget; describe prints "nothing" when only
        // the window is there.
        failure << "\n  " << describe(control).toStdString() << " reaches "
                << describe(window->childAt(centreInWindow(control, window))).toStdString();
    }
    return failure;
}

void clickAtCentre(QWidget *control)
{
    QWidget *window = control->window();
    if (!window->windowHandle() || !window->isVisible()) {
        ADD_FAILURE() << "the window of " << describe(control).toStdString() << " is not shown";
        return;
    }
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centreInWindow(control, window));
}
