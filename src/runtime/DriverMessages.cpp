/*
 * Reshapes driver reports into clauses or sentences, and collects reports while a DriverMessages
 * lives by installing a hook that appends to its list.
 */
#include "runtime/DriverMessages.h"

#include "runtime/DBServer.h"

QString asClause(const QString &report)
{
    QString clause = report.trimmed();
    // Strips trailing full stops but keeps an ellipsis: "pieno." loses its dot, while
    // "attendere..." stays as it is.
    while (clause.endsWith(QLatin1Char('.')) && !clause.endsWith(QStringLiteral("...")))
        clause.chop(1);
    if (!clause.isEmpty())
        clause[0] = clause[0].toLower();
    return clause;
}

QString asSentence(const QString &report)
{
    QString sentence = asClause(report);
    if (sentence.isEmpty())
        return sentence;
    sentence[0] = sentence[0].toUpper();
    return sentence + QLatin1Char('.');
}

DriverMessages::DriverMessages()
    : m_previous(setDriverErrorHook([this](const QString &message) { m_messages << message; }))
{
}

// Restores the hook saved at construction, so nested instances must end in the reverse order of
// their creation.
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
