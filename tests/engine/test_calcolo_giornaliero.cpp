#include "FileSizeLimit.h"
#include "Seam.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/IndiceBilancio.h"
#include "engine_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// The daily computation end to end, over the fixture's tables: ET0 = MAXI-MINI
// = 10 mm with the constant 25/15 °C table, autumn Kc 0.3 before day 100,
// NPROG/1000 from 100 to 200, 0.9 after; radiation NPROG/10.

namespace {

class CalcoloTest : public EngineTest
{
protected:
    EsitoCalcolo calcola(const InserimentoGiorno &in)
    {
        return calcolaGiornaliero(bilancio(), session(), in);
    }
    static InserimentoGiorno giorno(const QDate &data)
    {
        InserimentoGiorno in;
        in.data = data;
        return in;
    }
};

TEST_F(CalcoloTest, EmptyBalanceGetsOneRecordFromZero)
{
    const EsitoCalcolo e = calcola(giorno(QDate(2026, 2, 19)));
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    EXPECT_EQ(e.giorniScritti, 1);
    EXPECT_EQ(session().nPrimoGiorno, 50);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].nprog, 50);
    EXPECT_EQ(g[0].data, QDate(2026, 2, 19));
    EXPECT_DOUBLE_EQ(g[0].max, 25);
    EXPECT_DOUBLE_EQ(g[0].min, 15);
    EXPECT_DOUBLE_EQ(g[0].ra, 5);
    EXPECT_DOUBLE_EQ(g[0].et0, 10);
    EXPECT_DOUBLE_EQ(g[0].et0cd, 10);
    EXPECT_DOUBLE_EQ(g[0].kc, 0.3);
    EXPECT_DOUBLE_EQ(g[0].etc, 3);
    EXPECT_EQ(g[0].pdf, QStringLiteral("ASS"));
    EXPECT_DOUBLE_EQ(g[0].etf, 3);
    EXPECT_DOUBLE_EQ(g[0].prec, 0);
    EXPECT_DOUBLE_EQ(g[0].irri, 0);
    EXPECT_DOUBLE_EQ(g[0].deficit, -3);
    EXPECT_EQ(g[0].risultato, QStringLiteral("*   ASPETTA  "));
}

TEST_F(CalcoloTest, EmptyBalanceWithResetStoresAPositiveDeficitAsZero)
{
    InserimentoGiorno in = giorno(QDate(2026, 2, 19));
    in.prec = 20; // above row 7: ET0CD 1, ETC 0.3, deficit 19.7
    in.azzera = true;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    EXPECT_DOUBLE_EQ(giorni().at(0).deficit, 0);
    EXPECT_DOUBLE_EQ(giorni().at(0).et0cd, 1);
    EXPECT_DOUBLE_EQ(giorni().at(0).prec, 20);
}

TEST_F(CalcoloTest, EmptyBalanceWithoutResetKeepsThePositiveDeficit)
{
    InserimentoGiorno in = giorno(QDate(2026, 2, 19));
    in.prec = 20;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    EXPECT_DOUBLE_EQ(giorni().at(0).deficit, 19.7);
}

TEST_F(CalcoloTest, PositivePreviousDeficitWithoutResetGivesZero)
{
    aggiungi(QDate(2026, 2, 18), 3.0);
    InserimentoGiorno in = giorno(QDate(2026, 2, 19));
    in.irri = 40;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    EXPECT_DOUBLE_EQ(giorni().at(1).deficit, 0);
}

TEST_F(CalcoloTest, NextDayHasNoGapAndIsComputedFromItsValuesAsStored)
{
    aggiungi(QDate(2026, 2, 18), 0.0);
    InserimentoGiorno in = giorno(QDate(2026, 2, 19));
    in.temperatureManuali = true;
    in.massima = 30;
    in.minima = 0.04; // MIN keeps one decimal: 0.0, so ET0 30 and not 29.96
    in.kcManuale = true;
    in.kc = 1.0;
    const EsitoCalcolo e = calcola(in);
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    EXPECT_EQ(e.giorniScritti, 1);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_DOUBLE_EQ(g[1].min, 0.0);
    EXPECT_DOUBLE_EQ(g[1].et0, 30.0);
    EXPECT_DOUBLE_EQ(g[1].etf, 30.0);
    EXPECT_DOUBLE_EQ(g[1].deficit, -30.0);
    // The advice of the stored deficit, the one a recomputation gives.
    EXPECT_EQ(g[1].risultato, QStringLiteral("*** IRRIGA   "));
    EXPECT_EQ(session().nPrimoGiorno, 0); // the balance was not empty
}

