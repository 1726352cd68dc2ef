#include "engine/CatenaFormule.h"
#include "engine/Valutatori.h"
#include "engine_fixture.h"
#include "runtime/XBaseFunctions.h"

#include <gtest/gtest.h>

// The chain of one day over the fixture's hand-checkable rows, without any
// table: which rows each season reads, the Kc window, the rain and
// irrigation thresholds, the water table and its factor.

namespace {

CatenaFormule catena(int primaverile,
    std::array<QString, NumeroRigheFormule> righe = righeDiProva(),
    const QString &radiazione = RadiazioneDiProva)
{
    QString errore;
    const auto c = CatenaFormule::prepara(RigheFormule(righe), primaverile, CatenaFormule::Tutti,
        &errore, radiazione, LatitudineDiProva);
    EXPECT_TRUE(c.has_value()) << errore.toStdString();
    return *c;
}

IngressoGiorno giorno(int nprog, double max = 25, double min = 15)
{
    IngressoGiorno g;
    g.nprog = nprog;
    g.massima = max;
    g.minima = min;
    return g;
}

// Day 150, 25/15 °C, no water table. Autumn: ET0 10, Kc 150/1000, factor 1.
// Spring: ET0 (25-15)*2 = 20, Kc 150/500 = 0.3, factor 0.5.
struct StagioneCase
{
    int primaverile;
    int nprog;
    double ra, et0, kc, etc, etf;
};

class Stagione : public ::testing::TestWithParam<StagioneCase>
{
};

TEST_P(Stagione, ReadsTheRowsOfItsSeason)
{
    const StagioneCase &c = GetParam();
    const EsitoCatena e = catena(c.primaverile).calcola(giorno(c.nprog));
    ASSERT_TRUE(e.ok()) << e.descrizione().toStdString();
    EXPECT_DOUBLE_EQ(e.valori.ra, c.ra);
    EXPECT_DOUBLE_EQ(e.valori.et0, c.et0);
    EXPECT_DOUBLE_EQ(e.valori.et0cd, c.et0);
    EXPECT_DOUBLE_EQ(e.valori.kc, c.kc);
    EXPECT_DOUBLE_EQ(e.valori.etc, c.etc);
    EXPECT_DOUBLE_EQ(e.valori.etf, c.etf);
}

INSTANTIATE_TEST_SUITE_P(AutunnoPrimavera, Stagione,
    ::testing::Values(
        // autumn: rows 1, 3, 11, 13, 15, 17, 19
        StagioneCase { 0, 150, 15.0, 10.0, 0.15, 1.5, 1.5 },
        StagioneCase { 0, 50, 5.0, 10.0, 0.3, 3.0, 3.0 }, // before row 11: row 15
        StagioneCase { 0, 250, 25.0, 10.0, 0.9, 9.0, 9.0 }, // after row 13: row 17
        // spring: rows 2, 4, 12, 14, 16, 18, 20
        StagioneCase { 1, 150, 15.0, 20.0, 0.3, 6.0, 3.0 },
        StagioneCase { 1, 110, 11.0, 20.0, 0.4, 8.0, 4.0 }, // before row 12: row 16
        StagioneCase { 1, 230, 23.0, 20.0, 0.8, 16.0, 8.0 })); // after row 14: row 18

// Kc window of the autumn crop: rows 11 = 100, 13 = 200; both ends use the
// formula NPROG/1000.
struct KcCase
{
    int nprog;
    double kc;
};

class KcFinestra : public ::testing::TestWithParam<KcCase>
{
};

TEST_P(KcFinestra, InitialFormulaOrFinal)
{
    const ExpressionResult kc = catena(0).kcAutomatico(GetParam().nprog);
    ASSERT_TRUE(kc.ok());
    EXPECT_DOUBLE_EQ(kc.value, GetParam().kc);
}

INSTANTIATE_TEST_SUITE_P(Bordi, KcFinestra,
    ::testing::Values(KcCase { 1, 0.3 }, KcCase { 99, 0.3 }, KcCase { 100, 0.1 },
        KcCase { 150, 0.15 }, KcCase { 200, 0.2 }, KcCase { 201, 0.9 }, KcCase { 366, 0.9 }));

TEST(KcFinestraRovesciata, FinalKcWinsWhenStartIsAfterEnd)
{
    auto righe = righeDiProva();
    righe[InizioKcAutunnale - 1] = QStringLiteral("200");
    righe[FineKcAutunnale - 1] = QStringLiteral("100");
    const CatenaFormule c = catena(0, righe);
    EXPECT_DOUBLE_EQ(c.kcAutomatico(150).value, 0.9); // after the end and before the start
    EXPECT_DOUBLE_EQ(c.kcAutomatico(50).value, 0.3);
}

// Rows 7 (5 mm) and 8 (10 mm): strictly above switches ET0CD to row 9 (1)
// or row 10 (2); rain is tested first.
struct SogliaCase
{
    double prec, irri, et0cd;
};

class Soglie : public ::testing::TestWithParam<SogliaCase>
{
};

TEST_P(Soglie, EqualDoesNotSwitch)
{
    const SogliaCase &c = GetParam();
    EXPECT_DOUBLE_EQ(catena(0).et0cd(10.0, c.prec, c.irri), c.et0cd);
}

INSTANTIATE_TEST_SUITE_P(PioggiaIrrigazione, Soglie,
    ::testing::Values(SogliaCase { 0, 0, 10 }, SogliaCase { 5, 0, 10 }, SogliaCase { 5.1, 0, 1 },
        SogliaCase { 0, 10, 10 }, SogliaCase { 0, 10.1, 2 }, SogliaCase { 6, 11, 1 },
        SogliaCase { 5, 11, 2 },
        // Stored with more decimals than their fields declare, as another
        // program may write them: the number the text writes is above.
        SogliaCase { 5.04, 0, 1 }, SogliaCase { 0, 10.04, 2 }));

TEST(Soglie, WholeDayUsesTheCorrectedEt0)
{
    IngressoGiorno g = giorno(150);
    g.prec = 6;
    const EsitoCatena e = catena(0).calcola(g);
    EXPECT_DOUBLE_EQ(e.valori.et0, 10.0);
    EXPECT_DOUBLE_EQ(e.valori.et0cd, 1.0);
    EXPECT_DOUBLE_EQ(e.valori.etc, 0.15);
}

// Row 21 = 0.5: a Kc strictly below it ignores the water table; row 6 is
// ETC*PDFA/200; then the factor of row 19+s.
struct FaldaCase
{
    int primaverile;
    double kc;
    int profondita;
    double etc, etf;
};

class FaldaEtf : public ::testing::TestWithParam<FaldaCase>
{
};

TEST_P(FaldaEtf, WaterTableRuleAndFactor)
{
    const FaldaCase &c = GetParam();
    const ExpressionResult etf = catena(c.primaverile).etf(c.etc, c.kc, c.profondita);
    ASSERT_TRUE(etf.ok());
    EXPECT_DOUBLE_EQ(etf.value, c.etf);
}

INSTANTIATE_TEST_SUITE_P(AssenteSottoSoglia, FaldaEtf,
    ::testing::Values(FaldaCase { 0, 0.9, 0, 8, 8 }, // "ASS": ETF = ETC
        FaldaCase { 0, 0.49, 100, 8, 8 }, // Kc below row 21
        FaldaCase { 0, 0.495, 100, 8, 8 }, // stored "0.495": below, not 0.50
        FaldaCase { 0, 0.5, 100, 8, 4 }, // equal: 8*100/200
        FaldaCase { 0, 0.9, 150, 8, 6 }, // 8*150/200
        FaldaCase { 1, 0.9, 0, 8, 4 }, // spring factor 0.5
        FaldaCase { 1, 0.9, 100, 8, 2 })); // 8*100/200*0.5

TEST(Catena, ManualKcReplacesTheRows)
{
    IngressoGiorno g = giorno(50);
    g.kcManuale = 1.2;
    const EsitoCatena e = catena(0).calcola(g);
    EXPECT_DOUBLE_EQ(e.valori.kc, 1.2);
    EXPECT_DOUBLE_EQ(e.valori.etc, 12.0);
}

TEST(Catena, StoredRadiationSkipsTheRadiationFormula)
{
    IngressoGiorno g = giorno(50);
    g.ra = 7.25;
    QString errore;
    const auto c = CatenaFormule::prepara(RigheFormule(righeDiProva()), 0,
        CatenaFormule::Tutti & ~CatenaFormule::Radiazione, &errore);
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->calcola(g).valori.ra, 7.25);
    // As stored, with all its digits: never rounded again to its field.
    g.ra = 7.255;
    EXPECT_EQ(c->calcola(g).valori.ra, 7.255);
}

