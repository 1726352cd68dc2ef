#pragma once

class QMainWindow;

// F10 takes the keyboard to the window's menu bar, as desktops do: the
// first menu of the bar opens, Left and Right move along the bar (to its
// menus and to the items of the bar itself), Up and Down through a menu,
// Return runs the item, Escape goes back to where the keyboard was. Every
// command of a window with a menu bar is so within reach of the keyboard,
// whether or not its captions mark a letter for Alt. The key is the
// window's action "MenuBarKey"; the bar is looked up when it is pressed,
// so a window that changes its bar's items keeps it.
void addMenuBarKey(QMainWindow *window);
