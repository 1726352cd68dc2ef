#include "gui/FixedToolBar.h"

#include <QAction>
#include <QToolBar>

void fixToolBar(QToolBar *toolBar)
{
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    // The request stops at the bar, before its window makes the menu of its
    // bars; a button of the bar has no menu of its own and hands it on.
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // No other menu lists the bar's switch either.
    toolBar->toggleViewAction()->setEnabled(false);
    toolBar->toggleViewAction()->setVisible(false);
}
