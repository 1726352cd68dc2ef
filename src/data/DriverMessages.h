#pragma once

#include "runtime/DBServer.h"

#include <QString>

// The driver tells its failures to a hook (the program's logs them) as well
// as in status(). While an object of this class lives they are kept here
// instead, so that the caller can report the failure once, in its own
// sentence, even one whose server has closed since, or pass over one it
// expects (a pack refused while the table is in use) without a log line.
class DriverMessages
{
public:
    DriverMessages()
        : m_previous(DBServer::setErrorHook([this](const QString &m) { m_last = m; }))
    {
    }
    ~DriverMessages() { DBServer::setErrorHook(m_previous); }
    DriverMessages(const DriverMessages &) = delete;
    DriverMessages &operator=(const DriverMessages &) = delete;

    // Why the last operation on table failed, in the driver's words.
    QString why(const DBServer &table) const
    {
        return table.status().isEmpty() ? m_last : table.status();
    }

private:
    DBServer::ErrorHook m_previous;
    QString m_last;
};
