#include "FileSizeLimit.h"
#include "data/SessionState.h"
#include "engine/Calendario.h"
#include "engine/IndiceBilancio.h"
#include "engine/Ricalcolo.h"
#include "engine_fixture.h"
#include "runtime/TableJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

// The recomputation after a modification, over the fixture's rows: autumn
// ET0 = MAXI-MINI, Kc 0.3 before day 100, NPROG/1000 from 100 to 200, 0.9
// after; ETC = ET0CD*KC; with a water table (Kc from 0.5) ETF = ETC*PDFA/200;
// rain above 5 mm gives ET0CD 1, irrigation above 10 mm ET0CD 2; volume 30.

namespace {

const QString Aspetta = QStringLiteral("*   ASPETTA  ");
const QString Preparati = QStringLiteral("**  PREPARATI");
const QString Irriga = QStringLiteral("*** IRRIGA   ");

class RicalcoloTest : public EngineTest
{
protected:
    // A stored day as an earlier run would have left it. Values the
    // recomputation must replace are deliberately off (KC 0.77, ETC 99).
    void giorno(const QDate &data, double deficit, double et0cd = 10, double prec = 0,
        double irri = 0, const QString &pdf = QStringLiteral("ASS"), double kc = 0.77)
    {
        scriviGiorno({ .nprog = Calendario::nprog(data),
            .data = data,
            .max = 25,
            .min = 15,
            .ra = 7.5,
            .et0 = 10,
            .et0cd = et0cd,
            .kc = kc,
            .etc = 99,
            .pdf = pdf,
            .etf = 99,
            .prec = prec,
            .irri = irri,
            .deficit = deficit,
            .risultato = QStringLiteral("*   ASPETTA") });
    }
    // Consecutive stored days from `primo`, each with deficit -1.
    void serie(const QDate &primo, int quanti)
    {
        for (int i = 0; i < quanti; ++i)
            giorno(primo.addDays(i), -1);
    }
    // Puts the server on the day to modify, as the balance window's cursor.
    void su(const QDate &data)
    {
        Bilancio &b = bilancio();
        for (b.goTop(); !b.eof(); b.skip(1)) {
            if (b.Data().toDate() == data)
                return;
        }
        FAIL() << "no day " << data.toString(Qt::ISODate).toStdString();
    }
    // The form as the dialog opens it on the day: its own values, typed
    // temperatures, automatic Kc.
    static ModificaGiorno modulo(const QDate &data)
    {
        ModificaGiorno m;
        m.giorno.data = data;
        m.giorno.pdf = QStringLiteral("ASS");
        m.giorno.massima = 25;
        m.giorno.minima = 15;
        m.giorno.temperatureManuali = true;
        return m;
    }
    EsitoCalcolo ricalcolaSu(const ModificaGiorno &m)
    {
        su(m.giorno.data);
        return ricalcola(bilancio(), session(), m);
    }
    const GiornoLetto &del(const std::vector<GiornoLetto> &g, const QDate &data)
    {
        for (const GiornoLetto &x : g) {
            if (x.data == data)
                return x;
        }
        static GiornoLetto nessuno;
        ADD_FAILURE() << "no day " << data.toString(Qt::ISODate).toStdString();
        return nessuno;
    }
};

TEST_F(RicalcoloTest, RewritesTheModifiedDayFromTheFormAndEveryLaterDay)
{
    // ET0 with the radiation term, to see that the stored RA is the one used.
    auto righe = righeDiProva();
    righe[0] = QStringLiteral("RAA+MAXI-MINI");
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    serie(QDate(2026, 3, 1), 6); // days 60 to 65, Kc 0.3

    ModificaGiorno m = modulo(QDate(2026, 3, 3));
    m.giorno.massima = 30.04;
    m.giorno.minima = 10;
    m.giorno.prec = 2.5;
    m.giorno.irri = 3;
    const EsitoCalcolo e = ricalcolaSu(m);
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    EXPECT_EQ(e.giorniScritti, 4);

    const auto g = giorni();
    ASSERT_EQ(g.size(), 6u);
    // The days before are untouched.
    EXPECT_DOUBLE_EQ(g[1].etc, 99);
    EXPECT_DOUBLE_EQ(g[1].deficit, -1);
    // The modified day, from its values as stored (MAX keeps one decimal:
    // 30.0): ET0 = 7.5 + 30.0 - 10 = 27.50, Kc 0.3, ETC = ETF = 8.25,
    // deficit -1 - 8.25 + 2.5 + 3 = -3.75.
    const GiornoLetto &d = g[2];
    EXPECT_EQ(d.nprog, 62);
    EXPECT_DOUBLE_EQ(d.ra, 7.5);
    EXPECT_DOUBLE_EQ(d.max, 30.0); // the field keeps one decimal
    EXPECT_DOUBLE_EQ(d.min, 10);
    EXPECT_DOUBLE_EQ(d.et0, 27.5);
    EXPECT_DOUBLE_EQ(d.et0cd, 27.5);
    EXPECT_DOUBLE_EQ(d.kc, 0.3);
    EXPECT_DOUBLE_EQ(d.etc, 8.25);
    EXPECT_DOUBLE_EQ(d.etf, 8.25);
    EXPECT_DOUBLE_EQ(d.prec, 2.5);
    EXPECT_DOUBLE_EQ(d.irri, 3);
    EXPECT_DOUBLE_EQ(d.deficit, -3.75);
    EXPECT_EQ(d.risultato, Aspetta);
    // Later days keep RA, ET0, ET0CD, temperatures, rain and irrigation; each
    // takes 3 mm (ET0CD 10 x Kc 0.3) from the day before.
    const double attesi[] = { -6.75, -9.75, -12.75 };
    for (int i = 0; i < 3; ++i) {
        const GiornoLetto &s = g[3 + i];
        EXPECT_DOUBLE_EQ(s.ra, 7.5);
        EXPECT_DOUBLE_EQ(s.et0, 10);
        EXPECT_DOUBLE_EQ(s.et0cd, 10);
        EXPECT_DOUBLE_EQ(s.max, 25);
        EXPECT_DOUBLE_EQ(s.kc, 0.3);
        EXPECT_DOUBLE_EQ(s.etc, 3);
        EXPECT_DOUBLE_EQ(s.etf, 3);
        EXPECT_DOUBLE_EQ(s.deficit, attesi[i]) << "day " << i + 4;
        EXPECT_EQ(s.risultato, Aspetta);
    }
}

// The run reaches the file as one step: a disk that refuses part of it
// saves none of it, and the run says so.
TEST_F(RicalcoloTest, ARunTheFileDoesNotTakeLeavesTheBalanceAsItWas)
{
    serie(QDate(2026, 3, 1), 6);
    const QString file = bilancio().filePath();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(12);
    const int headerLength = quint8(head[8]) | quint8(head[9]) << 8;
    const int recordLength = quint8(head[10]) | quint8(head[11]) << 8;
    f.close();
    const QByteArray before = [&] {
        QFile g(file);
        return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
    }();
    EsitoCalcolo e;
    {
        // The fourth day and those after it cannot be written, as on a full disk.
        FileSizeLimit limit(headerLength + 3 * qint64(recordLength));
        e = ricalcolaSu(modulo(QDate(2026, 3, 2)));
    }
    ASSERT_EQ(e.stato, EsitoCalcolo::Interrotto) << e.messaggio.toStdString();
    EXPECT_FALSE(e.giornoInterrotto.isValid());
    // One sentence: the balance and its journal named once each.
    EXPECT_EQ(e.messaggio,
        QStringLiteral("Calcolo non salvato: le modifiche non sono state salvate in \"%1\" "
                       "(impossibile scrivere \"%2\": il disco è pieno). Il bilancio resta "
                       "com'era.")
            .arg(file, TableJournal::pathFor(file)));
    QFile g(file);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), before);
    EXPECT_EQ(bilancio().recCount(), 6);
    su(QDate(2026, 3, 2));
    EXPECT_DOUBLE_EQ(bilancio().Kc().toDouble(), 0.77); // the servers hold the file's days again
}