// Before a run every formula it uses is compiled and must name only what its
// step binds; the message names the row or the latitude.
struct PreparaCase
{
    int riga; // 0: the radiation formula
    const char *testo;
    int primaverile;
    const char *nelMessaggio; // empty: accepted
};

class Prepara : public ::testing::TestWithParam<PreparaCase>
{
};

TEST_P(Prepara, RefusesFormulasThatCannotRun)
{
    const PreparaCase &c = GetParam();
    auto righe = righeDiProva();
    QString radiazione = RadiazioneDiProva;
    if (c.riga == 0)
        radiazione = QString::fromLatin1(c.testo);
    else
        righe[std::size_t(c.riga - 1)] = QString::fromLatin1(c.testo);
    QString errore;
    const auto catena = CatenaFormule::prepara(RigheFormule(righe), c.primaverile,
        CatenaFormule::Tutti, &errore, radiazione, LatitudineDiProva);
    if (*c.nelMessaggio == 0) {
        EXPECT_TRUE(catena.has_value()) << errore.toStdString();
    } else {
        EXPECT_FALSE(catena.has_value());
        EXPECT_TRUE(errore.contains(QString::fromLatin1(c.nelMessaggio))) << errore.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Righe, Prepara,
    ::testing::Values(PreparaCase { 0, "NPROG/", 0, "latitudine 44.8" },
        PreparaCase { 0, "", 0, "latitudine 44.8" },
        PreparaCase { 0, "MAXI*2", 0, "latitudine 44.8" },
        PreparaCase { 1, "MAXI-", 0, "riga 1 (FormulaEt0Autunnale)" },
        PreparaCase { 1, "MAXI-MINI+NPROG", 0, "NPROG" },
        PreparaCase { 2, "MAXI-", 1, "riga 2 (FormulaEt0Primaverile)" },
        PreparaCase { 2, "MAXI-", 0, "" }, // the other season's row is not used
        PreparaCase { 3, "FOO(NPROG)", 0, "riga 3 (FormulaKcAutunnale)" },
        PreparaCase { 4, "(NPROG", 0, "" },
        PreparaCase { 5, "ET0CD*KC*NPROG", 0, "riga 5 (FormulaEtc)" },
        PreparaCase { 5, "ET0CD*KAPPA", 0, "KAPPA" },
        PreparaCase { 6, "", 0, "riga 6 (FormulaEtfFalda)" },
        PreparaCase { 6, "etc*pdfa/200", 0, "" }));

TEST(Catena, EvaluationFailureNamesTheRow)
{
    auto righe = righeDiProva();
    righe[FormulaEt0Autunnale - 1] = QStringLiteral("SQRT(MAXI-MINI)");
    const EsitoCatena e = catena(0, righe).calcola(giorno(150, 10, 12));
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.riga, 1);
    EXPECT_EQ(e.errore.genCode, 30);
    EXPECT_TRUE(e.descrizione().contains(QLatin1String("riga 1")));

    righe = righeDiProva();
    righe[FormulaEtfFalda - 1] = QStringLiteral("ETC/(PDFA-100)");
    IngressoGiorno g = giorno(250);
    g.profondita = 100;
    const EsitoCatena diviso = catena(0, righe).calcola(g);
    EXPECT_EQ(diviso.riga, 6);
    EXPECT_EQ(diviso.errore.genCode, 5);
}

