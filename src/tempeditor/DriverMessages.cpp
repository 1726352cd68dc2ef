/*
 * Collects driver error messages while alive, restoring the previous hook when destroyed; lastOr
 * returns the latest, or the fallback.
 */
#include "tempeditor/DriverMessages.h"

namespace Pravello {

DriverMessages::DriverMessages()
{
    m_previous = DBServer::setErrorHook([this](const QString &message) { m_messages << message; });
}

DriverMessages::~DriverMessages()
{
    DBServer::setErrorHook(m_previous);
}

QString DriverMessages::lastOr(const QString &fallback) const
{
    return m_messages.isEmpty() ? fallback : m_messages.last();
}

} // namespace Pravello