TEST_F(RicalcoloTest, LaterDaysUseTheirStoredEt0cdAndTheirOwnVolumeForTheAdvice)
{
    giorno(QDate(2026, 3, 1), -20);
    giorno(QDate(2026, 3, 2), -1, 10);
    giorno(QDate(2026, 3, 3), -1, 20); // a dry, hot day: 6 mm
    giorno(QDate(2026, 3, 4), -1, 10);
    ASSERT_EQ(ricalcolaSu(modulo(QDate(2026, 3, 2))).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[1].deficit, -23); // -20 - 3
    EXPECT_EQ(g[1].risultato, Preparati); // between -30 and -21
    EXPECT_DOUBLE_EQ(g[2].etc, 6);
    EXPECT_DOUBLE_EQ(g[2].deficit, -29);
    EXPECT_EQ(g[2].risultato, Preparati);
    EXPECT_DOUBLE_EQ(g[3].deficit, -32);
    EXPECT_EQ(g[3].risultato, Irriga);
}

TEST_F(RicalcoloTest, LastDayAloneIsRewritten)
{
    serie(QDate(2026, 3, 1), 3);
    const EsitoCalcolo e = ricalcolaSu(modulo(QDate(2026, 3, 3)));
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito);
    EXPECT_EQ(e.giorniScritti, 1);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[1].etc, 99);
    EXPECT_DOUBLE_EQ(g[2].deficit, -4);
    EXPECT_EQ(bilancio().recNo(), 3); // on the last record afterwards
}