// The radiation and Kc formulas name only the day number and are answered from
// their day tables: a formula that fails on some days fails on exactly those,
// with the evaluator's own error, and gives its own values on the others.
TEST(Catena, DayNumberFormulasFailOnTheirOwnDaysOnly)
{
    auto righe = righeDiProva();
    righe[FormulaKcAutunnale - 1] = QStringLiteral("1/(NPROG-150)");
    const QString radiazione = QStringLiteral("10/(NPROG-40)");
    const CatenaFormule c = catena(0, righe, radiazione);
    for (int day = 1; day <= 366; ++day) {
        SCOPED_TRACE(day);
        const EsitoCatena e = c.calcola(giorno(day));
        const ExpressionResult ra = CalcolaRa(radiazione, day);
        const ExpressionResult kc = CalcolaKc(righe[FormulaKcAutunnale - 1], day);
        if (day == 40) {
            EXPECT_EQ(e.riga, 0);
            EXPECT_EQ(e.errore.genCode, 5);
            EXPECT_EQ(e.errore.description, ra.error.description);
        } else if (day == 150) {
            EXPECT_EQ(e.riga, FormulaKcAutunnale);
            EXPECT_EQ(e.errore.genCode, 5);
            EXPECT_EQ(e.errore.description, kc.error.description);
        } else {
            ASSERT_TRUE(e.ok()) << e.descrizione().toStdString();
            // Each value as the balance stores it, in hundredths.
            EXPECT_EQ(e.valori.ra, Round(ra.value, 2));
            if (day >= 100 && day <= 200) {
                EXPECT_EQ(e.valori.kc, Round(kc.value, 2));
            }
        }
    }
}

TEST(RigheFormule, NumbersAreReadWithVal)
{
    std::array<QString, NumeroRigheFormule> righe {};
    righe[SogliaPioggia - 1] = QStringLiteral("  12.5mm");
    righe[SogliaIrrigazione - 1] = QStringLiteral("abc");
    const RigheFormule r(righe);
    EXPECT_DOUBLE_EQ(r.numero(SogliaPioggia), 12.5);
    EXPECT_DOUBLE_EQ(r.numero(SogliaIrrigazione), 0.0);
    EXPECT_DOUBLE_EQ(r.numero(SogliaKcFalda), 0.0);
    EXPECT_EQ(r.testo(SogliaPioggia), QStringLiteral("12.5mm"));
    EXPECT_TRUE(r.testo(22).isEmpty());
    EXPECT_EQ(nomeRiga(21), QStringLiteral("SogliaKcFalda"));
}

} // namespace
