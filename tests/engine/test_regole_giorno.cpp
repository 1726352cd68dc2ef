#include "data/SessionState.h"
#include "engine/Calendario.h"
#include "engine/Consiglio.h"
#include "engine/Falda.h"
#include "engine/RegolaDeficit.h"
#include "engine/Valutatori.h"

#include <gtest/gtest.h>

#include <string>

// The small rules every computation of a day shares.

namespace {

struct ConsiglioCase
{
    double deficit, volume;
    const char *atteso;
};

class ConsiglioSoglie : public ::testing::TestWithParam<ConsiglioCase>
{
};

TEST_P(ConsiglioSoglie, IrrigateGetReadyOrWait)
{
    const ConsiglioCase &c = GetParam();
    EXPECT_EQ(
        Consiglio::perDeficit(Decimale::di(c.deficit), c.volume), QString::fromLatin1(c.atteso));
}

INSTANTIATE_TEST_SUITE_P(Bordi, ConsiglioSoglie,
    ::testing::Values(ConsiglioCase { -30, 30, "*** IRRIGA" },
        ConsiglioCase { -45, 30, "*** IRRIGA" },
        ConsiglioCase { -29.996, 30, "**  PREPARATI" }, // stored as -30.00
        ConsiglioCase { -21.01, 30, "**  PREPARATI" },
        ConsiglioCase { -21, 30, "*   ASPETTA" }, // exactly -0.7 V
        ConsiglioCase { 0, 30, "*   ASPETTA" }, ConsiglioCase { 5, 30, "*   ASPETTA" },
        ConsiglioCase { -20, 20, "*** IRRIGA" }, ConsiglioCase { -14.01, 20, "**  PREPARATI" },
        ConsiglioCase { -14, 20, "*   ASPETTA" }, ConsiglioCase { -40, 40, "*** IRRIGA" },
        ConsiglioCase { -28, 40, "*   ASPETTA" }));

TEST(Consiglio, TextsAreStoredWithTheirBlanks)
{
    EXPECT_EQ(Consiglio::Preparati.size(), 13);
    EXPECT_EQ(Consiglio::Aspetta, QStringLiteral("*   ASPETTA"));
}

struct VolumeCase
{
    QDate data;
    bool rotolone;
    double volume, atteso;
};

class VolumeRotolone : public ::testing::TestWithParam<VolumeCase>
{
};

TEST_P(VolumeRotolone, SwitchesAfterTwentiethOfMay)
{
    const VolumeCase &c = GetParam();
    EXPECT_DOUBLE_EQ(Consiglio::volumeDelGiorno(c.data, c.rotolone, c.volume), c.atteso);
}

INSTANTIATE_TEST_SUITE_P(VentiMaggio, VolumeRotolone,
    ::testing::Values(VolumeCase { QDate(2026, 5, 20), true, 40, 30 },
        VolumeCase { QDate(2026, 5, 21), true, 30, 40 },
        VolumeCase { QDate(2026, 1, 1), true, 40, 30 },
        VolumeCase { QDate(2024, 5, 20), true, 40, 30 },
        VolumeCase { QDate(2026, 12, 31), true, 30, 40 },
        VolumeCase { QDate(2026, 8, 1), false, 20, 20 },
        VolumeCase { QDate(2026, 3, 1), false, 55, 55 }));

// Every volume and efficiency a profile holds (VI whole millimetres up to
// 99, EFF whole percent up to 100): the gross volume is 100 V / E rounded
// half away from zero to the hundredth, on a half hundredth too (1 mm at
// 32 % is 3.125, shown 3.13).
TEST(VolumeLordo, IsRoundedAsTheFieldsRoundForEveryVolumeAndEfficiency)
{
    std::string sbagliati;
    for (int volume = 0; volume <= 99; ++volume) {
        for (int efficienza = 1; efficienza <= 100; ++efficienza) {
            const long long centesimi = (20000LL * volume + efficienza) / (2LL * efficienza);
            if (Consiglio::volumeLordo(volume, efficienza) != double(centesimi) / 100
                && sbagliati.size() < 200)
                sbagliati += " " + std::to_string(volume) + "/" + std::to_string(efficienza);
        }
    }
    EXPECT_TRUE(sbagliati.empty()) << "volume/efficiency:" << sbagliati;
    EXPECT_EQ(Consiglio::volumeLordo(1, 32), 3.13);
}

struct GiornoCase
{
    QDate data;
    int nprog, chiave;
};

class NumeroGiorno : public ::testing::TestWithParam<GiornoCase>
{
};

TEST_P(NumeroGiorno, OwnCalendarAndTemperatureKey)
{
    const GiornoCase &c = GetParam();
    EXPECT_EQ(Calendario::nprog(c.data), c.nprog);
    EXPECT_EQ(Calendario::chiaveTem(c.data), c.chiave);
}

INSTANTIATE_TEST_SUITE_P(Bisestili, NumeroGiorno,
    ::testing::Values(GiornoCase { QDate(2026, 1, 1), 1, 1 },
        GiornoCase { QDate(2026, 2, 28), 59, 59 }, GiornoCase { QDate(2026, 3, 1), 60, 60 },
        GiornoCase { QDate(2026, 12, 31), 365, 365 }, GiornoCase { QDate(2024, 2, 28), 59, 59 },
        GiornoCase { QDate(2024, 2, 29), 60, 59 }, GiornoCase { QDate(2024, 3, 1), 61, 60 },
        GiornoCase { QDate(2024, 12, 31), 366, 365 },
        GiornoCase { QDate(2000, 3, 1), 61, 60 }, // century leap year
        GiornoCase { QDate(2100, 3, 1), 60, 60 }, // century, not leap
        GiornoCase { QDate(1980, 3, 1), 61, 60 })); // before 1988: no overflow

TEST(Calendario, LeapYearsAgreeWithTheOldRuleWhereItHolds)
{
    for (int anno = 1901; anno <= 2099; ++anno)
        EXPECT_EQ(Calendario::bisestile(anno), (anno - 1988) % 4 == 0) << anno;
    EXPECT_FALSE(Calendario::bisestile(1900));
}

// The deficit rule, with and without the reset, from the cases of the entry
// and the fill-in.
struct DeficitCase
{
    bool azzera;
    std::optional<double> precedente;
    double etf, prec, irri;
    bool giornoZero;
    double atteso;
    bool apreFinestra;
};

class Deficit : public ::testing::TestWithParam<DeficitCase>
{
};

TEST_P(Deficit, RuleOfTheDay)
{
    const DeficitCase &c = GetParam();
    const auto d = regolaDeficit(c.azzera, c.precedente, c.etf, c.prec, c.irri, c.giornoZero);
    EXPECT_DOUBLE_EQ(d.valore, c.atteso);
    EXPECT_EQ(d.apreFinestra, c.apreFinestra);
}

INSTANTIATE_TEST_SUITE_P(SenzaAzzeramento, Deficit,
    ::testing::Values(DeficitCase { false, std::nullopt, 3, 1, 0, false, -2, false },
        DeficitCase { false, std::nullopt, 3, 5, 0, false, 2, false }, // kept positive
        DeficitCase { false, -10, 3, 1, 2, false, -10, false },
        DeficitCase { false, 3, 4, 50, 50, false, 0, false }, // positive previous
        DeficitCase { false, 0.5, 0, 0, 0, false, 0, false },
        DeficitCase { false, 0, 3, 0, 0, true, -3, false }, // no zero days
        // Stored texts of more decimals than their fields declare are the
        // numbers they write: 15.96 mm of rain, not 16.0.
        DeficitCase { false, -10, 0, 15.96, 0, false, 5.96, false },
        DeficitCase { false, -10.006, 0, 0.012, 0, false, -9.99, false })); // the sum rounded once

INSTANTIATE_TEST_SUITE_P(ConAzzeramento, Deficit,
    ::testing::Values(DeficitCase { true, std::nullopt, 3, 1, 0, false, -2, false },
        DeficitCase { true, std::nullopt, 3, 5, 0, false, 0, true }, // positive: 0
        DeficitCase { true, std::nullopt, 3, 0, 6, false, 0, true },
        DeficitCase { true, -10, 3, 0, 0, false, -13, false },
        DeficitCase { true, -10, 3, 0, 0, true, 0, false }, // zero day
        DeficitCase { true, -10, 3, 0, 5.1, false, 0, true },
        DeficitCase { true, -10, 3, 0, 5, false, -8, false },
        DeficitCase { true, -10, 3, 0, 5.04, false, 0, true }, // stored "5.04": above 5
        DeficitCase { true, -1, 3, 5, 0, false, 0, true },
        DeficitCase { true, 3, 1, 0, 0, false, 0, true }));

// The zero days are the two days after the day that opens them, across the
// year's end too, and never the days with their numbers a year later.
struct FinestraCase
{
    QDate apertoDopo;
    QDate giorno;
    bool zero;
};

class Finestra : public ::testing::TestWithParam<FinestraCase>
{
};

TEST_P(Finestra, HoldsTheTwoDaysAfterTheDayThatOpensIt)
{
    FinestraZero f;
    f.apriDopo(GetParam().apertoDopo);
    EXPECT_EQ(f.contiene(GetParam().giorno), GetParam().zero);
}

INSTANTIATE_TEST_SUITE_P(Giorni, Finestra,
    ::testing::Values(FinestraCase { QDate(2026, 4, 10), QDate(2026, 4, 10), false },
        FinestraCase { QDate(2026, 4, 10), QDate(2026, 4, 11), true },
        FinestraCase { QDate(2026, 4, 10), QDate(2026, 4, 12), true },
        FinestraCase { QDate(2026, 4, 10), QDate(2026, 4, 13), false },
        FinestraCase { QDate(2025, 12, 31), QDate(2026, 1, 1), true },
        FinestraCase { QDate(2025, 12, 31), QDate(2026, 1, 2), true },
        FinestraCase { QDate(2025, 12, 31), QDate(2026, 1, 3), false },
        FinestraCase { QDate(2024, 12, 30), QDate(2024, 12, 31), true }, // day 366
        FinestraCase { QDate(2024, 12, 30), QDate(2025, 1, 1), true },
        FinestraCase { QDate(2024, 2, 28), QDate(2024, 2, 29), true },
        FinestraCase { QDate(2024, 2, 28), QDate(2024, 3, 1), true },
        // 2 and 3 March 2023 are days 61 and 62, as 1 and 2 March 2024 are.
        FinestraCase { QDate(2023, 3, 1), QDate(2024, 3, 1), false },
        FinestraCase { QDate(2023, 3, 1), QDate(2024, 3, 2), false },
        FinestraCase { QDate(2024, 1, 1), QDate(2025, 1, 2), false },
        FinestraCase { QDate(2024, 1, 1), QDate(2025, 1, 3), false }));

TEST(FinestraZero, NoneIsOpenAtFirstAndANewOneReplacesTheOld)
{
    FinestraZero f;
    EXPECT_FALSE(f.contiene(QDate()));
    EXPECT_FALSE(f.contiene(QDate(2026, 4, 11)));
    f.apriDopo(QDate(2026, 4, 10));
    f.apriDopo(QDate(2026, 4, 11));
    EXPECT_FALSE(f.contiene(QDate(2026, 4, 11)));
    EXPECT_TRUE(f.contiene(QDate(2026, 4, 12)));
    EXPECT_TRUE(f.contiene(QDate(2026, 4, 13)));
    EXPECT_FALSE(f.contiene(QDate()));
}

TEST(Falda, DepthAndItsStoredText)
{
    EXPECT_EQ(Falda::profondita(QStringLiteral("ASS")), 0);
    EXPECT_EQ(Falda::profondita(QStringLiteral("090")), 90);
    EXPECT_EQ(Falda::profondita(QStringLiteral("230")), 230);
    EXPECT_EQ(Falda::testo(0), QStringLiteral("ASS"));
    EXPECT_EQ(Falda::testo(90), QStringLiteral("090"));
    EXPECT_EQ(Falda::testo(230), QStringLiteral("230"));
}

// Texts a balance file may hold besides the program's own: blanks around
// them, another letter case, a depth written short or long, a damaged text.
TEST(Falda, DepthOfTextsNotWrittenByTheProgram)
{
    const struct
    {
        const char *pdf;
        int cm;
    } casi[] = { { " ass ", 0 }, { "Ass", 0 }, { "", 0 }, { "   ", 0 }, { "90", 90 },
        { " 120", 120 }, { "0150", 150 }, { "12a", 12 }, { "x12", 0 }, { "-5", -5 },
        { "1234567890", 1234567890 } };
    for (const auto &c : casi)
        EXPECT_EQ(Falda::profondita(QString::fromLatin1(c.pdf)), c.cm) << c.pdf;
    EXPECT_EQ(Falda::testo(5), QStringLiteral("005"));
    EXPECT_EQ(Falda::testo(999), QStringLiteral("999"));
    EXPECT_EQ(Falda::testo(1000), QStringLiteral("1000"));
}

// The editors' trial handler: 30, 7 and 5 set the flag; other codes leave it.
TEST(MyErrorHandler, SetsTheFlagOnlyForTheGenericFormulaCodes)
{
    SessionState &s = session();
    for (int codice : { 30, 7, 5 }) {
        s.lErroreFormula = false;
        ExpressionError e;
        e.genCode = codice;
        EXPECT_TRUE(MyErrorHandler(e)) << codice;
        EXPECT_TRUE(s.lErroreFormula);
    }
    s.lErroreFormula = false;
    ExpressionError altro;
    altro.genCode = 14;
    EXPECT_FALSE(MyErrorHandler(altro));
    EXPECT_FALSE(s.lErroreFormula);
    ExpressionError zero;
    zero.genCode = 5;
    MyErrorHandler(zero);
    EXPECT_TRUE(MyErrorHandler(altro)); // never cleared
    s.reset();
}

// A trial as the formula editor runs it: every variable bound to 10.
TEST(MyErrorHandler, TrialOfTypedFormulas)
{
    SessionState &s = session();
    struct Prova
    {
        const char *testo;
        bool errata;
    };
    for (const Prova &p : { Prova { "ETC*PDFA/200", false }, Prova { "1/(NPROG-10)", true },
             Prova { "MAXI-", true }, Prova { "KAPPA*2", true },
             Prova { "SQRT(MINI-MAXI-1)", true }, Prova { "ET0CD*KC", false } }) {
        s.lErroreFormula = false;
        const ExpressionResult r
            = evaluateFormula(QString::fromLatin1(p.testo), FormulaVariables::all(10));
        if (!r.ok())
            MyErrorHandler(r.error);
        EXPECT_EQ(s.lErroreFormula, p.errata) << p.testo;
    }
    s.reset();
}

TEST(Valutatori, BindOnlyTheirOwnVariables)
{
    EXPECT_DOUBLE_EQ(CalcolaRa(QStringLiteral("NPROG/10"), 150).value, 15);
    EXPECT_DOUBLE_EQ(CalcolaEt0(QStringLiteral("MAXI-MINI+RAA"), 2, 15, 25).value, 12);
    EXPECT_DOUBLE_EQ(CalcolaKc(QStringLiteral("NPROG/1000"), 150).value, 0.15);
    EXPECT_DOUBLE_EQ(CalcolaEtc(QStringLiteral("ET0CD*KC"), 10, 0.5).value, 5);
    EXPECT_DOUBLE_EQ(CalcolaEtf(QStringLiteral("ETC*PDFA/200"), 100, 8).value, 4);
    EXPECT_DOUBLE_EQ(CalcolaDeficit(QStringLiteral("PREC+IRRI-ETF"), 1, 2, 4).value, -1);
    // NPROG inside the ETC formula: the editor's trial accepts it, the run does not.
    EXPECT_EQ(CalcolaEtc(QStringLiteral("ET0CD*KC*NPROG"), 10, 0.5).error.genCode, 30);
    EXPECT_EQ(CalcolaRa(QStringLiteral("  NPROG/10   "), 20).value, 2); // stored with blanks
}

} // namespace
