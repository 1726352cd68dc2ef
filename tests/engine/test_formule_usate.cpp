#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/Ricalcolo.h"
#include "engine_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

// What the daily computation and the recomputation agree on: they check only
// the formulas the run will use, and they compute a day from its values as
// stored, the Kc against the water-table threshold too, so that recomputing
// a day without changes rewrites every record exactly as the daily
// computation stored it.

namespace {

class FormuleUsateTest : public EngineTest
{
protected:
    void kcRotto()
    {
        auto righe = righeDiProva();
        righe[FormulaKcAutunnale - 1] = QStringLiteral("NPROG/"); // cannot compile
        scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    }

    static InserimentoGiorno giorno(const QDate &data, bool kcManuale)
    {
        InserimentoGiorno in;
        in.data = data;
        in.kcManuale = kcManuale;
        in.kc = 0.5;
        return in;
    }

    // The form as the modification dialog opens it on the current record.
    ModificaGiorno moduloDelRecord() { return ::moduloDelRecord(bilancio()); }

    void su(const QDate &data)
    {
        Bilancio &b = bilancio();
        for (b.goTop(); !b.eof(); b.skip(1)) {
            if (b.Data().toDate() == data)
                return;
        }
        FAIL() << "no day " << data.toString(Qt::ISODate).toStdString();
    }

    // The work balance's bytes as they stand on disk, with the server closed.
    QByteArray contenuto()
    {
        m_bilancio.reset();
        QFile f(dataFile(session().cFileBilancio + QStringLiteral(".irr")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

struct CasoKc
{
    bool kcManuale;
    EsitoCalcolo::Stato atteso;
};

class KcRottoGiornaliero : public FormuleUsateTest, public ::testing::WithParamInterface<CasoKc>
{
};

TEST_P(KcRottoGiornaliero, BrokenKcFormulaStopsOnlyARunThatUsesIt)
{
    kcRotto();
    // Day 150 lies inside the Kc formula's range.
    const EsitoCalcolo e = calcolaGiornaliero(
        bilancio(), session(), giorno(QDate(2026, 5, 30), GetParam().kcManuale));
    EXPECT_EQ(e.stato, GetParam().atteso) << e.messaggio.toStdString();
    if (GetParam().atteso == EsitoCalcolo::FormuleNonValide) {
        EXPECT_TRUE(e.messaggio.contains(QLatin1String("riga 3"))) << e.messaggio.toStdString();
        EXPECT_TRUE(giorni().empty());
    } else {
        ASSERT_EQ(giorni().size(), 1u);
        EXPECT_DOUBLE_EQ(giorni()[0].kc, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, KcRottoGiornaliero,
    ::testing::Values(
        CasoKc { true, EsitoCalcolo::Eseguito }, CasoKc { false, EsitoCalcolo::FormuleNonValide }));

class KcRottoRicalcolo : public FormuleUsateTest, public ::testing::WithParamInterface<CasoKc>
{
};

TEST_P(KcRottoRicalcolo, BrokenKcFormulaStopsOnlyARunThatUsesIt)
{
    // Two days in manual Kc stored while the formula still worked.
    for (const QDate &d : { QDate(2026, 5, 30), QDate(2026, 5, 31) })
        ASSERT_EQ(calcolaGiornaliero(bilancio(), session(), giorno(d, true)).stato,
            EsitoCalcolo::Eseguito);
    kcRotto();
    su(QDate(2026, 5, 30));
    ModificaGiorno m = moduloDelRecord();
    m.giorno.kcManuale = GetParam().kcManuale;
    m.giorno.prec = 3;
    const EsitoCalcolo e = ricalcola(bilancio(), session(), m);
    EXPECT_EQ(e.stato, GetParam().atteso) << e.messaggio.toStdString();
    if (GetParam().atteso == EsitoCalcolo::FormuleNonValide) {
        EXPECT_TRUE(e.messaggio.contains(QLatin1String("riga 3"))) << e.messaggio.toStdString();
    }
    EXPECT_DOUBLE_EQ(giorni()[0].prec, GetParam().kcManuale ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Casi, KcRottoRicalcolo,
    ::testing::Values(
        CasoKc { true, EsitoCalcolo::Eseguito }, CasoKc { false, EsitoCalcolo::FormuleNonValide }));

TEST_F(FormuleUsateTest, UnchangedModificationLeavesEveryRecordByteForByte)
{
    // The Kc formula gives 0.0975 on day 100, just under the water-table
    // threshold 0.1, and is stored rounded onto it as 0.10: the day is
    // computed with the 0.10 a recomputation reads back.
    auto righe = righeDiProva();
    righe[FormulaKcAutunnale - 1] = QStringLiteral("NPROG/1000-0.0025");
    righe[SogliaKcFalda - 1] = QStringLiteral("0.1");
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));

    InserimentoGiorno primo = giorno(QDate(2026, 4, 8), false); // day 98: Kc 0.3
    primo.pdf = QStringLiteral("100");
    ASSERT_EQ(calcolaGiornaliero(bilancio(), session(), primo).stato, EsitoCalcolo::Eseguito);
    // Days 99 and 100 are filled in with the same depth, day 101 is typed.
    InserimentoGiorno secondo = giorno(QDate(2026, 4, 11), false);
    secondo.pdf = QStringLiteral("100");
    ASSERT_EQ(calcolaGiornaliero(bilancio(), session(), secondo).stato, EsitoCalcolo::Eseguito);

    const auto prima = giorni();
    ASSERT_EQ(prima.size(), 4u);
    EXPECT_DOUBLE_EQ(prima[2].kc, 0.1);
    EXPECT_DOUBLE_EQ(prima[2].etc, 1.0); // 10 * 0.10, not 10 * 0.0975
    EXPECT_DOUBLE_EQ(prima[2].etf, 0.5); // on the threshold: 1.0 * 100 / 200
    EXPECT_DOUBLE_EQ(prima[0].etf, 1.5); // 3 * 100 / 200 with the water table
    const QByteArray bytePrima = contenuto();

    su(QDate(2026, 4, 8));
    const EsitoCalcolo e = ricalcola(bilancio(), session(), moduloDelRecord());
    ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
    EXPECT_EQ(e.giorniScritti, 4);
    EXPECT_EQ(contenuto(), bytePrima);
}

} // namespace
