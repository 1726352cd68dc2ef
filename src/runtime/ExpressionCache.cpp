#include "runtime/ExpressionCache.h"

Expression ExpressionCache::compiled(const QString &text)
{
    const auto it = m_entries.constFind(text);
    if (it != m_entries.constEnd())
        return it.value();
    if (m_entries.size() >= MaxEntries)
        m_entries.clear();
    Expression expression = Expression::compile(text);
    m_entries.insert(text, expression);
    return expression;
}

ExpressionCache &ExpressionCache::shared()
{
    static ExpressionCache cache;
    return cache;
}
