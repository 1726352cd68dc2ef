// The 21 rows of Formule.IRR, evaluated by our evaluator with the variables
// the program binds for each row: hand-worked ShippedHargreaves values, the Kc curves
// at their stage boundaries, the water-table rule, and finite results over
// every input the program can give.

#include "shipped_fixture.h"

#include "runtime/Expression.h"
#include "runtime/XBaseFunctions.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace ShippedFixture;
using V = FormulaVariable;

namespace {

// Row n (1-based) as the program reads it: FORMULA trimmed.
QString row(int n)
{
    static const std::vector<QString> rows = [] {
        std::vector<QString> texts;
        for (const QVariantList &r : readTable("Formule.IRR").records)
            texts.push_back(r[1].toString().trimmed());
        return texts;
    }();
    return n >= 1 && n <= int(rows.size()) ? rows[std::size_t(n - 1)] : QString();
}

double number(int n)
{
    return Val(row(n));
}

double evaluate(int n, const FormulaVariables &vars)
{
    const ExpressionResult r = Expression::compile(row(n)).evaluate(vars);
    EXPECT_TRUE(r.ok()) << "row " << n << ": " << r.error.description.toStdString();
    return r.value;
}

double et0(int n, double raa, double mini, double maxi)
{
    return evaluate(
        n, FormulaVariables().bind(V::MINI, mini).bind(V::MAXI, maxi).bind(V::RAA, raa));
}

// The automatic Kc of a day as the engine chooses it (s = 1 spring, 0 autumn):
// the final value after the end day, the initial one before the start day,
// the curve in between.
double kcOfDay(int s, int day)
{
    if (day > number(13 + s))
        return number(17 + s);
    if (day < number(11 + s))
        return number(15 + s);
    return evaluate(3 + s, FormulaVariables().bind(V::NPROG, day));
}

TEST(ShippedFormulaRows, TheSixExpressionsCompileWithTheVariablesTheProgramBinds)
{
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const Expression e = Expression::compile(row(n));
        ASSERT_TRUE(e.isValid()) << e.error().description.toStdString();
        EXPECT_TRUE(e.unknownName().isEmpty());
        EXPECT_EQ(e.variables() & ~ShippedSources::boundVariables(n), 0);
        EXPECT_TRUE(ShippedSources::rangeFault(n, e).isEmpty())
            << ShippedSources::rangeFault(n, e).toStdString();
    }
}

struct HargreavesCase
{
    const char *name;
    double raa, mini, maxi, expected;
};

