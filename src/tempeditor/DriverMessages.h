#pragma once

#include "runtime/DBServer.h"

#include <QStringList>

namespace Pravello {

// While it lives, the table driver's failure reports are collected here
// instead of going to the log, so that the command that met them can say in
// one message what went wrong.
class DriverMessages
{
public:
    DriverMessages();
    ~DriverMessages();
    DriverMessages(const DriverMessages &) = delete;
    DriverMessages &operator=(const DriverMessages &) = delete;

    const QStringList &all() const { return m_messages; }
    // The last report, or fallback when the driver said nothing.
    QString lastOr(const QString &fallback) const;

private:
    QStringList m_messages;
    DBServer::ErrorHook m_previous;
};

} // namespace Pravello