TEST_F(CalcoloTest, DepthNinetyIsStoredWithItsLeadingZero)
{
    InserimentoGiorno in = giorno(QDate(2026, 9, 7)); // day 250: Kc 0.9
    in.pdf = QStringLiteral("090");
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    const GiornoLetto g = giorni().at(0);
    EXPECT_EQ(g.pdf, QStringLiteral("090"));
    EXPECT_DOUBLE_EQ(g.etc, 9);
    EXPECT_DOUBLE_EQ(g.etf, 9 * 90 / 200.0);
}

// Input checks, in their order, on a balance whose last day is 10 June 2026.
struct ControlloCase
{
    const char *nome;
    std::function<void(InserimentoGiorno &)> modifica;
    const char *messaggio; // empty: accepted
};

std::ostream &operator<<(std::ostream &os, const ControlloCase &c)
{
    return os << c.nome;
}

class Controlli : public CalcoloTest, public ::testing::WithParamInterface<ControlloCase>
{
};

TEST_P(Controlli, RefuseOrAccept)
{
    aggiungi(QDate(2026, 6, 10), -5.0);
    InserimentoGiorno in = giorno(QDate(2026, 6, 11));
    GetParam().modifica(in);
    const EsitoCalcolo e = calcola(in);
    const QString atteso = QString::fromUtf8(GetParam().messaggio);
    if (atteso.isEmpty()) {
        EXPECT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
        EXPECT_EQ(giorni().size(), 2u);
    } else {
        EXPECT_EQ(e.stato, EsitoCalcolo::Rifiutato);
        EXPECT_EQ(e.messaggio, atteso);
        EXPECT_EQ(giorni().size(), 1u);
        EXPECT_FALSE(bilancio().notificationsSuspended());
    }
}

INSTANTIATE_TEST_SUITE_P(Ingressi, Controlli,
    ::testing::Values(ControlloCase { "SameDay", [](auto &in) { in.data = QDate(2026, 6, 10); },
                          "DATA ERRATA !!!" },
        ControlloCase {
            "DayBefore", [](auto &in) { in.data = QDate(2026, 6, 9); }, "DATA ERRATA !!!" },
        ControlloCase { "NullDate", [](auto &in) { in.data = QDate(); }, "DATA ERRATA !!!" },
        ControlloCase { "ManualLimits",
            [](auto &in) {
                in.temperatureManuali = true;
                in.minima = -10;
                in.massima = 50;
            },
            "" },
        ControlloCase { "ManualTooHot",
            [](auto &in) {
                in.temperatureManuali = true;
                in.minima = 10;
                in.massima = 50.1;
            },
            "TEMPERATURE ERRATE!!!" },
        ControlloCase { "ManualTooCold",
            [](auto &in) {
                in.temperatureManuali = true;
                in.minima = -10.1;
                in.massima = 20;
            },
            "TEMPERATURE ERRATE!!!" },
        ControlloCase { "MaxBelowMin",
            [](auto &in) {
                in.temperatureManuali = true;
                in.minima = 20;
                in.massima = 19.9;
            },
            "TEMPERATURE ERRATE!!!" },
        ControlloCase { "MaxEqualsMin",
            [](auto &in) {
                in.temperatureManuali = true;
                in.minima = 20;
                in.massima = 20;
            },
            "" },
        ControlloCase { "HistoricalIgnoresTyped",
            [](auto &in) {
                in.minima = 90;
                in.massima = -40;
            },
            "" },
        ControlloCase { "Rain200", [](auto &in) { in.prec = 200; }, "" },
        ControlloCase {
            "RainTooMuch", [](auto &in) { in.prec = 200.1; }, "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        ControlloCase {
            "RainNegative", [](auto &in) { in.prec = -0.1; }, "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        ControlloCase { "Irrigation100", [](auto &in) { in.irri = 100; }, "" },
        ControlloCase { "IrrigationTooMuch", [](auto &in) { in.irri = 100.1; },
            "LIVELLO IRRIGAZIONI ERRATO!!!" },
        ControlloCase { "KcLimit",
            [](auto &in) {
                in.kcManuale = true;
                in.kc = 1.5;
            },
            "" },
        ControlloCase { "KcTooHigh",
            [](auto &in) {
                in.kcManuale = true;
                in.kc = 1.51;
            },
            "COEFFICIENTE COLTURALE ERRATO!!!" },
        ControlloCase { "KcAutomaticIgnoresTyped", [](auto &in) { in.kc = 7; }, "" },
        ControlloCase { "DateBeforeTemperatures",
            [](auto &in) {
                in.data = QDate(2026, 6, 10);
                in.temperatureManuali = true;
                in.massima = 99;
            },
            "DATA ERRATA !!!" },
        ControlloCase { "TemperaturesBeforeRain",
            [](auto &in) {
                in.temperatureManuali = true;
                in.massima = 99;
                in.prec = -1;
            },
            "TEMPERATURE ERRATE!!!" },
        ControlloCase { "RainBeforeIrrigation",
            [](auto &in) {
                in.prec = -1;
                in.irri = -1;
            },
            "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        ControlloCase { "IrrigationBeforeKc",
            [](auto &in) {
                in.irri = -1;
                in.kcManuale = true;
                in.kc = 9;
            },
            "LIVELLO IRRIGAZIONI ERRATO!!!" }),
    [](const auto &info) { return std::string(info.param.nome); });

// The campaign is the set of days in the province's table (keys 60 to 300
// here, 104 missing), whatever the temperature choice.
class CampagnaTest : public CalcoloTest
{
protected:
    void SetUp() override
    {
        CalcoloTest::SetUp();
        scriviTem([](int chiave) -> std::optional<std::pair<double, double>> {
            if (chiave < 60 || chiave > 300 || chiave == 105)
                return std::nullopt;
            return std::make_pair(25.0, 15.0);
        });
    }
};

TEST_F(CampagnaTest, ChosenDayOutsideIsRefusedFirst)
{
    InserimentoGiorno in = giorno(QDate(2026, 1, 10));
    in.temperatureManuali = true;
    in.massima = 20;
    in.minima = 10;
    in.prec = 999; // would fail a later check
    const EsitoCalcolo e = calcola(in);
    EXPECT_EQ(e.stato, EsitoCalcolo::Rifiutato);
    EXPECT_EQ(e.messaggio, QStringLiteral("DATA 10/01/2026 FUORI CAMPAGNA!!"));
    EXPECT_TRUE(giorni().empty());
}

TEST_F(CampagnaTest, GapAcrossAMissingDayStopsThereAndKeepsTheDaysBefore)
{
    aggiungi(QDate(2026, 4, 13), -5.0); // day 103
    const EsitoCalcolo e = calcola(giorno(QDate(2026, 4, 17)));
    EXPECT_EQ(e.stato, EsitoCalcolo::FuoriCampagna);
    EXPECT_EQ(e.messaggio, QStringLiteral("Data 15/04/2026 Fuori Campagna "));
    EXPECT_EQ(e.giornoFuoriCampagna, QDate(2026, 4, 15));
    EXPECT_EQ(e.giorniScritti, 1);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[1].data, QDate(2026, 4, 14));
    EXPECT_EQ(bilancio().Data().toDate(), QDate(2026, 4, 14)); // on the last record
}

