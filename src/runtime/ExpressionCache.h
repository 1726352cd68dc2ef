#pragma once

#include "runtime/Expression.h"

#include <QHash>
#include <QString>

// Compiled formulas by their text, so a formula read from a table is parsed
// once however many days it is evaluated for. Texts are taken as given:
// callers that trim, trim before asking.
class ExpressionCache
{
public:
    // The compiled form of text, compiling it on first use.
    Expression compiled(const QString &text);
    void clear() { m_entries.clear(); }
    qsizetype size() const { return m_entries.size(); }

    // The process-wide cache the formula evaluators use. GUI thread only.
    static ExpressionCache &shared();

private:
    // A formula editor's trials can bring many one-off texts; past this many
    // the cache starts again rather than growing without end.
    static constexpr qsizetype MaxEntries = 512;
    QHash<QString, Expression> m_entries;
};
