#pragma once

class QToolBar;

// Makes a toolbar a fixed part of its window: it is not moved, not floated
// and offers no context menu, whose one item would hide it with no way back
// in sight. Its buttons keep their own clicks; a right click on the bar, or
// the menu key over it, does nothing.
void fixToolBar(QToolBar *toolBar);
