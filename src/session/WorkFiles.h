#pragma once

#include <QString>

class SessionState;

// The files of one session in the data folder: the work balance, its date
// index and the work profile, all named from the session number.
namespace WorkFiles {
// The session number as text: the seconds since midnight rounded to a whole
// number, without blanks (0 to 86400).
QString sessionNumberAt(double secondsSinceMidnight);
// A session number drawn from the clock and bumped until no work file of
// that name exists in dataDir, so that two runs never share work files.
QString freeSessionNumber(const QString &dataDir);
QString freeSessionNumber(const QString &dataDir, double secondsSinceMidnight);
// Whether dataDir holds any work file of session number n (case ignored).
bool sessionFilesExist(const QString &dataDir, const QString &number);

// Erases the work balance, its date index and the work profile of the
// session, each only when it is a regular file; nothing is erased while the
// session has no names, and never a folder. Failures pass in silence.
void eraseSessionFiles(const SessionState &state);
// Erases one regular file of the data folder (name matched without regard
// to case); true when a file was removed.
bool eraseRegularFile(const QString &path);
} // namespace WorkFiles
