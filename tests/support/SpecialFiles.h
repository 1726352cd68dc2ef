#pragma once

#include <QString>

// Files no program writes as data, made where a test needs them; each fails
// the test (without stopping it) when it cannot be made, and answers the
// path made.

// A named pipe that no program writes to.
QString makePipe(const QString &path);
// A local socket a program listened on: its name stays in the folder.
QString makeSocket(const QString &path);
// A symbolic link at link, holding target as written.
QString makeLink(const QString &target, const QString &link);
