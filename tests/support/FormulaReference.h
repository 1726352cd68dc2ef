#pragma once

#include "runtime/Expression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

// The evaluator runs a formula as a program whose steps are joined and shared
// for speed; these checks hold it to the same formula compiled step by step
// as parsed, which must give the same number to the bit, or the same failure
// with the same code, position and sentence.
namespace FormulaReference {

inline ::testing::AssertionResult answerAlike(
    const Expression &formula, const Expression &asParsed, const FormulaVariables &variables)
{
    const ExpressionResult fast = formula.evaluate(variables);
    const ExpressionResult plain = asParsed.evaluate(variables);
    if (std::memcmp(&fast.value, &plain.value, sizeof fast.value) == 0
        && fast.error.genCode == plain.error.genCode && fast.error.position == plain.error.position
        && fast.error.description == plain.error.description)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << formula.text().toStdString() << ": " << fast.value << " (code " << fast.error.genCode
        << " at " << fast.error.position << ") where the parsed steps give " << plain.value
        << " (code " << plain.error.genCode << " at " << plain.error.position << ")";
}

// The formula over the 366 day numbers, with the other variables bound to
// values that keep it within its range, and with every variable bound to
// each of a few values that make the steps fail or overflow.
inline ::testing::AssertionResult answersAsParsed(const QString &text)
{
    const Expression formula = Expression::compile(text);
    const Expression asParsed = Expression::compileAsParsed(text);
    if (formula.isValid() != asParsed.isValid())
        return ::testing::AssertionFailure() << text.toStdString() << ": compiles differently";
    for (int day = 1; day <= 366; ++day) {
        FormulaVariables variables = FormulaVariables::all(0.5 + day % 17);
        variables.bind(FormulaVariable::NPROG, day)
            .bind(FormulaVariable::MAXI, 20.0 + day % 13)
            .bind(FormulaVariable::MINI, 9.0 + day % 7)
            .bind(FormulaVariable::PDFA, 40.0 + day % 150);
        if (::testing::AssertionResult r = answerAlike(formula, asParsed, variables); !r)
            return r << " on day " << day;
    }
    for (const double value : { 0.0, -0.0, 1.0, -1.0, 2.5, -7.25, 1e300, -1e300, 1e-310,
             std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() }) {
        if (::testing::AssertionResult r
            = answerAlike(formula, asParsed, FormulaVariables::all(value));
            !r)
            return r << " with every variable " << value;
    }
    if (::testing::AssertionResult r = answerAlike(formula, asParsed, FormulaVariables()); !r)
        return r << " with nothing bound";
    return ::testing::AssertionSuccess();
}

} // namespace FormulaReference
