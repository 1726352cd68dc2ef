#pragma once

#include <QString>
#include <QStringList>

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
// Whether name (no folder) is a work file's: "Utente" or "Profilo", a
// session number, ".irr" (case ignored).
bool isWorkFileName(const QString &name);

// At start, the journals that programs killed (or cut off by a power cut)
// while they put a group of changes on a table left in dataDir. A journal of
// a work file that is gone is removed: no session opens that file again,
// and a new session given the same number makes a new one. Every other
// journal is settled by opening its table once, which plays it back or sets
// it aside; a table another running program holds keeps its journal, as
// that program may be writing it. Returns what the user is to hear, one
// sentence each.
QStringList settleJournals(const QString &dataDir);

// Erases one regular file of the data folder (name matched without regard
// to case), and its journal if one was left; true when a file was removed
// and no journal of it stays. False when there was no such file (why left
// as it was) or a removal failed (why says which, when given).
bool eraseRegularFile(const QString &path, QString *why = nullptr);
// Removes a file as clean-up after a failure whose own message the user
// reads; one that cannot go is written to the log through the driver's hook,
// since clean-up has no window of its own to say it.
void eraseOrLog(const QString &path);
} // namespace WorkFiles
