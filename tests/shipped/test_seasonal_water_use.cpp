// The whole chain of the shipped data (radiation row of the province's
// latitude, Hargreaves, the Kc curve, the province's temperatures) gives a
// season's crop water use in the range reported for sugar beet. A unit slip
// (radiation in MJ instead of mm, a Kc curve shifted by a month) would land
// far outside it.

#include "shipped_fixture.h"

#include "runtime/Expression.h"
#include "runtime/XBaseFunctions.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace ShippedFixture;
using V = FormulaVariable;

namespace {

double evaluate(const QString &formula, const FormulaVariables &vars)
{
    const ExpressionResult r = Expression::compile(formula).evaluate(vars);
    EXPECT_TRUE(r.ok()) << formula.toStdString() << ": " << r.error.description.toStdString();
    return r.value;
}

struct Season
{
    QString province;
    int spring; // 1 spring, 0 autumn
};

void PrintTo(const Season &s, std::ostream *os)
{
    *os << s.province.toStdString() << (s.spring ? " spring" : " autumn");
}

std::vector<Season> seasons()
{
    std::vector<Season> all;
    for (const ShippedProvince &p : sources().provinces)
        for (int s : { 0, 1 })
            all.push_back({ p.nome, s });
    return all;
}

class ShippedSeasonalWaterUse : public ::testing::TestWithParam<Season>
{
};

TEST_P(ShippedSeasonalWaterUse, IsWithinTheRangeReportedForSugarBeet)
{
    const Season season = GetParam();
    const int s = season.spring;

    QString latitude;
    for (const QVariantList &r : readTable("Province.IRR").records)
        if (r[0].toString().trimmed() == season.province)
            latitude = r[2].toString();
    QString radiation;
    for (const QVariantList &r : readTable("Ra.IRR").records)
        if (Val(r[0].toString()) == Val(latitude))
            radiation = r[1].toString();
    ASSERT_FALSE(radiation.isEmpty());
    std::vector<QString> rows;
    for (const QVariantList &r : readTable("Formule.IRR").records)
        rows.push_back(r[1].toString().trimmed());
    ASSERT_EQ(rows.size(), 21u);
    const auto row = [&rows](int n) { return rows[std::size_t(n - 1)]; };

    // From sowing (15 March) or from 1 January to the end of the campaign.
    const int first = s ? 74 : 1;
    const int last = s ? 243 : 212;
    double total = 0.0;
    for (const QVariantList &day : readTable(season.province + ".TEM").records) {
        const int d = day[0].toInt();
        if (d < first || d > last)
            continue;
        const double ra = evaluate(radiation, FormulaVariables().bind(V::NPROG, d));
        const double et0 = evaluate(row(1 + s),
            FormulaVariables()
                .bind(V::MINI, day[3].toDouble())
                .bind(V::MAXI, day[2].toDouble())
                .bind(V::RAA, ra));
        double kc;
        if (d > Val(row(13 + s)))
            kc = Val(row(17 + s));
        else if (d < Val(row(11 + s)))
            kc = Val(row(15 + s));
        else
            kc = evaluate(row(3 + s), FormulaVariables().bind(V::NPROG, d));
        total += evaluate(row(5), FormulaVariables().bind(V::ET0CD, et0).bind(V::KC, kc));
    }
    // Sugar beet uses about 500-700 mm in a season (IrriFrance: 600-700 mm;
    // VYR: about 500 mm under optimal conditions); the window is kept wide on
    // purpose, as Hargreaves runs high in humid plains.
    EXPECT_GT(total, 450.0);
    EXPECT_LT(total, 850.0);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedSeasonalWaterUse, ::testing::ValuesIn(seasons()), [](const auto &info) {
        QString name = info.param.province + (info.param.spring ? "_spring" : "_autumn");
        return name.replace(' ', '_').replace('-', '_').toStdString();
    });

} // namespace
