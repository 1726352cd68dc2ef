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
    // The request stops at the bar, before its window makes the menu of its
    // bars; a button of the bar has no menu of its own and hands it on.
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // No other menu lists the bar's switch either.
    toolBar->toggleViewAction()->setEnabled(false);
    toolBar->toggleViewAction()->setVisible(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    window->addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}
