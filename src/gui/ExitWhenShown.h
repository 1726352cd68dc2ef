#pragma once

#include <functional>

class QWidget;

// For the start-up checks of the built programs only: when the environment
// sets variable, the program reports (report) and closes window, so that it
// leaves through its ordinary end; at the first turn of the event loop when
// the value is "1", else once something (a file, a link) is there at the
// path the value names (a check's sign that what it waits for has come, such
// as a start's look stopped at a folder that does not answer).
void exitWhenShown(QWidget *window, const char *variable, const std::function<void()> &report);
