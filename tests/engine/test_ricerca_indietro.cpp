#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/FormulaRadiazione.h"
#include "engine/IndiceBilancio.h"
#include "engine/RigheFormule.h"
#include "engine_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// The look-backs over stored days, and the tables read at the start of a run.

namespace {

class IndietroTest : public EngineTest
{
protected:
    // Stored days end before the anchor 10 July 2026.
    const QDate F = QDate(2026, 7, 10);
    FinestraZero finestra()
    {
        m_bilancio.reset(); // written and closed, as the computation finds it
        return guardaIndietro(F);
    }
};

TEST_F(IndietroTest, NothingToResetGivesNoZeroDays)
{
    aggiungi(F.addDays(-3), -10, 2, 0, 0);
    aggiungi(F.addDays(-2), -12, 2, 0, 0);
    aggiungi(F.addDays(-1), -14, 2, 0, 0);
    const FinestraZero f = finestra();
    EXPECT_FALSE(f.primo.isValid());
    EXPECT_FALSE(f.secondo.isValid());
    // The date order lives in memory: no index file is written.
    EXPECT_FALSE(QFileInfo::exists(IndiceBilancio::percorso(session().cFileBilancio)));
}

TEST_F(IndietroTest, SurplusOnTheDayBeforeTheEveGivesTheAnchorOnly)
{
    aggiungi(F.addDays(-3), -1, 0, 0, 0);
    aggiungi(F.addDays(-2), -1, 1, 5, 0); // -1 - 1 + 5 > 0
    aggiungi(F.addDays(-1), 0, 1, 0, 0); // (-1) - 1 + 0: no surplus on the eve
    const FinestraZero f = finestra();
    EXPECT_TRUE(f.contiene(F));
    EXPECT_FALSE(f.contiene(F.addDays(1)));
}

TEST_F(IndietroTest, OnlyStoredDayIsTestedFromZero)
{
    aggiungi(F.addDays(-1), -3, 1, 2, 0); // 0 - 1 + 2 > 0
    const FinestraZero f = finestra();
    EXPECT_EQ(f.primo, F);
    EXPECT_EQ(f.secondo, F.addDays(1));
}

TEST_F(IndietroTest, EveWithFiveMillimetresIsNotAReset)
{
    aggiungi(F.addDays(-2), -20, 1, 0, 0);
    aggiungi(F.addDays(-1), -20, 1, 0, 5);
    EXPECT_FALSE(finestra().contiene(F));
}

// Each of the two days opens the window as the run that computed them did,
// the earlier first: whatever opens it, the eve's two days follow.
struct DueGiorniCase
{
    const char *nome;
    double precMeno2, irriMeno2, precMeno1, irriMeno1;
    bool zeroF, zeroDopoF;
};

class DueGiorni : public IndietroTest, public ::testing::WithParamInterface<DueGiorniCase>
{
};

TEST_P(DueGiorni, EachOpensTheWindowOnItsTwoNextDays)
{
    const DueGiorniCase &c = GetParam();
    aggiungi(F.addDays(-3), -20, 1, 0, 0);
    // A reset day stores 0: the eve is tested from it.
    const bool meno2Apre = c.irriMeno2 > 5 || -20 - 1 + c.precMeno2 + c.irriMeno2 > 0;
    aggiungi(F.addDays(-2), meno2Apre ? 0 : -21 + c.precMeno2 + c.irriMeno2, 1, c.precMeno2,
        c.irriMeno2);
    aggiungi(F.addDays(-1), -1, 1, c.precMeno1, c.irriMeno1);
    const FinestraZero f = finestra();
    EXPECT_EQ(f.contiene(F), c.zeroF);
    EXPECT_EQ(f.contiene(F.addDays(1)), c.zeroDopoF);
    EXPECT_FALSE(f.contiene(F.addDays(2)));
}

INSTANTIATE_TEST_SUITE_P(Indietro, DueGiorni,
    ::testing::Values(DueGiorniCase { "BothIrrigated", 0, 8, 0, 6, true, true },
        DueGiorniCase { "DayBeforeTheEveIrrigated", 0, 8, 0, 0, true, false },
        DueGiorniCase { "DayBeforeTheEveWithASurplus", 30, 0, 0, 0, true, false },
        // From the irrigated day's 0: 0 - 1 + 4 > 0 on the eve.
        DueGiorniCase { "IrrigatedThenASurplusOnTheEve", 0, 8, 4, 0, true, true },
        DueGiorniCase { "SurplusThenIrrigatedOnTheEve", 30, 0, 0, 6, true, true },
        DueGiorniCase { "NeitherOpens", 0, 5, 0.5, 5, false, false }),
    [](const auto &info) { return std::string(info.param.nome); });

// The days after 31 December are 1 and 2 January, of a leap year or not.
TEST_F(EngineTest, WindowCrossesTheYearsEnd)
{
    aggiungi(QDate(2024, 12, 30), -1, 0, 0, 0);
    aggiungi(QDate(2024, 12, 31), -1, 0, 0, 6); // day 366 of a leap year
    aggiungi(QDate(2025, 12, 30), -1, 0, 0, 0);
    aggiungi(QDate(2025, 12, 31), -1, 0, 0, 6); // day 365
    m_bilancio.reset();
    for (const int anno : { 2025, 2026 }) {
        const FinestraZero f = guardaIndietro(QDate(anno, 1, 1));
        EXPECT_EQ(f.primo, QDate(anno, 1, 1));
        EXPECT_EQ(f.secondo, QDate(anno, 1, 2));
    }
}

TEST_F(IndietroTest, RainSumByDateSkipsAbsentDays)
{
    aggiungi(F.addDays(-6), -1, 0, 50); // outside the four days
    aggiungi(F.addDays(-4), -1, 0, 8);
    aggiungi(F.addDays(-3), -1, 0, 8);
    // 7 July missing
    aggiungi(F.addDays(-1), -1, 0, 7.9);
    m_bilancio.reset();
    EXPECT_FALSE(SommaPiogge(F, 30)); // 23.9 < 24
    EXPECT_TRUE(SommaPiogge(F, 29.875)); // 23.9 = 80 %
    EXPECT_TRUE(SommaPiogge(F.addDays(-2), 10));
    EXPECT_FALSE(QFileInfo::exists(IndiceBilancio::percorso(session().cFileBilancio)));
}

// A balance whose days are not stored in date order (an archive another
// program wrote) is looked back on by date all the same.
TEST_F(IndietroTest, DaysOutOfRecordOrderAreFoundByDate)
{
    aggiungi(F.addDays(-1), -20, 1, 7.9, 6); // irrigated eve: F and the day after
    aggiungi(F.addDays(-4), -20, 1, 8);
    aggiungi(F.addDays(-2), -20, 1, 0, 0);
    aggiungi(F.addDays(-3), -20, 1, 8);
    const FinestraZero f = finestra();
    EXPECT_EQ(f.primo, F);
    EXPECT_EQ(f.secondo, F.addDays(1));
    EXPECT_FALSE(SommaPiogge(F, 30)); // 23.9 < 24
    EXPECT_TRUE(SommaPiogge(F, 29.875));
}

TEST_F(EngineTest, RadiationFormulaOfTheProvinceLatitude)
{
    scriviProvince({ { QStringLiteral("ALFA"), QStringLiteral("41.5") },
        { QStringLiteral("PROVA"), QStringLiteral("44.8") } });
    scriviRa({ { QStringLiteral("41.5"), QStringLiteral("A") },
        { QStringLiteral("44.8"), QStringLiteral("B") },
        { QStringLiteral("44.8"), QStringLiteral("C  ") } });
    const FormulaRadiazione r = scegliFormulaRadiazione(QStringLiteral("PROVA"));
    EXPECT_TRUE(r.trovata);
    EXPECT_EQ(r.latitudine, QStringLiteral("44.8"));
    EXPECT_TRUE(r.formula.startsWith(QLatin1String("C"))); // the last one wins
    EXPECT_TRUE(r.motivo(QStringLiteral("PROVA")).isEmpty());
    EXPECT_EQ(
        scegliFormulaRadiazione(QStringLiteral("ALFA")).formula.trimmed(), QStringLiteral("A"));
}

TEST_F(EngineTest, RadiationChoiceWithoutProvinceOrLatitudeSaysWhy)
{
    const FormulaRadiazione assente = scegliFormulaRadiazione(QStringLiteral("NESSUNA"));
    EXPECT_FALSE(assente.provinciaTrovata);
    EXPECT_FALSE(assente.trovata);
    EXPECT_TRUE(assente.motivo(QStringLiteral("NESSUNA")).contains(QLatin1String("NESSUNA")));

    scriviRa({ { QStringLiteral("40.0"), QStringLiteral("NPROG") } });
    const FormulaRadiazione senza = scegliFormulaRadiazione(ProvinciaDiProva);
    EXPECT_TRUE(senza.provinciaTrovata);
    EXPECT_FALSE(senza.trovata);
    EXPECT_TRUE(senza.motivo(ProvinciaDiProva).contains(QLatin1String("44.8")));
}

TEST_F(EngineTest, ProvinceFoundAlsoWithoutItsNameIndex)
{
    QFile::remove(dataFile(QStringLiteral("Province.ntx")));
    EXPECT_TRUE(scegliFormulaRadiazione(ProvinciaDiProva).trovata);
}

TEST_F(EngineTest, FormulaRowsAreReadTrimmedAndPaddedToTwentyOne)
{
    scriviFormule({ QStringLiteral("  MAXI-MINI  "), QStringLiteral("2") });
    const RigheFormule righe = RigheFormule::leggi();
    EXPECT_EQ(righe.testo(1), QStringLiteral("MAXI-MINI"));
    EXPECT_DOUBLE_EQ(righe.numero(2), 2);
    EXPECT_TRUE(righe.testo(3).isEmpty());
    EXPECT_DOUBLE_EQ(righe.numero(21), 0);
}

} // namespace
