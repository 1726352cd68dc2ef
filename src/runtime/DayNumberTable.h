#pragma once

#include "runtime/Expression.h"

#include <memory>
#include <vector>

// A formula whose only variable is the day number (the radiation formula, the
// Kc curves) has one value for each day of the year, however many seasons and
// recomputations ask for it. The table evaluates it once for each day 1 to
// 366 with the evaluator itself and then answers from memory: the same value,
// or the same failure, that evaluating the formula on that day gives.
class DayNumberTable
{
public:
    static constexpr int Days = 366;

    // True when the formula compiles, names no unknown name and no formula
    // variable other than NPROG (a formula with no variable at all qualifies).
    static bool dependsOnlyOnDayNumber(const Expression &formula);

    // The table of formula, or nullptr when it depends on anything but the
    // day number (such a formula is evaluated day by day as it always was).
    static std::shared_ptr<const DayNumberTable> tabulate(const Expression &formula);

    // The formula with NPROG bound to nprog. A whole day number from 1 to 366
    // is read from the table; any other number is evaluated.
    ExpressionResult evaluate(double nprog) const;

    const Expression &formula() const { return m_formula; }

    explicit DayNumberTable(const Expression &formula);

private:
    Expression m_formula;
    std::vector<ExpressionResult> m_days; // day d at d - 1
};