TEST_F(RicalcoloTest, FirstRecordStartsWithoutPreviousDeficit)
{
    serie(QDate(2026, 3, 1), 2);
    session().nPrimoGiorno = 0; // a balance loaded in this run
    ModificaGiorno m = modulo(QDate(2026, 3, 1));
    m.giorno.prec = 20; // ET0CD 1: ETC 0.3, deficit 19.7
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[0].deficit, 19.7);
    EXPECT_DOUBLE_EQ(g[1].deficit, 0); // reset off: after a positive day
}

TEST_F(RicalcoloTest, BalanceCutAndContinuedIsRecomputedOverItsLiveDaysOnly)
{
    // Cut back from 3 March, then continued: the deleted records stay in the
    // file between the live ones and must be neither read nor rewritten.
    serie(QDate(2026, 3, 1), 4);
    Bilancio &b = bilancio();
    for (su(QDate(2026, 3, 3)); !b.eof(); b.skip(1))
        ASSERT_TRUE(b.deleteRecord());
    ASSERT_TRUE(b.commit());
    giorno(QDate(2026, 3, 3), -1);
    giorno(QDate(2026, 3, 4), -1);

    const EsitoCalcolo e = ricalcolaSu(modulo(QDate(2026, 3, 1)));
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    EXPECT_EQ(e.giorniScritti, 4);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 4u);
    const double attesi[] = { -3, -6, -9, -12 }; // 3 mm a day from 0
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g[i].data, QDate(2026, 3, 1).addDays(qint64(i)));
        EXPECT_DOUBLE_EQ(g[i].deficit, attesi[i]) << "day " << i + 1;
    }
    // The first live day after the cut takes its previous deficit from the
    // last live day before it, not from a deleted record.
    ModificaGiorno m = modulo(QDate(2026, 3, 3));
    m.giorno.prec = 1;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    EXPECT_DOUBLE_EQ(giorni()[2].deficit, -8); // -6 - 3 + 1
    EXPECT_EQ(b.recNo(), 6); // on the last live record afterwards
}

TEST_F(RicalcoloTest, DayNumberOfTheFirstDayInALaterYearKeepsItsPreviousDeficit)
{
    giorno(QDate(2025, 3, 1), -5);
    serie(QDate(2025, 3, 2), 365); // up to 1 March 2026, day 60 again
    session().nPrimoGiorno = 60;
    const QDate stessoGiorno(2026, 3, 1);
    ASSERT_EQ(ricalcolaSu(modulo(stessoGiorno)).stato, EsitoCalcolo::Eseguito);
    // From the stored -1 of the day before, not from zero.
    EXPECT_DOUBLE_EQ(del(giorni(), stessoGiorno).deficit, -4);
}

struct CasoAzzeraSpento
{
    const char *nome;
    double precedente;
    double atteso;
};

class RicalcoloSenzaAzzera : public RicalcoloTest,
                             public ::testing::WithParamInterface<CasoAzzeraSpento>
{
};

TEST_P(RicalcoloSenzaAzzera, PositivePreviousDeficitGivesZero)
{
    giorno(QDate(2026, 3, 1), GetParam().precedente);
    serie(QDate(2026, 3, 2), 1);
    ModificaGiorno m = modulo(QDate(2026, 3, 2));
    m.giorno.irri = 40; // ET0CD 2: ETF 0.6, +39.4 when counted
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    EXPECT_DOUBLE_EQ(giorni()[1].deficit, GetParam().atteso);
}

INSTANTIATE_TEST_SUITE_P(Casi, RicalcoloSenzaAzzera,
    ::testing::Values(CasoAzzeraSpento { "PositiveHalf", 0.5, 0 },
        CasoAzzeraSpento { "Zero", 0, 39.4 }, CasoAzzeraSpento { "Negative", -10, 29.4 }),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(RicalcoloTest, ResetOnIrrigationAboveFiveMillimetresOpensTwoZeroDays)
{
    giorno(QDate(2026, 3, 1), -50);
    giorno(QDate(2026, 3, 2), -50);
    giorno(QDate(2026, 3, 3), -50, 10, 0, 6); // irrigated 6 mm
    serie(QDate(2026, 3, 4), 3);
    giorno(QDate(2026, 3, 7), -50, 10, 0, 5); // 5 mm: no reset
    serie(QDate(2026, 3, 8), 2);
    ModificaGiorno m = modulo(QDate(2026, 3, 2));
    m.giorno.azzera = true;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[1].deficit, -53);
    EXPECT_DOUBLE_EQ(g[2].deficit, 0); // 6 mm
    EXPECT_DOUBLE_EQ(g[3].deficit, 0); // zero day
    EXPECT_DOUBLE_EQ(g[4].deficit, 0); // zero day
    EXPECT_DOUBLE_EQ(g[5].deficit, -3);
    EXPECT_DOUBLE_EQ(g[6].deficit, -1); // -3 - 3 + 5
    EXPECT_DOUBLE_EQ(g[7].deficit, -4);
    EXPECT_EQ(g[2].risultato, Aspetta);
}