TEST_F(CalcoloTest, MissingTemperatureTableIsNamed)
{
    session().cFileTem = QStringLiteral("NESSUNA.TEM");
    const EsitoCalcolo e = calcola(giorno(QDate(2026, 6, 11)));
    EXPECT_EQ(e.stato, EsitoCalcolo::Rifiutato);
    EXPECT_TRUE(e.messaggio.contains(QLatin1String("NESSUNA.TEM"))) << e.messaggio.toStdString();
    // The session usually holds the whole path: the message names the file.
    session().cFileTem = dataFile(QStringLiteral("Nessuna.TEM"));
    const EsitoCalcolo conPercorso = calcola(giorno(QDate(2026, 6, 11)));
    EXPECT_EQ(
        conPercorso.messaggio, QStringLiteral("TABELLA TEMPERATURE NESSUNA.TEM NON TROVATA!!!"));
}

// Last stored day 10 June (161, depth 120, deficit -5, Kc 0.7); chosen
// 13 June (164): 11 and 12 June are appended with no rain, the previous
// day's depth and the table's temperatures.
TEST_F(CalcoloTest, MissingDaysTakeThePreviousDepthAndTableTemperatures)
{
    aggiungi(QDate(2026, 6, 10), -5.0, 0, 0, 0, 0.7, QStringLiteral("120"));
    InserimentoGiorno in = giorno(QDate(2026, 6, 13));
    in.prec = 1;
    const EsitoCalcolo e = calcola(in);
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    EXPECT_EQ(e.giorniScritti, 3);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 4u);
    // Kc below row 21 (0.5): the water table is ignored, ETF = ETC.
    EXPECT_EQ(g[1].nprog, 162);
    EXPECT_EQ(g[1].pdf, QStringLiteral("120"));
    EXPECT_DOUBLE_EQ(g[1].kc, 0.16); // 0.162 rounded
    EXPECT_DOUBLE_EQ(g[1].etf, 1.6); // 10 * the stored 0.16
    EXPECT_DOUBLE_EQ(g[1].prec, 0);
    EXPECT_DOUBLE_EQ(g[1].deficit, -6.6);
    EXPECT_EQ(g[2].pdf, QStringLiteral("120"));
    EXPECT_DOUBLE_EQ(g[2].deficit, -8.2);
    EXPECT_EQ(g[3].data, QDate(2026, 6, 13));
    EXPECT_EQ(g[3].pdf, QStringLiteral("ASS"));
    EXPECT_DOUBLE_EQ(g[3].prec, 1);
    EXPECT_DOUBLE_EQ(g[3].deficit, -8.8); // -8.20 - 1.60 + 1
}

