#include "../support/TempDataDir.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "runtime/ExpressionCache.h"
#include "runtime/RuntimeSettings.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

// The daily computation over the tables the program ships, checked against
// the values their documentation works out by hand: Ferrara (latitude 44.8),
// Hargreaves ET0, the FAO Kc curves of sugar beet, the capillary rise of the
// water table, the rain threshold and the campaign of the temperature tables.

namespace {

class TabelleDistribuite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped tables of this build, also when the test runs on its own.
        if (qEnvironmentVariableIsEmpty("TV_SHARE_DIR"))
            qputenv("TV_SHARE_DIR", QByteArray(TV_BINARY_DIR "/share/tervanola"));
        m_dir.copyAllShipped();
        ASSERT_TRUE(QFileInfo::exists(m_dir.zolvena() + QStringLiteral("FERRARA.TEM")))
            << TempDataDir::shippedDir().toStdString();
        RuntimeSettings::setDefault(m_dir.zolvena());
        RuntimeSettings::setExclusive(false);
        RuntimeSettings::setDeleted(true);
        SessionState &s = session();
        s.reset();
        s.cFileBilancio = QStringLiteral("Utente777");
        s.cProvincia = QStringLiteral("FERRARA");
        s.cFileTem = QStringLiteral("FERRARA.TEM");
        s.nPrimaverile = 1;
        s.nVolumeIrriguo = 30;
        ASSERT_TRUE(CreaBilancio(m_dir.zolvena() + s.cFileBilancio + QStringLiteral(".irr")));
        m_bilancio = std::make_unique<Bilancio>();
        ASSERT_TRUE(m_bilancio->isOpen());
    }

    void TearDown() override
    {
        m_bilancio.reset();
        session().reset();
        ExpressionCache::shared().clear();
    }

    EsitoCalcolo calcola(const InserimentoGiorno &in)
    {
        return calcolaGiornaliero(*m_bilancio, session(), in);
    }

    TempDataDir m_dir;
    std::unique_ptr<Bilancio> m_bilancio;
};

// 15 July (day 196), spring crop, the July normals typed in (31.8 / 19.7 °C),
// water table at 120 cm:
//   Ra  16.579 mm (FAO-56 at 44.8 N; the shipped series is within 0.011)
//   ET0 0.0023 * 16.579 * (25.75 + 17.8) * sqrt(12.1) = 5.776
//   Kc  1.20 (mid season, days 164-214)     ETC 1.2 * 5.776 = 6.93
//   rise 6.334 / 1.2^2.205 = 4.237           ETF 6.93 - 4.24 = 2.69
TEST_F(TabelleDistribuite, FerraraInJulyGivesTheHandWorkedDay)
{
    InserimentoGiorno in;
    in.data = QDate(2026, 7, 15);
    in.temperatureManuali = true;
    in.massima = 31.8;
    in.minima = 19.7;
    in.pdf = QStringLiteral("120");
    const EsitoCalcolo e = calcola(in);
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();

    Bilancio b;
    b.goTop();
    EXPECT_EQ(b.Nprog().toInt(), 196);
    EXPECT_NEAR(b.Ra().toDouble(), 16.579, 0.011);
    EXPECT_NEAR(b.Et0().toDouble(), 5.776, 0.01);
    EXPECT_DOUBLE_EQ(b.Et0cd().toDouble(), b.Et0().toDouble());
    EXPECT_DOUBLE_EQ(b.Kc().toDouble(), 1.2);
    EXPECT_NEAR(b.Etc().toDouble(), 6.93, 0.011);
    EXPECT_NEAR(b.Etf().toDouble(), 2.69, 0.011);
    EXPECT_NEAR(b.Deficit().toDouble(), -2.69, 0.011);
    EXPECT_EQ(b.Risultato().toString().trimmed(), QStringLiteral("*   ASPETTA"));
}

// Kc and the water table across the seasons, with Ferrara's historical
// temperatures and a water table at 90 cm (rise 8.0 mm, more than any ETC of
// these days): a Kc below 0.65 leaves ETF = ETC, from 0.65 on the water table
// covers the demand.
struct StagioneCase
{
    const char *nome;
    int primaverile;
    QDate data;
    double kc;
    bool faldaUsata;
};