TEST_F(RicalcoloTest, ResetOnPositiveModifiedDayIsZeroAndOpensTheWindow)
{
    giorno(QDate(2026, 3, 1), -2);
    serie(QDate(2026, 3, 2), 4);
    ModificaGiorno m = modulo(QDate(2026, 3, 2));
    m.giorno.azzera = true;
    m.giorno.prec = 4; // ET0CD 10, ETF 3: -2 - 3 + 4 < 0
    m.giorno.irri = 5.5; // above 5 mm
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[1].deficit, 0);
    EXPECT_DOUBLE_EQ(g[2].deficit, 0);
    EXPECT_DOUBLE_EQ(g[3].deficit, 0);
    EXPECT_DOUBLE_EQ(g[4].deficit, -3);
}

TEST_F(RicalcoloTest, ResetOnLookBackAtTheTwoDaysBeforeTheModifiedDay)
{
    giorno(QDate(2026, 3, 1), -10);
    // The day before the modified one ended positive before its reset:
    // -10 - ETF 3 + 20 rain > 0, so the modified day and the next are zero days.
    Bilancio &b = bilancio();
    giorno(QDate(2026, 3, 2), 0, 1, 20);
    b.goBottom();
    ASSERT_TRUE(b.Etf(3.0));
    ASSERT_TRUE(b.commit());
    serie(QDate(2026, 3, 3), 3);
    ModificaGiorno m = modulo(QDate(2026, 3, 3));
    m.giorno.azzera = true;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[2].deficit, 0);
    EXPECT_DOUBLE_EQ(g[3].deficit, 0);
    EXPECT_DOUBLE_EQ(g[4].deficit, -3);
    // The look-back's index is gone after the run.
    EXPECT_FALSE(QFileInfo::exists(IndiceBilancio::percorso(session().cFileBilancio)));
}

TEST_F(RicalcoloTest, ResetOnRainOfTheFourDaysBeforeCountsTheModifiedRain)
{
    serie(QDate(2026, 3, 1), 8);
    ModificaGiorno m = modulo(QDate(2026, 3, 2));
    m.giorno.azzera = true;
    m.giorno.prec = 24; // 80 % of 30 mm
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    // 2 March itself ends positive (-1 - 0.3 + 24): zero, and the two after.
    EXPECT_DOUBLE_EQ(g[1].deficit, 0);
    // 3 to 6 March see the 24 mm of 2 March among their four days before.
    for (int i = 2; i <= 5; ++i)
        EXPECT_DOUBLE_EQ(g[std::size_t(i)].deficit, 0) << "day " << i + 1;
    EXPECT_DOUBLE_EQ(g[6].deficit, -3);
    EXPECT_DOUBLE_EQ(g[7].deficit, -6);
}

// A stored value is the number its text writes on every step of a day: PREC
// "15.96" and IRRI "5.04" in fields of one decimal, as another program may
// write them, are 15.96 and 5.04 mm to the day's deficit, to the zero days it
// opens and to the rain look-back alike, never 16.0 to one step and 15.96 to
// another.
TEST_F(RicalcoloTest, ResetOnStoredTextsOfMoreDecimalsAreTheirNumbersOnEveryStep)
{
    giorno(QDate(2026, 3, 1), -50);
    serie(QDate(2026, 3, 2), 8); // to 9 March; ETF 3 a day
    scriviTesto(QDate(2026, 3, 3), StrutturaBilancio::Prec, "15.96");
    scriviTesto(QDate(2026, 3, 4), StrutturaBilancio::Prec, "8.0");
    scriviTesto(QDate(2026, 3, 6), StrutturaBilancio::Irri, "5.04");
    ModificaGiorno m = modulo(QDate(2026, 3, 2));
    m.giorno.azzera = true;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    ASSERT_EQ(g.size(), 9u);
    EXPECT_DOUBLE_EQ(g[1].deficit, -53);
    EXPECT_DOUBLE_EQ(g[2].deficit, -40.04); // -53 - 3 + 15.96
    EXPECT_DOUBLE_EQ(g[3].deficit, -35.04); // + 8
    // The four days before 5 March rained 23.96 mm, short of 80 % of 30.
    EXPECT_DOUBLE_EQ(g[4].deficit, -38.04);
    // Irrigation of 5.04 mm is above 5: zero, and the two days after.
    EXPECT_DOUBLE_EQ(g[5].deficit, 0);
    EXPECT_DOUBLE_EQ(g[6].deficit, 0);
    EXPECT_DOUBLE_EQ(g[7].deficit, 0);
    EXPECT_DOUBLE_EQ(g[8].deficit, -3);
    // The texts themselves stay as they were.
    EXPECT_EQ(g[2].prec, 15.96);
    EXPECT_EQ(g[5].irri, 5.04);
}

