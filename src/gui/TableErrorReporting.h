#pragma once

class QWidget;

// Makes the table driver report its failures (a table that cannot be opened,
// a value that does not fit) in an error box over the active window, once
// each, as the runtime's default error handler does.
void installTableErrorReporting();