struct MancanteCase
{
    const char *nome;
    bool kcManuale;
    double kcGiorni, etfGiorni, deficitScelto;
    const char *consiglio;
};

class GiorniMancanti : public CalcoloTest, public ::testing::WithParamInterface<MancanteCase>
{
};

// Last stored 6 September (249, depth 100, deficit -5, Kc 0.7); chosen
// 9 September (252, "ASS"). Automatic Kc is 0.9 there; manual mode carries the
// previous day's 0.7 into the missing days, the chosen day uses the typed 1.0.
TEST_P(GiorniMancanti, WaterTableAndKcOfThePreviousDay)
{
    const MancanteCase &c = GetParam();
    aggiungi(QDate(2026, 9, 6), -5.0, 0, 0, 0, 0.7, QStringLiteral("100"));
    InserimentoGiorno in = giorno(QDate(2026, 9, 9));
    in.kcManuale = c.kcManuale;
    in.kc = 1.0;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 4u);
    for (int i : { 1, 2 }) {
        EXPECT_DOUBLE_EQ(g[i].kc, c.kcGiorni);
        EXPECT_DOUBLE_EQ(g[i].etf, c.etfGiorni); // ETC * 100 / 200
        EXPECT_EQ(g[i].pdf, QStringLiteral("100"));
    }
    EXPECT_DOUBLE_EQ(g[3].deficit, c.deficitScelto);
    EXPECT_EQ(g[3].risultato.trimmed(), QString::fromLatin1(c.consiglio));
}

INSTANTIATE_TEST_SUITE_P(Kc, GiorniMancanti,
    ::testing::Values(
        MancanteCase { "Automatico", false, 0.9, 4.5, -5 - 4.5 - 4.5 - 9, "**  PREPARATI" },
        MancanteCase { "Manuale", true, 0.7, 3.5, -5 - 3.5 - 3.5 - 10, "**  PREPARATI" }),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(CalcoloTest, HoseReelSwitchesVolumeAfterTwentiethOfMay)
{
    session().lRotolone = true;
    session().nVolumeIrriguo = 40;
    aggiungi(QDate(2026, 5, 19), -22.0); // day 139
    const EsitoCalcolo e = calcola(giorno(QDate(2026, 5, 21)));
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 3u);
    // 20 May: -22 - 1.40 = -23.40 against 30 mm: get ready.
    EXPECT_DOUBLE_EQ(g[1].deficit, -23.4);
    EXPECT_EQ(g[1].risultato, QStringLiteral("**  PREPARATI"));
    // 21 May: -23.40 - 1.40 (Kc 0.141 stored 0.14) = -24.80 against 40 mm: wait.
    EXPECT_DOUBLE_EQ(g[2].deficit, -24.8);
    EXPECT_EQ(g[2].risultato.trimmed(), QStringLiteral("*   ASPETTA"));
    EXPECT_DOUBLE_EQ(session().nVolumeIrriguo, 40);
}

TEST_F(CalcoloTest, LeapYearStoresOwnDayNumbersAndReadsTheTableOneLower)
{
    // Maximum 15 + key/10: key 59 gives 20.9, key 60 gives 21.0.
    scriviTem(
        [](int chiave) { return std::make_optional(std::make_pair(15 + chiave / 10.0, 15.0)); });
    aggiungi(QDate(2024, 2, 28), -1.0);
    ASSERT_EQ(calcola(giorno(QDate(2024, 3, 1))).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1].data, QDate(2024, 2, 29));
    EXPECT_EQ(g[1].nprog, 60);
    EXPECT_DOUBLE_EQ(g[1].max, 20.9);
    EXPECT_DOUBLE_EQ(g[1].et0, 5.9);
    EXPECT_DOUBLE_EQ(g[1].ra, 6.0); // NPROG/10 with the calendar's own day number
    EXPECT_EQ(g[2].nprog, 61);
    EXPECT_DOUBLE_EQ(g[2].max, 21.0);
    EXPECT_DOUBLE_EQ(g[2].ra, 6.1);
}

// Reset on. Stored days 30 June (181) to 2 July (183), deficit -10; F = 3 July.
// An irrigation above 5 mm on F-1 makes F and F+1 zero days, on F-2 only F.
// ETF 10 * the stored Kc: 1.80 on day 184, 1.90 from day 185 (0.185 to 0.194).
struct IndietroCase
{
    const char *nome;
    double irriMeno2, irriMeno1;
    double deficit184, deficit185, deficit186, deficit187;
};

class GuardaIndietro : public CalcoloTest, public ::testing::WithParamInterface<IndietroCase>
{
};

