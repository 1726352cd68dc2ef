// Every formula the program ships, read from the built tables as the engine
// reads it: the ones that name only the day number (the radiation formulas,
// the Kc curves) give from their day table exactly what the evaluator gives
// on each of the 366 days; the others are left to the evaluator.

#include "shipped_fixture.h"

#include "runtime/DayNumberTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

using namespace ShippedFixture;

namespace {

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ShippedDayNumberTables, EveryDayNumberFormulaAnswersAsTheEvaluatorOnEveryDay)
{
    const std::vector<ShippedFormula> formulas = shippedFormulas();
    ASSERT_GT(formulas.size(), 100u);
    int tabulated = 0;
    for (const ShippedFormula &f : formulas) {
        SCOPED_TRACE(f.where.toStdString());
        const Expression e = Expression::compile(f.text);
        ASSERT_TRUE(e.isValid()) << e.error().description.toStdString();
        const auto table = DayNumberTable::tabulate(e);
        if (!table) {
            // Left to the evaluator only because it names another variable.
            EXPECT_NE(e.variables() & ~variableBit(FormulaVariable::NPROG), 0);
            continue;
        }
        ++tabulated;
        for (int day = 1; day <= DayNumberTable::Days; ++day) {
            const ExpressionResult direct
                = e.evaluate(FormulaVariables().bind(FormulaVariable::NPROG, day));
            const ExpressionResult fromTable = table->evaluate(day);
            ASSERT_TRUE(direct.ok()) << "day " << day;
            ASSERT_TRUE(fromTable.ok()) << "day " << day;
            ASSERT_TRUE(sameBits(fromTable.value, direct.value)) << "day " << day;
        }
    }
    // Every radiation formula, both Kc curves and the 15 number rows (a
    // number depends on no variable at all).
    EXPECT_EQ(tabulated, int(formulas.size()) - 4);
}

// The ET0, ETC and ETF rows name other variables; the Kc curves only the day.
TEST(ShippedDayNumberTables, OnlyTheKcRowsOfTheFormulaRowsAreTabulated)
{
    const std::vector<ShippedFormula> formulas = shippedFormulas();
    for (const auto &[row, tabulated] :
        { std::pair { 1, false }, std::pair { 2, false }, std::pair { 3, true },
            std::pair { 4, true }, std::pair { 5, false }, std::pair { 6, false } }) {
        const QString where = QStringLiteral("Formule.IRR row %1").arg(row);
        SCOPED_TRACE(where.toStdString());
        const auto it = std::find_if(formulas.begin(), formulas.end(),
            [&where](const ShippedFormula &f) { return f.where == where; });
        ASSERT_NE(it, formulas.end());
        EXPECT_EQ(DayNumberTable::tabulate(Expression::compile(it->text)) != nullptr, tabulated);
    }
}

} // namespace
