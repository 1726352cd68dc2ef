// Each radiation formula of Ra.IRR, evaluated by our evaluator as the program
// does, follows the exact FAO-56 extraterrestrial radiation (Eq. 21-25,
// divided by 2.45 into mm/day) within 0.05 mm/day on every day of the year.

#include "shipped_fixture.h"

#include "runtime/Expression.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

using namespace ShippedFixture;

namespace {

double radiation(const QString &formula, int day)
{
    FormulaVariables vars;
    vars.bind(FormulaVariable::NPROG, day);
    const ExpressionResult r = Expression::compile(formula).evaluate(vars);
    EXPECT_TRUE(r.ok()) << r.error.description.toStdString();
    return r.value;
}

TEST(ShippedRadiationFormulas, FollowTheExactEquationsOnEveryDayAtEveryLatitude)
{
    const Table table = readTable("Ra.IRR");
    ASSERT_TRUE(table.opened);
    ASSERT_FALSE(table.records.empty());
    for (const QVariantList &row : table.records) {
        const QString latitude = row[0].toString();
        // The engine hands the stored text over untrimmed.
        const QString formula = row[1].toString();
        SCOPED_TRACE(latitude.toStdString());
        const QString text = formula.trimmed();
        EXPECT_LE(text.size(), 200);
        EXPECT_FALSE(text.contains(' ') || text.contains(','));
        const Expression e = Expression::compile(formula);
        ASSERT_TRUE(e.isValid()) << e.error().description.toStdString();
        EXPECT_EQ(e.variables(), variableBit(FormulaVariable::NPROG));
        double worst = 0.0;
        int worstDay = 0;
        for (int day = 1; day <= 366; ++day) { // 366: 31 December of a leap year
            const double diff
                = std::fabs(radiation(formula, day) - exactRadiationMm(latitude.toDouble(), day));
            if (diff > worst) {
                worst = diff;
                worstDay = day;
            }
        }
        EXPECT_LT(worst, 0.05) << "day " << worstDay;
    }
}

// The oracle itself, against published figures: FAO-56 Annex 2 Table 2.6 gives
// 40.8 MJ m-2 day-1 at 40 N in mid-July (16.65 mm/day), and the data sheet of
// the Ferrara row a mid-July value of 16.58 mm/day.
struct PublishedValue
{
    const char *latitude;
    int day;
    double mmPerDay;
};

void PrintTo(const PublishedValue &v, std::ostream *os)
{
    *os << v.latitude << " N, day " << v.day;
}

class ShippedRadiationAgainstPublished : public ::testing::TestWithParam<PublishedValue>
{
};

TEST_P(ShippedRadiationAgainstPublished, MatchesWithinRounding)
{
    const PublishedValue v = GetParam();
    EXPECT_NEAR(exactRadiationMm(QString(v.latitude).toDouble(), v.day), v.mmPerDay, 0.03);
    const Table table = readTable("Ra.IRR");
    for (const QVariantList &row : table.records) {
        if (row[0].toString() == QLatin1String(v.latitude)) {
            EXPECT_NEAR(radiation(row[1].toString(), v.day), v.mmPerDay, 0.05);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fao56, ShippedRadiationAgainstPublished,
    ::testing::Values(PublishedValue { "40.0", 196, 40.8 / 2.45 },
        PublishedValue { "44.8", 196, 16.579 }, PublishedValue { "41.5", 166, 17.082 }));

} // namespace