TEST_P(GuardaIndietro, IrrigationMakesZeroDays)
{
    const IndietroCase &c = GetParam();
    aggiungi(QDate(2026, 6, 30), -10.0);
    aggiungi(QDate(2026, 7, 1), -10.0, 5, 0, c.irriMeno2);
    aggiungi(QDate(2026, 7, 2), -10.0, 5, 0, c.irriMeno1);
    InserimentoGiorno in = giorno(QDate(2026, 7, 6));
    in.azzera = true;
    const EsitoCalcolo e = calcola(in);
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    const auto g = giorni();
    ASSERT_EQ(g.size(), 7u);
    EXPECT_DOUBLE_EQ(g[3].deficit, c.deficit184);
    EXPECT_DOUBLE_EQ(g[4].deficit, c.deficit185);
    EXPECT_DOUBLE_EQ(g[5].deficit, c.deficit186);
    EXPECT_DOUBLE_EQ(g[6].deficit, c.deficit187);
    EXPECT_FALSE(QFileInfo::exists(IndiceBilancio::percorso(session().cFileBilancio)));
}

INSTANTIATE_TEST_SUITE_P(Irrigazione, GuardaIndietro,
    ::testing::Values(IndietroCase { "EveIrrigated", 0, 6, 0, 0, -1.9, -3.8 },
        IndietroCase { "TwoDaysBefore", 6, 0, 0, -1.9, -3.8, -5.7 },
        IndietroCase { "FiveMillimetresIsNot", 5, 5, -11.8, -13.7, -15.6, -17.5 }),
    [](const auto &info) { return std::string(info.param.nome); });

// The zero days a stored day opens are decided on the number its text
// writes: IRRI "5.04" in a field of one decimal, as another program may write
// it, is above 5 mm (never the 5.0 its field's decimal would round it to), as
// the recomputation also takes it.
TEST_F(CalcoloTest, StoredIrrigationOfMoreDecimalsThanItsFieldOpensTheZeroDays)
{
    aggiungi(QDate(2026, 6, 30), -10.0);
    aggiungi(QDate(2026, 7, 1), -10.0, 5);
    aggiungi(QDate(2026, 7, 2), -10.0, 5);
    scriviTesto(QDate(2026, 7, 1), StrutturaBilancio::Irri, "5.04");
    InserimentoGiorno in = giorno(QDate(2026, 7, 6));
    in.azzera = true;
    const EsitoCalcolo e = calcola(in);
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    const auto g = giorni();
    ASSERT_EQ(g.size(), 7u);
    EXPECT_DOUBLE_EQ(g[3].deficit, 0); // 3 July, the second zero day
    EXPECT_DOUBLE_EQ(g[4].deficit, -1.9);
    EXPECT_DOUBLE_EQ(g[5].deficit, -3.8);
    EXPECT_DOUBLE_EQ(g[6].deficit, -5.7);
}

TEST_F(CalcoloTest, PositiveBalanceOnTheEveMakesTwoZeroDays)
{
    aggiungi(QDate(2026, 7, 1), -2.0);
    aggiungi(QDate(2026, 7, 2), -2.0, 1, 10, 0); // -2 - 1 + 10 = 7 > 0
    InserimentoGiorno in = giorno(QDate(2026, 7, 6));
    in.azzera = true;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 6u);
    EXPECT_DOUBLE_EQ(g[2].deficit, 0); // 3 July
    EXPECT_DOUBLE_EQ(g[3].deficit, 0); // 4 July
    EXPECT_DOUBLE_EQ(g[4].deficit, -1.9); // 5 July (186, Kc 0.19)
    EXPECT_DOUBLE_EQ(g[5].deficit, -3.8); // 6 July, chosen
}

TEST_F(CalcoloTest, MissingDayThatTurnsPositiveMakesItsNextTwoZeroDays)
{
    aggiungi(QDate(2026, 7, 1), -10.0);
    aggiungi(QDate(2026, 7, 2), 3.0); // positive from a time without the reset
    InserimentoGiorno in = giorno(QDate(2026, 7, 7));
    in.azzera = true;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 7u);
    EXPECT_DOUBLE_EQ(g[2].deficit, 0); // 184: 3 - 1.80 > 0
    EXPECT_DOUBLE_EQ(g[3].deficit, 0); // 185: zero day
    EXPECT_DOUBLE_EQ(g[4].deficit, 0); // 186: zero day
    EXPECT_DOUBLE_EQ(g[5].deficit, -1.9); // 187 (Kc 0.19)
    EXPECT_DOUBLE_EQ(g[6].deficit, -3.8); // 188, chosen
}