void PrintTo(const StagioneCase &c, std::ostream *os)
{
    *os << c.nome;
}

class KcDistribuito : public TabelleDistribuite, public ::testing::WithParamInterface<StagioneCase>
{
};

TEST_P(KcDistribuito, CurveAndWaterTable)
{
    const StagioneCase &c = GetParam();
    session().nPrimaverile = c.primaverile;
    InserimentoGiorno in;
    in.data = c.data;
    in.pdf = QStringLiteral("090");
    const EsitoCalcolo e = calcola(in);
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    Bilancio b;
    b.goTop();
    EXPECT_DOUBLE_EQ(b.Kc().toDouble(), c.kc);
    if (c.faldaUsata)
        EXPECT_DOUBLE_EQ(b.Etf().toDouble(), 0.0);
    else
        EXPECT_DOUBLE_EQ(b.Etf().toDouble(), b.Etc().toDouble());
    EXPECT_GT(b.Etc().toDouble(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Ferrara, KcDistribuito,
    ::testing::Values(
        // autumn: the curve from 1 January (0.35 + 0.85 * 32/150), 0.70 after day 170
        StagioneCase { "AutumnFirstJanuary", 0, QDate(2026, 1, 1), 0.53, false },
        StagioneCase { "AutumnMidSeason", 0, QDate(2026, 4, 1), 1.2, true },
        StagioneCase { "AutumnLateSeason", 0, QDate(2026, 6, 4), 0.95, true }, // day 155
        StagioneCase { "AutumnAfterTheEnd", 0, QDate(2026, 7, 31), 0.7, true },
        // spring: 0.35 up to day 124, 0.775 on day 144, 0.70 from day 254
        StagioneCase { "SpringInitial", 1, QDate(2026, 4, 1), 0.35, false },
        StagioneCase { "SpringStartOfTheRamp", 1, QDate(2026, 5, 4), 0.35, false },
        StagioneCase { "SpringDevelopment", 1, QDate(2026, 5, 24), 0.78, true },
        StagioneCase { "SpringLateSeason", 1, QDate(2026, 8, 22), 0.95, true }), // day 234
    [](const auto &info) { return std::string(info.param.nome); });

// Rain above 5 mm replaces ET0 by 1.5 mm; irrigation never does, up to the
// 100 mm the entry accepts.
struct PioggiaCase
{
    const char *nome;
    double prec, irri;
    bool sostituito;
};

void PrintTo(const PioggiaCase &c, std::ostream *os)
{
    *os << c.nome;
}

class Et0cdDistribuito : public TabelleDistribuite,
                         public ::testing::WithParamInterface<PioggiaCase>
{
};

TEST_P(Et0cdDistribuito, RainThreshold)
{
    const PioggiaCase &c = GetParam();
    InserimentoGiorno in;
    in.data = QDate(2026, 6, 15);
    in.prec = c.prec;
    in.irri = c.irri;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    Bilancio b;
    b.goTop();
    if (c.sostituito)
        EXPECT_DOUBLE_EQ(b.Et0cd().toDouble(), 1.5);
    else
        EXPECT_DOUBLE_EQ(b.Et0cd().toDouble(), b.Et0().toDouble());
}

INSTANTIATE_TEST_SUITE_P(Soglie, Et0cdDistribuito,
    ::testing::Values(PioggiaCase { "FiveMillimetres", 5, 0, false },
        PioggiaCase { "AboveFive", 5.1, 0, true },
        PioggiaCase { "HundredOfIrrigation", 0, 100, false }),
    [](const auto &info) { return std::string(info.param.nome); });

// The temperature tables hold 1 January to 31 August: the campaign of both
// seasons.
TEST_F(TabelleDistribuite, CampaignEndsOnTheThirtyFirstOfAugust)
{
    InserimentoGiorno in;
    in.data = QDate(2026, 9, 1);
    EsitoCalcolo e = calcola(in);
    EXPECT_EQ(e.stato, EsitoCalcolo::Rifiutato);
    EXPECT_EQ(e.messaggio, QStringLiteral("DATA 01/09/2026 FUORI CAMPAGNA!!"));
    in.data = QDate(2024, 8, 31); // day 244 of a leap year reads row 243
    e = calcola(in);
    EXPECT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
}

} // namespace