void PrintTo(const HargreavesCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShippedHargreaves : public ::testing::TestWithParam<HargreavesCase>
{
};

// 0.0023 * Ra * (Tmean + 17.8) * sqrt(Tmax - Tmin), worked by hand:
// Ferrara, mid-July normals: 0.0023 * 16.579 * 43.55 * 3.4785 = 5.776 mm.
// Foggia, mid-June normals: 0.0023 * 17.082 * 41.25 * 3.7283 = 6.042 mm.
TEST_P(ShippedHargreaves, BothSeasonsGiveTheHandWorkedValue)
{
    const HargreavesCase c = GetParam();
    EXPECT_NEAR(et0(1, c.raa, c.mini, c.maxi), c.expected, 0.001);
    EXPECT_NEAR(et0(2, c.raa, c.mini, c.maxi), c.expected, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Fao56Eq52, ShippedHargreaves,
    ::testing::Values(HargreavesCase { "FerraraJuly", 16.579, 19.7, 31.8, 5.7765 },
        HargreavesCase { "FoggiaJune", 17.082, 16.5, 30.4, 6.0422 },
        // Swapped temperatures (a typing slip in an imported
        // table) give the same range instead of failing.
        HargreavesCase { "SwappedTemperatures", 16.579, 31.8, 19.7, 5.7765 },
        HargreavesCase { "NoRange", 10.0, 15.0, 15.0, 0.0 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShippedFormulaRows, ReferenceEvapotranspirationIsNeverNegative)
{
    for (int mini = -10; mini <= 50; mini += 5)
        for (int maxi = mini; maxi <= 50; maxi += 5)
            EXPECT_GE(et0(1, 18.0, mini, maxi), 0.0) << mini << " " << maxi;
}

struct KcCase
{
    int season; // 1 spring, 0 autumn
    int day;
    double kc;
};

void PrintTo(const KcCase &c, std::ostream *os)
{
    *os << (c.season ? "spring" : "autumn") << " day " << c.day;
}

class ShippedKcCurve : public ::testing::TestWithParam<KcCase>
{
};

TEST_P(ShippedKcCurve, TakesTheFaoValuesAtTheStageBoundaries)
{
    const KcCase c = GetParam();
    EXPECT_NEAR(kcOfDay(c.season, c.day), c.kc, 1e-9) << "day " << c.day;
}

// Spring, sown 15 March: initial stage to day 124, development to 164, mid
// season to 214, late season to 254 (FAO-56 Table 11, 50/40/50/40 days),
// Kc 0.35 / 1.20 / 0.70 (Table 12). Autumn, sown 1 November: development to
// day 60 (1 March), mid season to 140, late season to 170.
INSTANTIATE_TEST_SUITE_P(SugarBeet, ShippedKcCurve,
    ::testing::Values(KcCase { 1, 60, 0.35 }, KcCase { 1, 123, 0.35 }, KcCase { 1, 124, 0.35 },
        KcCase { 1, 144, 0.775 }, KcCase { 1, 164, 1.20 }, KcCase { 1, 190, 1.20 },
        KcCase { 1, 214, 1.20 }, KcCase { 1, 234, 0.95 }, KcCase { 1, 243, 0.8375 },
        KcCase { 1, 254, 0.70 }, KcCase { 1, 255, 0.70 }, KcCase { 0, 1, 0.35 + 0.85 * 32 / 150 },
        KcCase { 0, 30, 0.35 + 0.85 * 90 / 150 }, KcCase { 0, 60, 1.20 }, KcCase { 0, 140, 1.20 },
        KcCase { 0, 155, 0.95 }, KcCase { 0, 170, 0.70 }, KcCase { 0, 171, 0.70 },
        KcCase { 0, 212, 0.70 }, KcCase { 0, 366, 0.70 }));

TEST(ShippedFormulaRows, KcCurvesJoinTheirInitialAndFinalValuesWithoutAJump)
{
    for (int s : { 0, 1 }) {
        SCOPED_TRACE(s);
        const int end = int(number(13 + s));
        EXPECT_NEAR(kcOfDay(s, end), kcOfDay(s, end + 1), 1e-9);
        const int start = int(number(11 + s));
        if (start > 1) {
            EXPECT_NEAR(kcOfDay(s, start - 1), kcOfDay(s, start), 1e-9);
        }
        for (int day = 1; day <= 366; ++day) {
            EXPECT_GE(kcOfDay(s, day), 0.35 - 1e-9);
            EXPECT_LE(kcOfDay(s, day), 1.20 + 1e-9);
        }
    }
}

TEST(ShippedFormulaRows, CropEvapotranspirationIsReferenceTimesKc)
{
    EXPECT_NEAR(evaluate(5, FormulaVariables().bind(V::ET0CD, 5.0).bind(V::KC, 1.2)), 6.0, 1e-12);
}

struct WaterTableCase
{
    double pdfa, etc, etf;
};

void PrintTo(const WaterTableCase &c, std::ostream *os)
{
    *os << "depth " << c.pdfa << " ETC " << c.etc;
}

class ShippedWaterTable : public ::testing::TestWithParam<WaterTableCase>
{
};

// ETF = max(0, ETC - 6.334 * z^-2.205), z the depth in metres (AquaCrop
// capillary rise, loam with Ksat 500 mm/day): at 1.5 m the rise is 2.59 mm.
TEST_P(ShippedWaterTable, SubtractsTheCapillaryRise)
{
    const WaterTableCase c = GetParam();
    EXPECT_NEAR(
        evaluate(6, FormulaVariables().bind(V::PDFA, c.pdfa).bind(V::ETC, c.etc)), c.etf, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Aquacrop, ShippedWaterTable,
    ::testing::Values(WaterTableCase { 90, 3, 0 }, WaterTableCase { 90, 6, 0 },
        WaterTableCase { 150, 3, 0.41 }, WaterTableCase { 150, 6, 3.41 },
        WaterTableCase { 230, 3, 1.99 }, WaterTableCase { 230, 6, 4.99 },
        WaterTableCase { 230, 0, 0 }));

TEST(ShippedFormulaRows, WaterTableNeverAddsDemandNorGoesNegative)
{
    for (int pdfa = 90; pdfa <= 230; pdfa += 5)
        for (int etc = 0; etc <= 30; ++etc) {
            const double e = etc * 0.5;
            const double etf = evaluate(6, FormulaVariables().bind(V::PDFA, pdfa).bind(V::ETC, e));
            EXPECT_GE(etf, 0.0);
            EXPECT_LE(etf, e + 1e-12);
        }
}

TEST(ShippedFormulaRows, NumericRowsHoldTheirDocumentedValues)
{
    struct Expected
    {
        int row;
        double value;
    };
    const Expected expected[] = { { 7, 5 }, { 8, 100 }, { 9, 1.5 }, { 10, 1.5 }, { 11, 1 },
        { 12, 124 }, { 13, 170 }, { 14, 254 }, { 15, 0.35 }, { 16, 0.35 }, { 17, 0.70 },
        { 18, 0.70 }, { 19, 1 }, { 20, 1 }, { 21, 0.65 } };
    for (const Expected &e : expected)
        EXPECT_DOUBLE_EQ(number(e.row), e.value) << "row " << e.row;
}

TEST(ShippedFormulaRows, IrrigationWithinTheAcceptedRangeNeverReplacesEt0)
{
    // ET0 is a property of the weather; the entry dialog accepts at most
    // 100 mm of irrigation, and only irrigation strictly above row 8 would
    // replace it.
    EXPECT_GE(number(8), 100.0);
}

TEST(ShippedFormulaRows, TheWaterTableCountsThroughTheWholeLateSeason)
{
    // A Kc below row 21 ignores the water table; the final Kc of both seasons
    // stays at or above it, so a mature crop always draws on it.
    EXPECT_LE(number(21), number(17));
    EXPECT_LE(number(21), number(18));
    EXPECT_GT(number(21), number(15)); // a young crop's roots do not reach it
}

} // namespace