TEST_F(RicalcoloTest, ResetOnZeroDaysWrapPastTheEndOfTheYear)
{
    serie(QDate(2025, 12, 27), 2);
    giorno(QDate(2025, 12, 29), -50);
    giorno(QDate(2025, 12, 30), -50);
    giorno(QDate(2025, 12, 31), -50, 10, 0, 6); // day 365: zero days 366, 367 -> 1, 2
    serie(QDate(2026, 1, 1), 4);
    ModificaGiorno m = modulo(QDate(2025, 12, 29));
    m.giorno.azzera = true;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(del(g, QDate(2025, 12, 31)).deficit, 0);
    EXPECT_DOUBLE_EQ(del(g, QDate(2026, 1, 1)).deficit, 0);
    EXPECT_DOUBLE_EQ(del(g, QDate(2026, 1, 2)).deficit, 0);
    EXPECT_DOUBLE_EQ(del(g, QDate(2026, 1, 3)).deficit, -3);
}

TEST_F(RicalcoloTest, ResetOnZeroDaysWrapByTheYearOfTheDayThatSetsThem)
{
    // Modified in 2023, a year of 365 days; the window is set on 31 December
    // 2024, day 366 of a leap year, and must fall on 1 and 2 January 2025.
    serie(QDate(2023, 12, 20), 381); // to 3 January 2025
    Bilancio &b = bilancio();
    for (b.goTop(); !b.eof(); b.skip(1)) {
        if (b.Data().toDate() == QDate(2024, 12, 31)) {
            ASSERT_TRUE(b.Irri(6.0));
        }
    }
    ASSERT_TRUE(b.commit());
    ModificaGiorno m = modulo(QDate(2023, 12, 20));
    m.giorno.azzera = true;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_EQ(del(g, QDate(2024, 12, 31)).nprog, 366);
    EXPECT_DOUBLE_EQ(del(g, QDate(2024, 12, 31)).deficit, 0);
    EXPECT_DOUBLE_EQ(del(g, QDate(2025, 1, 1)).deficit, 0);
    EXPECT_DOUBLE_EQ(del(g, QDate(2025, 1, 2)).deficit, 0);
    EXPECT_DOUBLE_EQ(del(g, QDate(2025, 1, 3)).deficit, -3);
}

TEST_F(RicalcoloTest, AutomaticKcIsRecomputedForEveryLaterDayEvenWithItsBoxTicked)
{
    serie(QDate(2026, 4, 9), 4); // days 99 to 102
    ModificaGiorno m = modulo(QDate(2026, 4, 9));
    m.giorno.kc = 1.2; // hidden in automatic mode: not used
    m.kcSuccessivi = true;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[0].kc, 0.3);
    EXPECT_DOUBLE_EQ(g[1].kc, 0.1); // NPROG/1000 from day 100
    EXPECT_DOUBLE_EQ(g[2].kc, 0.1); // 0.101
    EXPECT_DOUBLE_EQ(g[3].etc, 1.0); // 10 x the stored 0.10 (0.102)
}

struct CasoKc
{
    const char *nome;
    bool successivi;
    double kcSuccessivo; // stored after the run
    double etcSuccessivo;
};

class RicalcoloKcManuale : public RicalcoloTest, public ::testing::WithParamInterface<CasoKc>
{
};

TEST_P(RicalcoloKcManuale, TypedKcGoesToLaterDaysOnlyWhenTicked)
{
    serie(QDate(2026, 3, 1), 3); // stored KC 0.77
    ModificaGiorno m = modulo(QDate(2026, 3, 1));
    m.giorno.kcManuale = true;
    m.giorno.kc = 0.456;
    m.kcSuccessivi = GetParam().successivi;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[0].kc, 0.46);
    EXPECT_DOUBLE_EQ(g[0].etc, 4.6); // 10 x the stored 0.46
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(g[i].kc, GetParam().kcSuccessivo);
        EXPECT_DOUBLE_EQ(g[i].etc, GetParam().etcSuccessivo);
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, RicalcoloKcManuale,
    ::testing::Values(
        CasoKc { "Ticked", true, 0.46, 4.6 }, CasoKc { "NotTicked", false, 0.77, 7.7 }),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(RicalcoloTest, DepthGoesToLaterDaysOnlyWhenTicked)
{
    // After day 200 the Kc is 0.9: ETC 9, with a water table ETF = 9*PDFA/200.
    giorno(QDate(2026, 8, 1), -1);
    giorno(QDate(2026, 8, 2), -1, 10, 0, 0, QStringLiteral("200"));
    giorno(QDate(2026, 8, 3), -1, 10, 0, 0, QStringLiteral("ASS"));
    for (const bool successivi : { false, true }) {
        ModificaGiorno m = modulo(QDate(2026, 8, 1));
        m.giorno.pdf = QStringLiteral("100");
        m.pdfSuccessivi = successivi;
        ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
        const auto g = giorni();
        EXPECT_EQ(g[0].pdf, QStringLiteral("100"));
        EXPECT_DOUBLE_EQ(g[0].etf, 4.5);
        if (!successivi) {
            EXPECT_EQ(g[1].pdf, QStringLiteral("200"));
            EXPECT_DOUBLE_EQ(g[1].etf, 9);
            EXPECT_EQ(g[2].pdf, QStringLiteral("ASS"));
            EXPECT_DOUBLE_EQ(g[2].etf, 9);
        } else {
            EXPECT_EQ(g[1].pdf, QStringLiteral("100"));
            EXPECT_DOUBLE_EQ(g[1].etf, 4.5);
            EXPECT_EQ(g[2].pdf, QStringLiteral("100"));
            EXPECT_DOUBLE_EQ(g[2].etf, 4.5);
            EXPECT_DOUBLE_EQ(g[2].deficit, -4.5 * 3); // the first day starts from 0
        }
    }
}

