#include "FileSizeLimit.h"
#include "Seam.h"
#include "data/SessionState.h"
#include "data/StrutturaBilancio.h"
#include "engine/Calendario.h"
#include "engine/EsecuzioneComune.h"
#include "engine/IndiceBilancio.h"
#include "engine/RicalcoloPrecipitazioni.h"
#include "engine_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// The recomputation from imported rain and irrigation, over the fixture's
// rows: ETC = ET0CD*KC; with a water table (Kc from 0.5) ETF = ETC*PDFA/200;
// rain above 5 mm gives ET0CD 1, irrigation above 10 mm ET0CD 2; autumn ETF
// factor 1; volume 30.

namespace {

const QString Aspetta = QStringLiteral("*   ASPETTA  ");
const QString Preparati = QStringLiteral("**  PREPARATI");
const QString Irriga = QStringLiteral("*** IRRIGA   ");

const QDate m1(2026, 3, 1), m2(2026, 3, 2), m3(2026, 3, 3), m4(2026, 3, 4), m5(2026, 3, 5);

RigaPrecipitazioni riga(const QDate &data, double prec, double irri = 0)
{
    return { data, prec, irri };
}

class RicalcoloPrecipitazioniTest : public EngineTest
{
protected:
    // A stored day as the daily computation would have left it: ET0 10, Kc
    // 0.3, so ETC and ETF 3 on a dry day.
    void giorno(const QDate &data, double deficit, double etf = 3, double prec = 0, double irri = 0,
        double kc = 0.3, const QString &pdf = QStringLiteral("ASS"), double et0 = 10)
    {
        scriviGiorno({ .nprog = Calendario::nprog(data),
            .data = data,
            .max = 25,
            .min = 15,
            .ra = 7.5,
            .et0 = et0,
            .et0cd = et0,
            .kc = kc,
            .etc = etf,
            .pdf = pdf,
            .etf = etf,
            .prec = prec,
            .irri = irri,
            .deficit = deficit,
            .risultato = QStringLiteral("*   ASPETTA") });
    }
    // 1 to 5 March 2026 (days 60 to 64), each dry with ETF 3: deficits -3,
    // -6, -9, -12, -15.
    void cinqueGiorni()
    {
        for (int i = 0; i < 5; ++i)
            giorno(m1.addDays(i), -3.0 * (i + 1));
    }
    EsitoPrecipitazioni importa(const std::vector<RigaPrecipitazioni> &righe, bool azzera = false)
    {
        // The run opens the balance itself: let the fixture's server go.
        m_bilancio.reset();
        return ricalcolaPrecipitazioni(session(), righe, azzera);
    }
    std::vector<double> deficit()
    {
        std::vector<double> d;
        for (const GiornoLetto &g : giorni())
            d.push_back(g.deficit);
        return d;
    }
};

struct Caso
{
    const char *nome;
    std::vector<RigaPrecipitazioni> righe;
    int applicate;
    std::vector<double> deficit;
};

class CasiImportazione : public RicalcoloPrecipitazioniTest,
                         public ::testing::WithParamInterface<Caso>
{
};

TEST_P(CasiImportazione, AppliesTheRowsItCanAndRecomputesTheFollowingDays)
{
    cinqueGiorni();
    const Caso &c = GetParam();
    const EsitoPrecipitazioni e = importa(c.righe);
    ASSERT_EQ(e.stato, EsitoPrecipitazioni::Eseguito) << e.messaggio.toStdString();
    EXPECT_EQ(e.applicate, c.applicate);
    const std::vector<double> d = deficit();
    ASSERT_EQ(d.size(), c.deficit.size());
    for (std::size_t i = 0; i < d.size(); ++i)
        EXPECT_DOUBLE_EQ(d[i], c.deficit[i]) << "day " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Righe, CasiImportazione,
    ::testing::Values(
        // Rain 2 on 3 March: -6 - 3 + 2; the days after take 3 mm each.
        Caso { "OneRow", { riga(m3, 2) }, 1, { -3, -6, -7, -10, -13 } },
        // 200 and 100 are applied (ET0CD 1: ETC 0.3); the positive day makes
        // the next one 0 with the reset off.
        Caso { "LimitsApplied", { riga(m3, 200, 100) }, 1, { -3, -6, 293.7, 0, -3 } },
        Caso { "OutOfRangeSkippedLaterRowApplied",
            { riga(m2, 200.1), riga(m3, 0, 100.1), riga(m3, -1), riga(m3, 0, -0.1), riga(m4, 2) },
            1, { -3, -6, -9, -10, -13 } },
        // The refused row on 3 March does not stop the pass of 2 March.
        Caso { "RefusedRowBetweenAppliedRows", { riga(m2, 1), riga(m3, 300), riga(m5, 1) }, 2,
            { -3, -5, -8, -11, -13 } },
        Caso { "RowOnTheLastDay", { riga(m5, 4) }, 1, { -3, -6, -9, -12, -11 } },
        // Both rows count; the second one's values remain.
        Caso { "DuplicateDates", { riga(m3, 1), riga(m3, 4) }, 2, { -3, -6, -5, -8, -11 } },
        // 4 March first (its pass runs to the end), then 2 March, whose pass
        // takes 4 March's new rain along.
        Caso { "UnsortedRows", { riga(m4, 1), riga(m2, 2) }, 2, { -3, -4, -7, -9, -12 } },
        Caso { "DatesNotInTheBalance", { riga(QDate(2026, 3, 10), 5), riga(QDate(), 5) }, 0,
            { -3, -6, -9, -12, -15 } },
        Caso { "NoRows", {}, 0, { -3, -6, -9, -12, -15 } },
        // The first record has no previous day: 0 - 3 + 2.
        Caso { "FirstRecord", { riga(m1, 2) }, 1, { -1, -4, -7, -10, -13 } }),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

// The import reaches the file as one step: a disk that refuses part of it
// saves none of it, and the import says so.
TEST_F(RicalcoloPrecipitazioniTest, AnImportTheFileDoesNotTakeLeavesTheBalanceAsItWas)
{
    cinqueGiorni();
    const QString file = bilancio().filePath();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const int headerLength = quint8(before[8]) | quint8(before[9]) << 8;
    const int recordLength = quint8(before[10]) | quint8(before[11]) << 8;
    const qint64 third = headerLength + 2 * qint64(recordLength);
    EsitoPrecipitazioni e;
    {
        // The third day and those after it cannot be written, as on a full disk.
        FileSizeLimit limit(third);
        e = importa({ riga(m1, 6), riga(m4, 2) });
    }
    ASSERT_EQ(e.stato, EsitoPrecipitazioni::Interrotto) << e.messaggio.toStdString();
    EXPECT_EQ(e.applicate, 0);
    EXPECT_FALSE(e.giornoInterrotto.isValid());
    EXPECT_TRUE(e.messaggio.startsWith("Ricalcolo non salvato: ")) << e.messaggio.toStdString();
    EXPECT_TRUE(e.messaggio.contains(QFileInfo(file).fileName())) << e.messaggio.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(RicalcoloPrecipitazioniTest, RewritesOnlyWhatTheImportChanges)
{
    cinqueGiorni();
    const EsitoPrecipitazioni e = importa({ riga(m3, 6, 2) });
    ASSERT_EQ(e.stato, EsitoPrecipitazioni::Eseguito);
    const auto g = giorni();
    for (const GiornoLetto &x : g) {
        EXPECT_DOUBLE_EQ(x.max, 25);
        EXPECT_DOUBLE_EQ(x.min, 15);
        EXPECT_DOUBLE_EQ(x.ra, 7.5);
        EXPECT_DOUBLE_EQ(x.et0, 10);
        EXPECT_DOUBLE_EQ(x.kc, 0.3);
        EXPECT_EQ(x.pdf, "ASS");
    }
    // The imported day: rain above 5 mm, ET0CD 1, ETC = ETF = 0.3.
    EXPECT_DOUBLE_EQ(g[2].prec, 6);
    EXPECT_DOUBLE_EQ(g[2].irri, 2);
    EXPECT_DOUBLE_EQ(g[2].et0cd, 1);
    EXPECT_DOUBLE_EQ(g[2].etc, 0.3);
    EXPECT_DOUBLE_EQ(g[2].etf, 0.3);
    EXPECT_DOUBLE_EQ(g[2].deficit, 1.7); // -6 - 0.3 + 8
    // The following days keep ET0CD, ETC, ETF, rain and irrigation.
    for (int i = 3; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(g[i].et0cd, 10);
        EXPECT_DOUBLE_EQ(g[i].etc, 3);
        EXPECT_DOUBLE_EQ(g[i].etf, 3);
        EXPECT_DOUBLE_EQ(g[i].prec, 0);
    }
    EXPECT_DOUBLE_EQ(g[3].deficit, 0); // after a positive day, reset off
    EXPECT_DOUBLE_EQ(g[4].deficit, -3);
}

struct CasoGiorno
{
    const char *nome;
    double prec, irri, kc;
    const char *pdf;
    double et0cd, etc, etf;
};

class CasiGiornoImportato : public RicalcoloPrecipitazioniTest,
                            public ::testing::WithParamInterface<CasoGiorno>
{
};

TEST_P(CasiGiornoImportato, TakesEt0cdFromTheThresholdsAndEtfFromTheWaterTable)
{
    const CasoGiorno &c = GetParam();
    giorno(m1, -10, 3, 0, 0, c.kc, QString::fromLatin1(c.pdf));
    ASSERT_EQ(importa({ riga(m1, c.prec, c.irri) }).applicate, 1);
    const GiornoLetto g = giorni()[0];
    EXPECT_DOUBLE_EQ(g.et0cd, c.et0cd);
    EXPECT_DOUBLE_EQ(g.etc, c.etc);
    EXPECT_DOUBLE_EQ(g.etf, c.etf);
    EXPECT_DOUBLE_EQ(g.et0, 10);
    EXPECT_DOUBLE_EQ(g.kc, c.kc);
}

INSTANTIATE_TEST_SUITE_P(Soglie, CasiGiornoImportato,
    ::testing::Values(CasoGiorno { "DryDayKeepsItsEt0", 0, 0, 0.3, "ASS", 10, 3, 3 },
        CasoGiorno { "RainAtTheThreshold", 5, 0, 0.3, "ASS", 10, 3, 3 },
        CasoGiorno { "RainAboveTheThreshold", 5.1, 0, 0.3, "ASS", 1, 0.3, 0.3 },
        CasoGiorno { "IrrigationAtTheThreshold", 0, 10, 0.3, "ASS", 10, 3, 3 },
        CasoGiorno { "IrrigationAboveTheThreshold", 0, 10.1, 0.3, "ASS", 2, 0.6, 0.6 },
        CasoGiorno { "RainIsTestedFirst", 6, 11, 0.3, "ASS", 1, 0.3, 0.3 },
        CasoGiorno { "WaterTable", 0, 0, 0.6, "100", 10, 6, 3 },
        CasoGiorno { "WaterTableBelowKcThreshold", 0, 0, 0.3, "100", 10, 3, 3 },
        CasoGiorno { "NoWaterTable", 0, 0, 0.6, "ASS", 10, 6, 6 }),
    [](const ::testing::TestParamInfo<CasoGiorno> &info) { return std::string(info.param.nome); });

TEST_F(RicalcoloPrecipitazioniTest, SpringCropTakesTheSpringEtfFactor)
{
    session().nPrimaverile = 1;
    giorno(m1, -10);
    giorno(m2, -13);
    ASSERT_EQ(importa({ riga(m2, 1) }).applicate, 1);
    const GiornoLetto g = giorni()[1];
    EXPECT_DOUBLE_EQ(g.etc, 3);
    EXPECT_DOUBLE_EQ(g.etf, 1.5);
    EXPECT_DOUBLE_EQ(g.deficit, -10.5);
}

TEST_F(RicalcoloPrecipitazioniTest, ResetOffAfterAPositiveDayGivesZeroWhateverTheRain)
{
    giorno(m1, 2);
    giorno(m2, -3);
    ASSERT_EQ(importa({ riga(m2, 0, 8) }).applicate, 1);
    EXPECT_DOUBLE_EQ(giorni()[1].deficit, 0);
}

TEST_F(RicalcoloPrecipitazioniTest, ResetOnAfterADayIrrigatedWithSixMm)
{
    giorno(m1, -3);
    giorno(m2, -6, 3, 0, 6); // -3 - 3 + 6 = 0: no surplus, but 6 mm
    giorno(m3, -9);
    giorno(m4, -12);
    giorno(m5, -15);
    ASSERT_EQ(importa({ riga(m3, 1) }, true).applicate, 1);
    // The imported day and the day after it are zero days.
    EXPECT_EQ(deficit(), (std::vector<double> { -3, -6, 0, 0, -3 }));
    EXPECT_FALSE(QFileInfo::exists(IndiceBilancio::percorso(session().cFileBilancio)));
}

TEST_F(RicalcoloPrecipitazioniTest, ResetOffIgnoresTheZeroDays)
{
    giorno(m1, -3);
    giorno(m2, -6, 3, 0, 6);
    giorno(m3, -9);
    giorno(m4, -12);
    ASSERT_EQ(importa({ riga(m3, 1) }, false).applicate, 1);
    EXPECT_EQ(deficit(), (std::vector<double> { -3, -6, -8, -11 }));
}

TEST_F(RicalcoloPrecipitazioniTest, ResetOnImportedIrrigationZeroesTheTwoDaysAfter)
{
    cinqueGiorni();
    ASSERT_EQ(importa({ riga(m2, 0, 6) }, true).applicate, 1);
    EXPECT_EQ(deficit(), (std::vector<double> { -3, 0, 0, 0, -3 }));
}

TEST_F(RicalcoloPrecipitazioniTest, RainLookBackSeesTheRainsOfThisRun)
{
    // Deep deficits, so no day turns positive; four rows of 6 mm make the
    // day after them reach 80 % of 30 mm.
    for (int i = 0; i < 6; ++i)
        giorno(m1.addDays(i), -100);
    const auto righe = [](double ultima) {
        return std::vector<RigaPrecipitazioni> { riga(m2, 6), riga(m3, 6), riga(m4, 6),
            riga(m5, ultima) };
    };
    ASSERT_EQ(importa(righe(6), true).applicate, 4);
    // Each rainy day: ET0CD 1, ETC 0.3: +5.7 on the day before.
    std::vector<double> d = deficit();
    EXPECT_DOUBLE_EQ(d[4], -77.2);
    EXPECT_DOUBLE_EQ(d[5], 0);

    ASSERT_EQ(importa(righe(5.9), true).applicate, 4);
    d = deficit();
    EXPECT_DOUBLE_EQ(d[4], -77.3);
    EXPECT_DOUBLE_EQ(d[5], -80.3); // 23.9 mm: not reset
}

TEST_F(RicalcoloPrecipitazioniTest, ZeroDaysWrapIntoTheNewYearByTheLeapYearsLength)
{
    // 31 December 2028 is day 366: the two days after it are 1 and 2.
    giorno(QDate(2028, 12, 30), -10);
    giorno(QDate(2028, 12, 31), -13);
    giorno(QDate(2029, 1, 1), -16);
    giorno(QDate(2029, 1, 2), -19);
    giorno(QDate(2029, 1, 3), -22);
    ASSERT_EQ(importa({ riga(QDate(2028, 12, 31), 0, 6) }, true).applicate, 1);
    EXPECT_EQ(deficit(), (std::vector<double> { -10, 0, 0, 0, -3 }));
}

TEST_F(RicalcoloPrecipitazioniTest, HoseReelJudges20MayBy30And21MayBy40)
{
    session().lRotolone = true;
    giorno(QDate(2026, 5, 18), -19);
    giorno(QDate(2026, 5, 19), -22);
    giorno(QDate(2026, 5, 20), -25);
    giorno(QDate(2026, 5, 21), -35, 10);
    ASSERT_EQ(importa({ riga(QDate(2026, 5, 19), 0) }).applicate, 1);
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[2].deficit, -25);
    EXPECT_EQ(g[2].risultato, Preparati); // below -21 (V 30)
    EXPECT_DOUBLE_EQ(g[3].deficit, -35);
    EXPECT_EQ(g[3].risultato, Preparati); // above -40 (V 40); V 30 would irrigate
    EXPECT_DOUBLE_EQ(session().nVolumeIrriguo, 40);
}

TEST_F(RicalcoloPrecipitazioniTest, AdviceBoundaries)
{
    session().nVolumeIrriguo = 20;
    const std::pair<double, QString> casi[] = { { 0, Irriga }, { 5.9, Preparati }, { 6, Aspetta } };
    for (const auto &[irri, atteso] : casi) {
        SCOPED_TRACE(irri);
        giorno(m1, -17);
        giorno(m2, -20);
        ASSERT_EQ(importa({ riga(m2, 0, irri) }).applicate, 1);
        EXPECT_EQ(giorni()[1].risultato, atteso); // -20, -14.10, -14
        ASSERT_TRUE(CreaBilancio(dataFile(session().cFileBilancio + QStringLiteral(".irr"))));
    }
}

TEST_F(RicalcoloPrecipitazioniTest, ImportedDayIsComputedAndAdvisedFromItsValuesAsStored)
{
    giorno(m1, -26.7);
    giorno(m2, -30, 3, 0, 0, 0.33, QStringLiteral("ASS"), 9.99); // ETC 3.2967
    ASSERT_EQ(importa({ riga(m2, 0) }).applicate, 1);
    const GiornoLetto g = giorni()[1];
    EXPECT_DOUBLE_EQ(g.etc, 3.3);
    EXPECT_DOUBLE_EQ(g.etf, 3.3); // from ETC as stored, not 3.2967
    EXPECT_DOUBLE_EQ(g.deficit, -30);
    EXPECT_EQ(g.risultato, Irriga); // the advice of the stored -30.00
}

TEST_F(RicalcoloPrecipitazioniTest, OnlyTheFirstRecordStartsWithoutAPreviousDeficit)
{
    cinqueGiorni();
    session().nPrimoGiorno = Calendario::nprog(m3);
    ASSERT_EQ(importa({ riga(m3, 2) }).applicate, 1);
    EXPECT_DOUBLE_EQ(deficit()[2], -7);
}

TEST_F(RicalcoloPrecipitazioniTest, BrokenEtcOrEtfFormulaIsRefusedBeforeAnythingIsWritten)
{
    for (int riga5o6 : { 4, 5 }) {
        SCOPED_TRACE(riga5o6);
        auto righe = righeDiProva();
        righe[std::size_t(riga5o6)] = QStringLiteral("ET0CD*KC*NPROG"); // NPROG is not bound
        scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
        giorno(m1, -3);
        const EsitoPrecipitazioni e = importa({ riga(m1, 2) });
        EXPECT_EQ(e.stato, EsitoPrecipitazioni::Rifiutato);
        EXPECT_TRUE(e.messaggio.contains(QStringLiteral("riga %1").arg(riga5o6 + 1)))
            << e.messaggio.toStdString();
        EXPECT_EQ(e.applicate, 0);
        EXPECT_FALSE(e.modificato());
        EXPECT_DOUBLE_EQ(giorni()[0].deficit, -3);
        EXPECT_DOUBLE_EQ(giorni()[0].prec, 0);
        ASSERT_TRUE(CreaBilancio(dataFile(session().cFileBilancio + QStringLiteral(".irr"))));
    }
}

TEST_F(RicalcoloPrecipitazioniTest, FormulaFailingOnAnImportedDayStopsThere)
{
    auto righe = righeDiProva();
    righe[4] = QStringLiteral("ET0CD/(KC-0.9)"); // a division by zero where Kc is 0.9
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    giorno(m1, -3, 3, 0, 0, 0.5);
    giorno(m2, -6, 3, 0, 0, 0.5);
    giorno(m3, -9, 3, 0, 0, 0.9);
    giorno(m4, -12, 3, 0, 0, 0.5);
    const EsitoPrecipitazioni e = importa({ riga(m1, 1), riga(m3, 1), riga(m4, 1) });
    EXPECT_EQ(e.stato, EsitoPrecipitazioni::Interrotto);
    EXPECT_TRUE(e.modificato());
    EXPECT_EQ(e.applicate, 1);
    EXPECT_EQ(e.giornoInterrotto, m3);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("03/03/2026"))) << e.messaggio.toStdString();
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("Inserite nr.1 modifiche")))
        << e.messaggio.toStdString();
    const auto g = giorni();
    // 1 March: ETC 10/(0.5-0.9) = -25, so 0 + 25 + 1; its pass ran to 3 March.
    EXPECT_DOUBLE_EQ(g[0].deficit, 26);
    EXPECT_DOUBLE_EQ(g[1].deficit, 0);
    EXPECT_DOUBLE_EQ(g[2].deficit, -9);
    EXPECT_DOUBLE_EQ(g[2].prec, 0);
    EXPECT_DOUBLE_EQ(g[3].prec, 0);
    EXPECT_FALSE(QFileInfo::exists(IndiceBilancio::percorso(session().cFileBilancio)));
}

