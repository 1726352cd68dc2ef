#pragma once

// Sends the table driver's failure reports (a table that cannot be opened, a
// value that does not fit, a damaged record) to the program's log. The user
// hears of a failure from the window whose action met it, which reads it
// from the server's status() and says it once; the driver itself never
// shows a box.
void installTableErrorReporting();