TEST_F(RicalcoloTest, NoWaterTableStoresAss)
{
    giorno(QDate(2026, 8, 1), -1, 10, 0, 0, QStringLiteral("150"));
    giorno(QDate(2026, 8, 2), -1, 10, 0, 0, QStringLiteral("150"));
    ModificaGiorno m = modulo(QDate(2026, 8, 1));
    m.giorno.pdf = QStringLiteral("ASS");
    m.pdfSuccessivi = true;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    EXPECT_EQ(giorni()[0].pdf, QStringLiteral("ASS"));
    EXPECT_EQ(giorni()[1].pdf, QStringLiteral("ASS"));
    EXPECT_DOUBLE_EQ(giorni()[1].etf, 9);
}

TEST_F(RicalcoloTest, HoseReelVolumeFollowsEachDaysOwnDate)
{
    SessionState &s = session();
    s.lRotolone = true;
    s.nVolumeIrriguo = 40;
    // Deficits around -25: "PREPARATI" with 30 mm (-30 < d < -21), "ASPETTA"
    // with 40 mm (d >= -28).
    giorno(QDate(2026, 5, 19), -22);
    serie(QDate(2026, 5, 20), 3);
    ModificaGiorno m = modulo(QDate(2026, 5, 20));
    m.giorno.kcManuale = true;
    m.giorno.kc = 0.1; // ETF 1 a day
    m.kcSuccessivi = true;
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[1].deficit, -23);
    EXPECT_EQ(g[1].risultato, Preparati); // 20 May: 30 mm
    EXPECT_DOUBLE_EQ(g[2].deficit, -24);
    EXPECT_EQ(g[2].risultato, Aspetta); // 21 May: 40 mm
    EXPECT_DOUBLE_EQ(s.nVolumeIrriguo, 40);
}

TEST_F(RicalcoloTest, AutomaticTemperaturesComeFromTheTableByTheLeapYearKey)
{
    // 29 February 2024 is day 60 and reads the table's row 59.
    scriviTem([](int chiave) {
        return std::make_optional(
            chiave == 59 ? std::make_pair(32.0, 12.0) : std::make_pair(25.0, 15.0));
    });
    serie(QDate(2024, 2, 28), 2);
    ModificaGiorno m = modulo(QDate(2024, 2, 29));
    m.giorno.temperatureManuali = false;
    m.giorno.massima = 99; // not looked at
    ASSERT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    EXPECT_EQ(g[1].nprog, 60);
    EXPECT_DOUBLE_EQ(g[1].max, 32);
    EXPECT_DOUBLE_EQ(g[1].min, 12);
    EXPECT_DOUBLE_EQ(g[1].et0, 20);
}

struct CasoRifiuto
{
    const char *nome;
    std::function<void(InserimentoGiorno &)> modifica;
    const char *messaggio; // empty: accepted
};

class RicalcoloControlli : public RicalcoloTest, public ::testing::WithParamInterface<CasoRifiuto>
{
};

TEST_P(RicalcoloControlli, ChecksTheFormInOrderAndChangesNothingWhenRefused)
{
    serie(QDate(2026, 3, 1), 2);
    ModificaGiorno m = modulo(QDate(2026, 3, 1));
    GetParam().modifica(m.giorno);
    QSignalSpy notifiche(&bilancio(), &DBServer::notified);
    const EsitoCalcolo e = ricalcolaSu(m);
    const QString atteso = QString::fromUtf8(GetParam().messaggio);
    if (atteso.isEmpty()) {
        EXPECT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
        return;
    }
    EXPECT_EQ(e.stato, EsitoCalcolo::Rifiutato);
    EXPECT_EQ(e.messaggio, atteso);
    EXPECT_EQ(e.giorniScritti, 0);
    EXPECT_DOUBLE_EQ(giorni()[0].etc, 99);
    EXPECT_DOUBLE_EQ(giorni()[1].etc, 99);
    EXPECT_FALSE(bilancio().notificationsSuspended());
    for (const auto &n : notifiche)
        EXPECT_NE(n.at(0).toInt(), int(NotifyFileChange));
}

