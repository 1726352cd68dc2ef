/*
 * Memoizes compiled formulas and their day tables by exact text: each lookup returns the stored
 * value, or builds, stores and returns it, emptying that whole map first when full.
 */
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

std::shared_ptr<const DayNumberTable> ExpressionCache::dayNumberTable(const QString &text)
{
    const auto it = m_tables.constFind(text);
    if (it != m_tables.constEnd())
        return it.value();
    if (m_tables.size() >= MaxTables)
        m_tables.clear();
    // Goes through compiled(), so the table and the formula share one parse, and this call may
    // empty the formula map.
    auto table = DayNumberTable::tabulate(compiled(text));
    m_tables.insert(text, table);
    return table;
}

ExpressionCache &ExpressionCache::shared()
{
    static ExpressionCache cache;
    return cache;
}
