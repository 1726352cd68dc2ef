#pragma once

#include <QAction>
#include <QCoreApplication>

// The windows run a menu or toolbar command that opens a modal dialog once
// its trigger has returned (so that an assistive tool's call returns at
// once). Triggers the action and runs what it queued: the test goes on after
// the command has run, as the user does.
inline void runCommand(QAction *action)
{
    action->trigger();
    QCoreApplication::sendPostedEvents();
}

// The same after a click on a toolbar button or a menu item.
inline void runQueuedCommands()
{
    QCoreApplication::sendPostedEvents();
}
