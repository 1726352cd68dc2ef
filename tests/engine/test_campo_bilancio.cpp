#include "engine/CampoBilancio.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

// A value as the balance stores it is what the field reads back after the
// value was written: the computation of a day relies on it to start from the
// same numbers a later recomputation reads.

namespace {

struct Campo
{
    const char *nome;
    StrutturaBilancio::Campo campo;
    std::function<bool(Bilancio &, double)> scrivi;
    std::function<double(const Bilancio &)> leggi;
};

void PrintTo(const Campo &c, std::ostream *os)
{
    *os << c.nome;
}

class CampoBilancioTest : public EngineTest, public ::testing::WithParamInterface<Campo>
{
};

TEST_P(CampoBilancioTest, IsWhatTheFieldReadsBack)
{
    const Campo &c = GetParam();
    Bilancio &b = bilancio();
    ASSERT_TRUE(b.append());
    std::vector<double> valori = { 0.0, -0.0, -0.004, 0.004, 0.005, -0.005, 0.05, -0.05, 1.005,
        2.675, 0.185, 0.805, -29.996, 9.95, -9.95, 99.95, 99.94, -99.95, 999.995, -999.995,
        9999.994, 9999.995, 12345.678, -12345.678, 99999.99, 1e9 };
    // Values of every size the fields hold, with digits past their decimals.
    for (int i = 0; i < 4000; ++i)
        valori.push_back(
            std::fmod(i * 7919.123456789, 20000.0) * (i % 2 ? -1 : 1) / std::pow(10.0, i % 6));
    int scritti = 0;
    for (const double v : valori) {
        if (!c.scrivi(b, v))
            continue; // a value the field cannot hold: the write is refused
        ++scritti;
        const double letto = c.leggi(b);
        const double registrato = CampoBilancio::valoreRegistrato(c.campo, v);
        EXPECT_EQ(registrato, letto) << c.nome << " " << v;
        EXPECT_FALSE(std::signbit(registrato) && registrato == 0) << c.nome << " " << v;
        // The decimal the thresholds meet is the field's digits, whether
        // taken from the value before it is written or from the field after.
        const std::optional<Decimale> cifre = CampoBilancio::decimaleLetto(b, c.campo);
        ASSERT_TRUE(cifre.has_value()) << c.nome << " " << v;
        EXPECT_EQ(CampoBilancio::decimaleRegistrato(c.campo, v).testo(), cifre->testo())
            << c.nome << " " << v;
        EXPECT_EQ(CampoBilancio::decimaleRegistrato(c.campo, letto).testo(), cifre->testo())
            << c.nome << " " << v;
    }
    EXPECT_GT(scritti, 2000);
}

INSTANTIATE_TEST_SUITE_P(Campi, CampoBilancioTest,
    ::testing::Values(
        Campo { "Max", StrutturaBilancio::Max, [](Bilancio &b, double v) { return b.Max(v); },
            [](const Bilancio &b) { return b.Max().toDouble(); } },
        Campo { "Ra", StrutturaBilancio::Ra, [](Bilancio &b, double v) { return b.Ra(v); },
            [](const Bilancio &b) { return b.Ra().toDouble(); } },
        Campo { "Kc", StrutturaBilancio::Kc, [](Bilancio &b, double v) { return b.Kc(v); },
            [](const Bilancio &b) { return b.Kc().toDouble(); } },
        Campo { "Etf", StrutturaBilancio::Etf, [](Bilancio &b, double v) { return b.Etf(v); },
            [](const Bilancio &b) { return b.Etf().toDouble(); } },
        Campo { "Prec", StrutturaBilancio::Prec, [](Bilancio &b, double v) { return b.Prec(v); },
            [](const Bilancio &b) { return b.Prec().toDouble(); } },
        Campo { "Deficit", StrutturaBilancio::Deficit,
            [](Bilancio &b, double v) { return b.Deficit(v); },
            [](const Bilancio &b) { return b.Deficit().toDouble(); } }),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(CampoBilancio, AValueThatCannotBeStoredIsLeftAsItIs)
{
    EXPECT_EQ(CampoBilancio::valoreRegistrato(StrutturaBilancio::Etc, 1e12), 1e12);
    EXPECT_EQ(CampoBilancio::decimaleRegistrato(StrutturaBilancio::Etc, 1e12).testo(),
        QStringLiteral("1000000000000"));
    EXPECT_TRUE(std::isnan(CampoBilancio::valoreRegistrato(
        StrutturaBilancio::Etc, std::numeric_limits<double>::quiet_NaN())));
}

} // namespace