TEST_F(RicalcoloPrecipitazioniTest, DeficitTooWideForItsFieldLeavesThatDayWhole)
{
    // DEFICIT is N 8.2: -9999992 still fits without decimals, -10000002 not.
    giorno(m1, -9999990);
    giorno(m2, -9999993);
    giorno(m3, -9999996, 10);
    giorno(m4, -9999999);
    const EsitoPrecipitazioni e = importa({ riga(m2, 0, 1), riga(m4, 1) });
    EXPECT_EQ(e.stato, EsitoPrecipitazioni::Interrotto);
    EXPECT_EQ(e.applicate, 1);
    EXPECT_EQ(e.giornoInterrotto, m3);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("Inserite nr.1 modifiche")))
        << e.messaggio.toStdString();
    const auto g = giorni();
    EXPECT_DOUBLE_EQ(g[1].deficit, -9999992);
    EXPECT_DOUBLE_EQ(g[1].irri, 1);
    EXPECT_DOUBLE_EQ(g[2].deficit, -9999996);
    EXPECT_EQ(g[2].risultato, Aspetta);
    EXPECT_DOUBLE_EQ(g[3].prec, 0);
}

// An imported day the table refuses part-way through its rewrite is put back
// as the file held it, byte for byte: here another program left its
// computed fields blank, which read as 0 but are not stored as 0.
TEST_F(RicalcoloPrecipitazioniTest, ARefusedDayIsPutBackAsTheFileHeldIt)
{
    giorno(m1, -9999999); // DEFICIT N 8.2: m2's -10000001 does not fit
    giorno(m2, -9999999);
    ASSERT_EQ(bilancio().recNo(), 2);
    QByteArray record = bilancio().recordBytes();
    int campo = 1; // past the deletion flag
    for (const StrutturaBilancio::Forma &f : StrutturaBilancio::forme) {
        if (f.campo == StrutturaBilancio::Et0cd || f.campo == StrutturaBilancio::Etc
            || f.campo == StrutturaBilancio::Etf)
            record.replace(campo, f.lunghezza, QByteArray(f.lunghezza, ' '));
        campo += f.lunghezza;
    }
    ASSERT_EQ(campo, record.size());
    ASSERT_TRUE(bilancio().restoreRecord(record));
    ASSERT_TRUE(bilancio().commit());

    const EsitoPrecipitazioni e = importa({ riga(m2, 0, 1) });
    ASSERT_EQ(e.stato, EsitoPrecipitazioni::Interrotto) << e.messaggio.toStdString();
    EXPECT_EQ(e.giornoInterrotto, m2);
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("un valore non entra nel suo campo")))
        << e.messaggio.toStdString();
    EXPECT_FALSE(e.messaggio.contains(QStringLiteral("non torna com'era")))
        << e.messaggio.toStdString();
    ASSERT_TRUE(bilancio().goTo(2));
    EXPECT_EQ(bilancio().recordBytes().toStdString(), record.toStdString());
}

