#include "runtime/DayNumberTable.h"
#include "runtime/ExpressionCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

// A formula of the day number alone is evaluated once per day of the year and
// then read from its table; every answer must be the evaluator's own, bit for
// bit, failures included.

namespace {

ExpressionResult interpreted(const Expression &e, double nprog)
{
    return e.evaluate(FormulaVariables().bind(FormulaVariable::NPROG, nprog));
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void expectSameResult(const ExpressionResult &table, const ExpressionResult &direct, double day)
{
    EXPECT_TRUE(sameBits(table.value, direct.value))
        << "day " << day << ": " << table.value << " vs " << direct.value;
    EXPECT_EQ(table.error.genCode, direct.error.genCode) << "day " << day;
    EXPECT_EQ(table.error.description, direct.error.description) << "day " << day;
    EXPECT_EQ(table.error.position, direct.error.position) << "day " << day;
}

struct TabulatedCase
{
    const char *text;
    int failingDays; // how many of the 366 days the formula fails on
    int failureCode; // their generic code
};

std::ostream &operator<<(std::ostream &os, const TabulatedCase &c)
{
    return os << c.text;
}

class DayNumberTabulated : public ::testing::TestWithParam<TabulatedCase>
{
};

TEST_P(DayNumberTabulated, AnswersAsTheEvaluatorOnEveryDay)
{
    const TabulatedCase &c = GetParam();
    const Expression e = Expression::compile(QString::fromLatin1(c.text));
    ASSERT_TRUE(DayNumberTable::dependsOnlyOnDayNumber(e));
    const auto table = DayNumberTable::tabulate(e);
    ASSERT_TRUE(table);
    int failing = 0;
    for (int day = 1; day <= DayNumberTable::Days; ++day) {
        const ExpressionResult fromTable = table->evaluate(day);
        expectSameResult(fromTable, interpreted(e, day), day);
        if (!fromTable.ok()) {
            ++failing;
            EXPECT_EQ(fromTable.error.genCode, c.failureCode) << "day " << day;
        }
    }
    EXPECT_EQ(failing, c.failingDays);
}

INSTANTIATE_TEST_SUITE_P(Formulas, DayNumberTabulated,
    ::testing::Values(TabulatedCase { "10.789-6.330*COS(0.0172142*NPROG)+1.223*SIN(0.0172142*NPROG)"
                                      "-0.090*COS(0.0344284*NPROG)+0.012*SIN(0.0344284*NPROG)",
                          0, 0 },
        TabulatedCase { "0.35+0.85*(ABS(NPROG+15)-ABS(NPROG-60)+75)/150", 0, 0 },
        TabulatedCase { "nprog/7", 0, 0 }, TabulatedCase { "0.70", 0, 0 },
        // A division by zero on day 60; the square root of a negative number
        // after day 100; the logarithm of zero or less on every day but the
        // last; an overflow from day 355.
        TabulatedCase { "1/(NPROG-60)", 1, 5 }, TabulatedCase { "SQRT(100-NPROG)", 266, 30 },
        TabulatedCase { "LOG(NPROG-365)", 365, 30 }, TabulatedCase { "1/(NPROG-400)", 0, 0 },
        TabulatedCase { "EXP(NPROG*2)", 12, 30 }));

TEST(DayNumberTable, FormulasOfOtherVariablesAreNotTabulated)
{
    for (const char *text : { "RAA*NPROG", "ET0CD*KC", "NPROG+FOO", "NPROG/", "", "MAXI" }) {
        SCOPED_TRACE(text);
        const Expression e = Expression::compile(QString::fromLatin1(text));
        EXPECT_FALSE(DayNumberTable::dependsOnlyOnDayNumber(e));
        EXPECT_EQ(DayNumberTable::tabulate(e), nullptr);
    }
}

// Only whole day numbers 1 to 366 come from the table; anything else is the
// evaluator's answer for that number, failure or not.
TEST(DayNumberTable, OtherDayNumbersAreEvaluated)
{
    const Expression e = Expression::compile(u"100/(NPROG-367)+NPROG");
    const auto table = DayNumberTable::tabulate(e);
    ASSERT_TRUE(table);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double day : { 0.0, -1.0, 367.0, 10.5, 366.0001, 0.9999, 1e9, nan }) {
        SCOPED_TRACE(day);
        expectSameResult(table->evaluate(day), interpreted(e, day), day);
    }
    EXPECT_EQ(table->evaluate(367.0).error.genCode, ExpressionError::DivisionByZero);
    EXPECT_EQ(table->evaluate(nan).error.genCode, ExpressionError::Argument);
    EXPECT_TRUE(table->evaluate(10.5).ok());
}

TEST(ExpressionCache, KeepsOneTablePerDayNumberText)
{
    ExpressionCache cache;
    const auto a = cache.dayNumberTable(QStringLiteral("NPROG/10"));
    const auto b = cache.dayNumberTable(QStringLiteral("NPROG/10"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->formula().text(), QStringLiteral("NPROG/10"));
    EXPECT_EQ(cache.dayNumberTable(QStringLiteral("ETC*NPROG")), nullptr);
    EXPECT_EQ(cache.dayNumberTable(QStringLiteral("NPROG/")), nullptr);
    EXPECT_EQ(cache.tableCount(), 3);
    cache.clear();
    EXPECT_EQ(cache.tableCount(), 0);
    EXPECT_EQ(cache.size(), 0);
}

} // namespace