TEST_F(CalcoloTest, WithoutResetAPositivePreviousDeficitZeroesOnlyTheFirstMissingDay)
{
    aggiungi(QDate(2026, 7, 1), 2.0); // day 182, positive
    ASSERT_EQ(calcola(giorno(QDate(2026, 7, 4))).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_DOUBLE_EQ(g[1].deficit, 0); // 2 July: the previous +2.00 gives 0
    EXPECT_DOUBLE_EQ(g[2].deficit, -1.8); // 3 July (184, Kc 0.18): -ETF of the day
    EXPECT_DOUBLE_EQ(g[3].deficit, -3.7); // 4 July (185, Kc 0.19), chosen
}

// With V = 0 the rain look-back holds on every day (no rain reaches 80 % of
// nothing), so it shows on which days it runs: on every missing day, the
// sixth and later ones too, as a recomputation of the same days runs it on
// every day.
TEST_F(CalcoloTest, RainLookBackRunsOnEveryMissingDay)
{
    session().nVolumeIrriguo = 0;
    aggiungi(QDate(2026, 7, 1), -10.0); // day 182
    InserimentoGiorno in = giorno(QDate(2026, 7, 10)); // eight missing days
    in.azzera = true;
    const EsitoCalcolo e = calcola(in);
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    EXPECT_EQ(e.giorniScritti, 9);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 10u);
    for (std::size_t i = 1; i < g.size(); ++i)
        EXPECT_DOUBLE_EQ(g[i].deficit, 0) << g[i].data.toString(Qt::ISODate).toStdString();
}

// A fill-in with V = 0 and then a modification of the day before it, with
// nothing changed: the sixth missing day and the later ones stay as the
// fill-in stored them.
TEST_F(CalcoloTest, FillInWithVolumeZeroIsWhatAnUnchangedModificationStores)
{
    session().nVolumeIrriguo = 0;
    aggiungi(QDate(2026, 7, 1), -10.0);
    InserimentoGiorno in = giorno(QDate(2026, 7, 10));
    in.azzera = true;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    const auto riempiti = giorni();
    Bilancio &b = bilancio();
    ASSERT_TRUE(b.goTop());
    ModificaGiorno m = moduloDelRecord(b);
    m.giorno.azzera = true;
    const EsitoCalcolo e = ricalcola(b, session(), m);
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    m_bilancio.reset();
    const auto ricalcolati = giorni();
    ASSERT_EQ(ricalcolati.size(), riempiti.size());
    for (std::size_t i = 1; i < riempiti.size(); ++i) {
        EXPECT_EQ(ricalcolati[i].deficit, riempiti[i].deficit)
            << riempiti[i].data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(ricalcolati[i].risultato, riempiti[i].risultato);
    }
}

TEST_F(CalcoloTest, ZeroDaysWrapIntoTheNewYear)
{
    aggiungi(QDate(2025, 12, 30), -1.0);
    aggiungi(QDate(2025, 12, 31), -1.0, 1, 10, 0); // 365, ends positive
    InserimentoGiorno in = giorno(QDate(2026, 1, 3));
    in.azzera = true;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[2].nprog, 1);
    EXPECT_DOUBLE_EQ(g[2].deficit, 0);
    EXPECT_DOUBLE_EQ(g[3].deficit, 0);
    EXPECT_DOUBLE_EQ(g[4].deficit, -3); // Kc 0.3 before day 100
}

// Rain of the four days before the chosen day against 80 % of V = 30 mm.
struct PioggiaCase
{
    double quartoGiorno;
    double deficit;
};

class PioggiaIndietro : public CalcoloTest, public ::testing::WithParamInterface<PioggiaCase>
{
};

TEST_P(PioggiaIndietro, EightyPercentOfTheVolume)
{
    aggiungi(QDate(2026, 2, 14), -50.0, 10, 6);
    aggiungi(QDate(2026, 2, 15), -50.0, 10, 6);
    aggiungi(QDate(2026, 2, 16), -50.0, 10, 6);
    aggiungi(QDate(2026, 2, 17), -50.0, 10, 6);
    aggiungi(QDate(2026, 2, 18), -50.0, 10, GetParam().quartoGiorno);
    InserimentoGiorno in = giorno(QDate(2026, 2, 19));
    in.azzera = true;
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    EXPECT_DOUBLE_EQ(giorni().back().deficit, GetParam().deficit);
}

INSTANTIATE_TEST_SUITE_P(
    Soglia, PioggiaIndietro, ::testing::Values(PioggiaCase { 6, 0 }, PioggiaCase { 5.9, -53 }));

TEST_F(CalcoloTest, MissingRadiationFormulaIsRefusedBeforeWriting)
{
    scriviRa({ { QStringLiteral("40.1"), QStringLiteral("NPROG/10") } });
    aggiungi(QDate(2026, 6, 10), -5.0);
    const EsitoCalcolo e = calcola(giorno(QDate(2026, 6, 13)));
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_TRUE(e.messaggio.contains(QLatin1String("44.8"))) << e.messaggio.toStdString();
    EXPECT_EQ(giorni().size(), 1u);
}