// A day whose put-back is refused too says so, in the sentence that stops
// the import: here the server is moved off the record before it is put back.
TEST_F(RicalcoloPrecipitazioniTest, ADayThatCannotBePutBackIsSaidSo)
{
    giorno(m1, -9999999); // DEFICIT N 8.2: m2's -10000001 does not fit
    giorno(m2, -9999999);
    const QString percorso = bilancio().filePath();
    const EsitoPrecipitazioni e = [&] {
        const Seam primaDelRipristino(EsecuzioneComune::setBeforePutBack, [](DBServer &b) {
            ASSERT_TRUE(b.goBottom());
            b.skip(1);
            ASSERT_TRUE(b.eof());
        });
        return importa({ riga(m2, 0, 1) });
    }();
    ASSERT_EQ(e.stato, EsitoPrecipitazioni::Interrotto) << e.messaggio.toStdString();
    EXPECT_EQ(e.giornoInterrotto, m2);
    EXPECT_EQ(e.messaggio.toStdString(),
        QStringLiteral("Ricalcolo interrotto al giorno 02/03/2026: un valore non entra nel suo "
                       "campo (record 2 di \"%1\": il valore -10000001 non entra nel campo "
                       "DEFICIT (N 8.2); il giorno non torna com'era: nessun record corrente in "
                       "\"%1\": scrittura rifiutata). Inserite nr.0 modifiche; i giorni dal "
                       "03/03/2026 in poi restano come erano.")
            .arg(percorso)
            .toStdString());
    // And so it is: the fields written before the refused one stay.
    const auto g = giorni();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_DOUBLE_EQ(g[1].irri, 1);
    EXPECT_DOUBLE_EQ(g[1].deficit, -9999999);
}

TEST_F(RicalcoloPrecipitazioniTest, IndexLeftBehindIsErasedAndNoneIsLeft)
{
    cinqueGiorni();
    {
        Bilancio b;
        ASSERT_TRUE(b.createIndex(
            IndiceBilancio::percorso(session().cFileBilancio), QStringLiteral("_Field->Data")));
    }
    ASSERT_TRUE(QFileInfo::exists(IndiceBilancio::percorso(session().cFileBilancio)));
    ASSERT_EQ(importa({ riga(m3, 1) }, false).applicate, 1);
    EXPECT_FALSE(QFileInfo::exists(IndiceBilancio::percorso(session().cFileBilancio)));
}

TEST(TestoInserite, CountsWithoutBlanks)
{
    EXPECT_EQ(testoInserite(0), QStringLiteral("Inserite nr.0 modifiche"));
    EXPECT_EQ(testoInserite(3), QStringLiteral("Inserite nr.3 modifiche"));
}

} // namespace