INSTANTIATE_TEST_SUITE_P(Casi, RicalcoloControlli,
    ::testing::Values(CasoRifiuto { "TemperaturesUpToFifty",
                          [](InserimentoGiorno &g) {
                              g.massima = 50;
                              g.minima = -10;
                          },
                          "" },
        CasoRifiuto { "MaxAboveFifty", [](InserimentoGiorno &g) { g.massima = 50.1; },
            "TEMPERATURE ERRATE!!!" },
        CasoRifiuto { "MinBelowMinusTen", [](InserimentoGiorno &g) { g.minima = -10.1; },
            "TEMPERATURE ERRATE!!!" },
        CasoRifiuto { "MaxBelowMin",
            [](InserimentoGiorno &g) {
                g.massima = 14;
                g.minima = 15;
            },
            "TEMPERATURE ERRATE!!!" },
        CasoRifiuto { "AutomaticTemperaturesNotLookedAt",
            [](InserimentoGiorno &g) {
                g.temperatureManuali = false;
                g.massima = 99;
            },
            "" },
        CasoRifiuto { "TemperaturesBeforeRain",
            [](InserimentoGiorno &g) {
                g.massima = 60;
                g.prec = -1;
            },
            "TEMPERATURE ERRATE!!!" },
        CasoRifiuto { "RainUpTo200", [](InserimentoGiorno &g) { g.prec = 200; }, "" },
        CasoRifiuto { "RainAbove200", [](InserimentoGiorno &g) { g.prec = 200.1; },
            "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        CasoRifiuto { "NegativeRain", [](InserimentoGiorno &g) { g.prec = -0.1; },
            "LIVELLO PRECIPITAZIONI ERRATO!!!" },
        CasoRifiuto { "IrrigationAbove100", [](InserimentoGiorno &g) { g.irri = 100.1; },
            "LIVELLO IRRIGAZIONI ERRATO!!!" },
        CasoRifiuto { "ManualKcAbove1_5",
            [](InserimentoGiorno &g) {
                g.kcManuale = true;
                g.kc = 1.6;
            },
            "COEFFICIENTE COLTURALE ERRATO!!!" },
        CasoRifiuto { "AutomaticKcNotLookedAt", [](InserimentoGiorno &g) { g.kc = 1.6; }, "" }),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(RicalcoloTest, AutomaticTemperaturesForADayMissingFromTheTableAreRefusedByDate)
{
    scriviTem([](int chiave) {
        return chiave == 60 ? std::nullopt : std::make_optional(std::make_pair(25.0, 15.0));
    });
    serie(QDate(2026, 2, 28), 3);
    ModificaGiorno m = modulo(QDate(2026, 3, 1)); // day 60
    m.giorno.temperatureManuali = false;
    const EsitoCalcolo e = ricalcolaSu(m);
    EXPECT_EQ(e.stato, EsitoCalcolo::Rifiutato);
    EXPECT_EQ(e.messaggio, QStringLiteral("DATA 01/03/2026 FUORI CAMPAGNA!!"));
    EXPECT_DOUBLE_EQ(giorni()[1].etc, 99);
    // The same day with typed temperatures is computed.
    m.giorno.temperatureManuali = true;
    EXPECT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
}

TEST_F(RicalcoloTest, AutomaticTemperaturesWithoutTheProvincesTableAreRefusedByItsName)
{
    serie(QDate(2026, 3, 1), 2);
    session().cFileTem = QStringLiteral("Assente.TEM");
    ModificaGiorno m = modulo(QDate(2026, 3, 1));
    m.giorno.temperatureManuali = false;
    const EsitoCalcolo e = ricalcolaSu(m);
    EXPECT_EQ(e.stato, EsitoCalcolo::Rifiutato);
    EXPECT_EQ(e.messaggio, QStringLiteral("TABELLA TEMPERATURE ASSENTE.TEM NON TROVATA!!!"));
    EXPECT_DOUBLE_EQ(giorni()[0].etc, 99);
    EXPECT_FALSE(bilancio().notificationsSuspended());
    // Typed temperatures need no table.
    m.giorno.temperatureManuali = true;
    EXPECT_EQ(ricalcolaSu(m).stato, EsitoCalcolo::Eseguito);
}

TEST_F(RicalcoloTest, MissingTemperatureTableIsNamedWithoutItsFolder)
{
    serie(QDate(2026, 3, 1), 2);
    // The session usually holds the whole path: the message names the file
    // only, as the daily computation's does.
    session().cFileTem = dataFile(QStringLiteral("Assente.TEM"));
    ModificaGiorno m = modulo(QDate(2026, 3, 1));
    m.giorno.temperatureManuali = false;
    const EsitoCalcolo e = ricalcolaSu(m);
    EXPECT_EQ(e.stato, EsitoCalcolo::Rifiutato);
    EXPECT_EQ(e.messaggio, QStringLiteral("TABELLA TEMPERATURE ASSENTE.TEM NON TROVATA!!!"));
}

TEST_F(RicalcoloTest, RefusedWhenTheCursorIsNotOnTheFormsDay)
{
    serie(QDate(2026, 3, 1), 2);
    su(QDate(2026, 3, 1));
    EXPECT_EQ(ricalcola(bilancio(), session(), modulo(QDate(2026, 3, 2))).messaggio,
        QStringLiteral("DATA NON VALIDA !!"));
    bilancio().goBottom();
    bilancio().skip(1); // past the last record
    EXPECT_EQ(
        ricalcola(bilancio(), session(), modulo(QDate(2026, 3, 2))).stato, EsitoCalcolo::Rifiutato);
    EXPECT_DOUBLE_EQ(giorni()[1].etc, 99);
}

TEST_F(RicalcoloTest, OneSuspensionAndOneRefreshNothingAppendedOrDeleted)
{
    serie(QDate(2026, 3, 1), 5);
    su(QDate(2026, 3, 2));
    QSignalSpy notifiche(&bilancio(), &DBServer::notified);
    const int prima = bilancio().recCount();
    ASSERT_EQ(
        ricalcola(bilancio(), session(), modulo(QDate(2026, 3, 2))).stato, EsitoCalcolo::Eseguito);
    ASSERT_EQ(notifiche.size(), 1);
    EXPECT_EQ(notifiche.at(0).at(0).toInt(), int(NotifyFileChange));
    EXPECT_EQ(bilancio().recCount(), prima);
    EXPECT_EQ(giorni().size(), 5u);
    EXPECT_FALSE(bilancio().notificationsSuspended());
    EXPECT_EQ(bilancio().recNo(), 5);
}

TEST_F(RicalcoloTest, FormulaFailingOnALaterDayStopsThereAndKeepsTheDaysBefore)
{
    // Kc is 0.9 after day 200: a division by zero on that day.
    auto righe = righeDiProva();
    righe[4] = QStringLiteral("ET0CD/(KC-0.9)");
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    serie(QDate(2026, 7, 18), 3); // days 199, 200, 201
    const EsitoCalcolo e = ricalcolaSu(modulo(QDate(2026, 7, 18)));
    EXPECT_EQ(e.stato, EsitoCalcolo::Interrotto);
    EXPECT_EQ(e.giornoInterrotto, QDate(2026, 7, 20));
    EXPECT_EQ(e.giorniScritti, 2);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("20/07/2026"))) << e.messaggio.toStdString();
    const auto g = giorni();
    EXPECT_NE(g[1].etc, 99);
    EXPECT_DOUBLE_EQ(g[2].etc, 99);
    EXPECT_DOUBLE_EQ(g[2].kc, 0.77);
    EXPECT_FALSE(bilancio().notificationsSuspended());
}

