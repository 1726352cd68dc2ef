#include "runtime/DriverMessages.h"

#include "runtime/DBServer.h"

DriverMessages::DriverMessages()
    : m_previous(setDriverErrorHook([this](const QString &message) { m_messages << message; }))
{
}

DriverMessages::~DriverMessages()
{
    setDriverErrorHook(m_previous);
}

QString DriverMessages::why(const DBServer &table) const
{
    if (!table.status().isEmpty())
        return table.status();
    return lastOr(QString());
}

QString DriverMessages::lastOr(const QString &fallback) const
{
    return m_messages.isEmpty() ? fallback : m_messages.last();
}
