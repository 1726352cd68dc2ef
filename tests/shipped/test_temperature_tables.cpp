// Each province's temperature table covers its campaign window (1 January to
// 31 August, NPROG 1-243) day by day with MIN <= MAX, and gives back the
// 1991-2020 monthly normals it was made from.

#include "shipped_fixture.h"

#include "TableWriter.h"
#include "TemperatureCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using namespace ShippedFixture;

namespace {

} // namespace

// Names the province in test output instead of dumping the struct's bytes.
void PrintTo(const ShippedProvince &p, std::ostream *os)
{
    *os << p.nome.toStdString();
}

namespace {

class ShippedProvinceTemperatures : public ::testing::TestWithParam<ShippedProvince>
{
};

TEST_P(ShippedProvinceTemperatures, CoverTheCampaignWindowWithoutGaps)
{
    const ShippedProvince p = GetParam();
    const Table table = readTable(p.nome + ".TEM");
    ASSERT_TRUE(table.opened) << table.status.toStdString();
    ASSERT_EQ(table.records.size(), 243u);
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        const QVariantList &r = table.records[i];
        const int nprog = int(i) + 1;
        SCOPED_TRACE(nprog);
        EXPECT_EQ(r[0].toInt(), nprog); // in day order, each day once
        // DATA is that day of a non-leap year, so 29 February never appears.
        const QDate date = r[1].toDate();
        ASSERT_TRUE(date.isValid());
        EXPECT_FALSE(QDate::isLeapYear(date.year()));
        EXPECT_EQ(date.dayOfYear(), nprog);
        const double max = r[2].toDouble();
        const double min = r[3].toDouble();
        EXPECT_LE(min, max);
        EXPECT_GE(min, -9.99);
        EXPECT_LE(max, 50.0); // the entry dialog's own limit for temperatures
        // One decimal, as the balance stores them (N 4.1).
        EXPECT_NEAR(max * 10, std::round(max * 10), 1e-6);
        EXPECT_NEAR(min * 10, std::round(min * 10), 1e-6);
    }
}

TEST_P(ShippedProvinceTemperatures, KeepTheMonthlyNormalsOfTheirStation)
{
    const ShippedProvince p = GetParam();
    const StationNormals &s = sources().stations.at(p.station);
    const Table table = readTable(p.nome + ".TEM");
    ASSERT_EQ(table.records.size(), 243u);
    for (int month = 1; month <= 8; ++month) {
        SCOPED_TRACE(month);
        const int first = TemperatureCurve::firstDayOfMonth(month);
        const int length = TemperatureCurve::monthLengths()[std::size_t(month - 1)];
        double sumMax = 0, sumMin = 0;
        for (int day = first; day < first + length; ++day) {
            sumMax += table.records[std::size_t(day - 1)][2].toDouble();
            sumMin += table.records[std::size_t(day - 1)][3].toDouble();
        }
        // Rounding each day to 0.1 moves a month's mean by at most 0.05.
        EXPECT_NEAR(sumMax / length, s.tmax[std::size_t(month - 1)], 0.05);
        EXPECT_NEAR(sumMin / length, s.tmin[std::size_t(month - 1)], 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedProvinceTemperatures,
    ::testing::ValuesIn(sources().provinces), [](const auto &info) {
        QString name = info.param.nome;
        return name.replace(' ', '_').replace('-', '_').toStdString();
    });

TEST(ShippedTemperatureCurveMethod, KeepsEveryMonthsMeanExactly)
{
    const std::array<double, 12> means { -2.0, 0.5, 4.0, 9.5, 14.0, 18.0, 21.5, 21.0, 16.0, 11.0,
        5.0, 0.0 };
    const std::vector<double> daily = TemperatureCurve::fromMonthlyMeans(means);
    ASSERT_EQ(daily.size(), 365u);
    int day = 0;
    for (int m = 0; m < 12; ++m) {
        double sum = 0;
        const int length = TemperatureCurve::monthLengths()[std::size_t(m)];
        for (int d = 0; d < length; ++d)
            sum += daily[std::size_t(day++)];
        EXPECT_NEAR(sum / length, means[std::size_t(m)], 1e-9) << "month " << m + 1;
    }
}

TEST(ShippedTemperatureCurveMethod, IsSmoothAcrossMonthsAndTheTurnOfTheYear)
{
    const std::array<double, 12> means { 6.9, 10.2, 15.4, 19.4, 24.9, 29.0, 31.8, 31.6, 26.3, 19.8,
        12.8, 7.2 };
    const std::vector<double> daily = TemperatureCurve::fromMonthlyMeans(means);
    // No step where one month meets the next (a step-wise table would jump by
    // up to 5 degrees), and 31 December joins 1 January.
    for (std::size_t i = 0; i < daily.size(); ++i)
        EXPECT_LT(std::fabs(daily[(i + 1) % daily.size()] - daily[i]), 0.3) << "day " << i + 1;
    // The summer peak is not flattened below the warmest month's mean.
    EXPECT_GT(*std::max_element(daily.begin(), daily.end()), 31.8);
}

TEST(ShippedTemperatureCurveMethod, AConstantClimateStaysConstant)
{
    std::array<double, 12> means;
    means.fill(12.5);
    for (double v : TemperatureCurve::fromMonthlyMeans(means))
        EXPECT_NEAR(v, 12.5, 1e-9);
}

} // namespace
