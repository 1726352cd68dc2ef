#include "gui/FixedToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

QToolBar *addFixedToolBar(QMainWindow *window, const QString &objectName)
{
    auto *toolBar = new QToolBar(window);
    toolBar->setObjectName(objectName);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    // The window makes a menu of its bars on a right click over a bar or over
    // its menu bar, and that menu's one item would hide this bar. Over the
    // bar the two measures below cover each other, each enough alone; over
    // the menu bar only the second holds. The request stops at the bar,
    // before its window sees it (a button of the bar has no menu of its own
    // and hands it on)...
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // ...and the bar's switch is in no menu the window makes of its bars
    // (one without a visible item is never shown).
    toolBar->toggleViewAction()->setEnabled(false);
    toolBar->toggleViewAction()->setVisible(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    window->addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}