TEST_F(RicalcoloTest, FormulaThatCannotRunIsRefusedBeforeAnythingIsWritten)
{
    auto righe = righeDiProva();
    righe[4] = QStringLiteral("ET0CD*KC*NPROG"); // NPROG is not bound for ETC
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    serie(QDate(2026, 3, 1), 2);
    const EsitoCalcolo e = ricalcolaSu(modulo(QDate(2026, 3, 1)));
    EXPECT_EQ(e.stato, EsitoCalcolo::FormuleNonValide);
    EXPECT_FALSE(e.messaggio.isEmpty());
    EXPECT_DOUBLE_EQ(giorni()[0].etc, 99);
}

TEST_F(RicalcoloTest, SpringCropReadsTheSpringRows)
{
    session().nPrimaverile = 1;
    serie(QDate(2026, 3, 1), 2); // days 60, 61: spring Kc 0.4 before day 120
    ASSERT_EQ(ricalcolaSu(modulo(QDate(2026, 3, 1))).stato, EsitoCalcolo::Eseguito);
    const auto g = giorni();
    // ET0 (25-15)*2 = 20, Kc 0.4, ETC 8, ETF factor 0.5: 4.
    EXPECT_DOUBLE_EQ(g[0].et0, 20);
    EXPECT_DOUBLE_EQ(g[0].kc, 0.4);
    EXPECT_DOUBLE_EQ(g[0].etf, 4);
    // The later day keeps ET0CD 10: ETC 4, ETF 2.
    EXPECT_DOUBLE_EQ(g[1].etc, 4);
    EXPECT_DOUBLE_EQ(g[1].etf, 2);
}

} // namespace