TEST_F(CalcoloTest, LastMatchingRadiationRowWins)
{
    scriviRa({ { QStringLiteral("44.8"), QStringLiteral("NPROG/10") },
        { QStringLiteral("40.1"), QStringLiteral("1") },
        { QStringLiteral("44.80"), QStringLiteral("NPROG/100") } });
    ASSERT_EQ(calcola(giorno(QDate(2026, 2, 19))).stato, EsitoCalcolo::Eseguito);
    EXPECT_DOUBLE_EQ(giorni().at(0).ra, 0.5);
}

TEST_F(CalcoloTest, BrokenFormulaOfTheRunIsRefusedBrokenOtherSeasonIsNot)
{
    auto righe = righeDiProva();
    righe[FormulaEt0Primaverile - 1] = QStringLiteral("MAXI-");
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    EXPECT_EQ(calcola(giorno(QDate(2026, 2, 19))).stato, EsitoCalcolo::Eseguito);

    righe[FormulaEtc - 1] = QStringLiteral("ET0CD*KC*NPROG");
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    const EsitoCalcolo e = calcola(giorno(QDate(2026, 2, 21)));
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_TRUE(e.messaggio.contains(QLatin1String("riga 5"))) << e.messaggio.toStdString();
    EXPECT_EQ(giorni().size(), 1u);
}

TEST_F(CalcoloTest, FewerThanTwentyOneRowsReadAsEmpty)
{
    const auto righe = righeDiProva();
    scriviFormule(std::vector<QString>(righe.begin(), righe.begin() + 20)); // no row 21
    ASSERT_EQ(calcola(giorno(QDate(2026, 9, 7))).stato, EsitoCalcolo::Eseguito);
    InserimentoGiorno in = giorno(QDate(2026, 9, 8));
    in.pdf = QStringLiteral("100");
    in.kcManuale = true;
    in.kc = 0.1; // row 21 reads 0: even this Kc uses the water table
    ASSERT_EQ(calcola(in).stato, EsitoCalcolo::Eseguito);
    EXPECT_DOUBLE_EQ(giorni().at(1).etf, 0.5); // 10 * 0.1 * 100 / 200
}

TEST_F(CalcoloTest, FailingDayStopsTheRunAndKeepsTheDaysBefore)
{
    auto righe = righeDiProva();
    righe[FormulaEt0Autunnale - 1] = QStringLiteral("SQRT(MAXI-MINI-5)");
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    scriviTem([](int chiave) {
        return std::make_optional(std::make_pair(chiave == 105 ? 18.0 : 24.0, 15.0));
    });
    aggiungi(QDate(2026, 4, 13), -5.0);
    QList<int> codici;
    QObject ascolto; // ends the connection before codici goes
    QObject::connect(&bilancio(), &DBServer::notified, &ascolto, [&codici](int c) { codici << c; });
    const EsitoCalcolo e = calcola(giorno(QDate(2026, 4, 17)));
    EXPECT_EQ(e.stato, EsitoCalcolo::Interrotto);
    EXPECT_EQ(e.giornoInterrotto, QDate(2026, 4, 15));
    EXPECT_TRUE(e.messaggio.contains(QLatin1String("15/04/2026"))) << e.messaggio.toStdString();
    EXPECT_TRUE(e.messaggio.contains(QLatin1String("riga 1")));
    EXPECT_EQ(e.giorniScritti, 1);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_DOUBLE_EQ(g[1].et0, 2); // SQRT(24-15-5)
    EXPECT_FALSE(bilancio().notificationsSuspended());
    EXPECT_EQ(codici.count(NotifyFileChange), 1);
}

TEST_F(CalcoloTest, ValueTooWideForItsFieldWithdrawsTheDay)
{
    auto righe = righeDiProva();
    righe[FormulaEtc - 1] = QStringLiteral("ET0CD*KC*100000000"); // ETC 3e8: N7 holds 7 digits
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    aggiungi(QDate(2026, 2, 17), -5.0);
    int avvisiDelDriver = 0; // the run reports it once, itself
    const EsitoCalcolo e = [&] {
        const Seam gancio(
            DBServer::setErrorHook, [&avvisiDelDriver](const QString &) { ++avvisiDelDriver; });
        return calcola(giorno(QDate(2026, 2, 19)));
    }();
    EXPECT_EQ(avvisiDelDriver, 0);
    EXPECT_TRUE(e.messaggio.contains(QLatin1String("ETC"))) << e.messaggio.toStdString();
    EXPECT_EQ(e.stato, EsitoCalcolo::Interrotto);
    EXPECT_EQ(e.giornoInterrotto, QDate(2026, 2, 18));
    EXPECT_EQ(e.giorniScritti, 0);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 1u); // no half-written day
    EXPECT_EQ(g[0].data, QDate(2026, 2, 17));
}

