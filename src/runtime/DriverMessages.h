#pragma once

#include "runtime/DriverErrors.h"

#include <QString>
#include <QStringList>

class DBServer;

// The driver's reports come as sentences ("Impossibile aprire la tabella
// \"X\": permesso negato.") or as clauses ("errore di scrittura in \"X\": il
// disco è pieno"), and each names its file. A caller that says them in a
// sentence of its own takes them in one of these shapes, and does not name
// the file again.

// The report as the end of the caller's sentence, which adds its own full
// stop: first letter in lower case, no full stop at the end.
QString asClause(const QString &report);
// The report as a sentence of its own: capital first letter, one full stop.
QString asSentence(const QString &report);

// The table driver tells its failures to a hook (the programs log them) as
// well as in a server's status(). While an object of this class lives they
// are kept here instead, so that the command that met them says what went
// wrong once, in its own sentence, even about a server that has closed
// since, or passes over one it expects (a pack refused while the table is
// in use) without a log line. The hook it replaced is back when it goes.
class DriverMessages
{
public:
    DriverMessages();
    ~DriverMessages();
    DriverMessages(const DriverMessages &) = delete;
    DriverMessages &operator=(const DriverMessages &) = delete;

    // Every report, in the order the driver made them.
    const QStringList &all() const { return m_messages; }
    // Why the last operation on table failed: its own status, else the last
    // report kept here; empty when the driver said nothing.
    QString why(const DBServer &table) const;
    // The last report, or fallback when the driver said nothing.
    QString lastOr(const QString &fallback) const;

private:
    QStringList m_messages;
    DriverErrorHook m_previous;
};
