#pragma once

class QMainWindow;
class QString;
class QToolBar;

// Adds to the top of window a toolbar, named objectName, that is a fixed
// part of the window: it shows its buttons' icons only, is not moved, not
// floated and offers no context menu, whose one item would hide it with no
// way back in sight. Its buttons keep their own clicks; a right click on the
// bar, or the menu key over it, does nothing.
QToolBar *addFixedToolBar(QMainWindow *window, const QString &objectName);