TEST_F(CalcoloTest, OneSuspensionAndOneRefreshForTheWholeRun)
{
    aggiungi(QDate(2026, 6, 1), -5.0);
    QList<int> codici;
    QObject ascolto; // ends the connection before codici goes
    QObject::connect(&bilancio(), &DBServer::notified, &ascolto, [&codici](int c) { codici << c; });
    ASSERT_EQ(calcola(giorno(QDate(2026, 6, 30))).giorniScritti, 29);
    // Putting the server on its last record comes before the suspension;
    // after it nothing reaches the browser but the one refresh.
    EXPECT_EQ(codici.count(NotifyAppend), 0);
    EXPECT_EQ(codici.count(NotifyFileChange), 1);
    EXPECT_EQ(codici.back(), NotifyFileChange);
    EXPECT_FALSE(bilancio().notificationsSuspended());
    EXPECT_EQ(bilancio().Data().toDate(), QDate(2026, 6, 30));
}

TEST_F(CalcoloTest, SpringCropReadsTheEvenRows)
{
    session().nPrimaverile = 1;
    ASSERT_EQ(calcola(giorno(QDate(2026, 5, 30))).stato, EsitoCalcolo::Eseguito); // day 150
    const GiornoLetto g = giorni().at(0);
    EXPECT_DOUBLE_EQ(g.et0, 20);
    EXPECT_DOUBLE_EQ(g.kc, 0.3);
    EXPECT_DOUBLE_EQ(g.etf, 3); // 6 * 0.5
}

TEST_F(CalcoloTest, AggiornaBilancioRewritesOnlyTheAdvice)
{
    session().lRotolone = true;
    aggiungi(QDate(2026, 5, 20), -25.0);
    aggiungi(QDate(2026, 5, 21), -25.0);
    aggiungi(QDate(2026, 5, 22), -45.0);
    m_bilancio.reset();
    QString errore;
    ASSERT_TRUE(AggiornaBilancio(&errore)) << errore.toStdString();
    const auto g = giorni();
    EXPECT_EQ(g[0].risultato, QStringLiteral("**  PREPARATI")); // against 30
    EXPECT_EQ(g[1].risultato.trimmed(), QStringLiteral("*   ASPETTA")); // against 40
    EXPECT_EQ(g[2].risultato.trimmed(), QStringLiteral("*** IRRIGA"));
    EXPECT_DOUBLE_EQ(g[1].deficit, -25);
    EXPECT_DOUBLE_EQ(session().nVolumeIrriguo, 40);
}

// A day whose advice the file refuses ends the pass, and the caller hears it:
// the days after it still hold their old advice.
TEST_F(CalcoloTest, AggiornaBilancioSaysWhenTheFileRefusesADay)
{
    for (int d = 0; d < 3; ++d)
        aggiungi(QDate(2026, 5, 20).addDays(d), -45.0);
    const QString file = bilancio().filePath();
    m_bilancio.reset();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(12);
    f.close();
    const int headerLength = quint8(head[8]) | quint8(head[9]) << 8;
    const int recordLength = quint8(head[10]) | quint8(head[11]) << 8;
    QString errore;
    bool fatto = true;
    {
        // Only the first day can be written, as on a full disk.
        FileSizeLimit limit(headerLength + qint64(recordLength));
        fatto = AggiornaBilancio(&errore);
    }
    EXPECT_FALSE(fatto);
    EXPECT_TRUE(errore.contains(QFileInfo(file).fileName())) << errore.toStdString();
    const auto g = giorni();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].risultato.trimmed(), QStringLiteral("*** IRRIGA"));
    EXPECT_EQ(g[2].risultato.trimmed(), QStringLiteral("*   ASPETTA"));
}

// Only the four days before count, and an absent day adds nothing: on an
// empty balance as on one without those days, no rain reaches a volume of 0
// and none reaches more.
TEST_F(CalcoloTest, RainLookBackCountsOnlyTheFourDaysBefore)
{
    EXPECT_TRUE(pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(QDate(2026, 6, 1), 0));
    EXPECT_FALSE(pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(QDate(2026, 6, 1), 0.1));
    aggiungi(QDate(2026, 5, 30), -1.0, 0, 30);
    m_bilancio.reset();
    EXPECT_TRUE(pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(QDate(2026, 6, 1), 30));
    EXPECT_FALSE(
        pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(QDate(2026, 6, 4), 30)); // 5 days before
    EXPECT_FALSE(
        pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(QDate(2026, 5, 30), 30)); // its own day
    EXPECT_TRUE(pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(QDate(2026, 5, 30), 0));
}

} // namespace
