#pragma once

#include "runtime/DayNumberTable.h"
#include "runtime/Expression.h"

#include <QHash>
#include <QString>

#include <memory>

// Compiled formulas by their text, so a formula read from a table is parsed
// once however many days it is evaluated for. Texts are taken as given:
// callers that trim, trim before asking.
class ExpressionCache
{
public:
    // The compiled form of text, compiling it on first use.
    Expression compiled(const QString &text);
    // The day-by-day table of text when it depends only on the day number,
    // built on first use; nullptr for any other text.
    std::shared_ptr<const DayNumberTable> dayNumberTable(const QString &text);
    void clear()
    {
        m_entries.clear();
        m_tables.clear();
    }
    qsizetype size() const { return m_entries.size(); }
    qsizetype tableCount() const { return m_tables.size(); }

    // The process-wide cache the formula evaluators use. GUI thread only.
    static ExpressionCache &shared();

private:
    // A formula editor's trials can bring many one-off texts; past this many
    // the cache starts again rather than growing without end.
    static constexpr qsizetype MaxEntries = 512;
    // A season needs two tables (radiation and Kc); a province or season
    // switch adds two more. A table is a few kilobytes.
    static constexpr qsizetype MaxTables = 32;
    QHash<QString, Expression> m_entries;
    // Texts that do not depend only on the day number are kept as nullptr,
    // so they are not looked at again.
    QHash<QString, std::shared_ptr<const DayNumberTable>> m_tables;
};
