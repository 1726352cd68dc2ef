/*
 * Evaluates the formula once per day in the constructor, with NPROG bound to 1 through Days.
 * evaluate() then answers a whole day number in that range by index and evaluates any other value
 * afresh.
 */
#include "runtime/DayNumberTable.h"

#include <cmath>

namespace {

ExpressionResult evaluateOnDay(const Expression &formula, double nprog)
{
    return formula.evaluate(FormulaVariables().bind(FormulaVariable::NPROG, nprog));
}

} // namespace

bool DayNumberTable::dependsOnlyOnDayNumber(const Expression &formula)
{
    return formula.isValid() && formula.unknownName().isEmpty()
        && (formula.variables() & ~variableBit(FormulaVariable::NPROG)) == 0;
}

std::shared_ptr<const DayNumberTable> DayNumberTable::tabulate(const Expression &formula)
{
    if (!dependsOnlyOnDayNumber(formula))
        return nullptr;
    return std::make_shared<const DayNumberTable>(formula);
}

DayNumberTable::DayNumberTable(const Expression &formula)
    : m_formula(formula)
{
    m_days.reserve(Days);
    for (int day = 1; day <= Days; ++day)
        m_days.push_back(evaluateOnDay(m_formula, day));
}

// Day 60.0 reads m_days[59], while 60.5, 0 or 367 fails a test and is evaluated with NPROG bound
// to it.
ExpressionResult DayNumberTable::evaluate(double nprog) const
{
    // NaN fails both comparisons and is evaluated like any other odd number.
    if (nprog >= 1.0 && nprog <= double(Days) && nprog == std::trunc(nprog))
        return m_days[std::size_t(nprog) - 1];
    return evaluateOnDay(m_formula, nprog);
}
