#include "FailingReads.h"
#include "Seam.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/FormulaRadiazione.h"
#include "engine/IndiceBilancio.h"
#include "engine/Ricalcolo.h"
#include "engine/RicalcoloPrecipitazioni.h"
#include "engine/RigheFormule.h"
#include "engine/Statistiche.h"
#include "engine_fixture.h"
#include "runtime/DBServer.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// A record the disk does not give (it fails the read) is never taken for the
// end of a table, for a row that is not there, nor for a blank one: what
// reads it says so, in the driver's words.

namespace {

QString data(const QDate &giorno)
{
    return giorno.toString(QStringLiteral("dd/MM/yyyy"));
}

class LettureFallite : public EngineTest
{
public:
    // The balance window's server, for the runs that work on it.
    Bilancio &finestra() { return bilancio(); }
    void province(const std::vector<std::pair<QString, QString>> &righe) { scriviProvince(righe); }
    void ra(const std::vector<std::pair<QString, QString>> &righe) { scriviRa(righe); }

protected:
    QString fileBilancio() const
    {
        return dataFile(session().cFileBilancio + QStringLiteral(".irr"));
    }
    // Days D1 to D5 from 1 June 2026, records 1 to 5.
    const QDate D1 = QDate(2026, 6, 1);
    void cinqueGiorni()
    {
        for (int i = 0; i < 5; ++i)
            aggiungi(D1.addDays(i), -10.0 - i, 2, 0, 0);
        m_bilancio.reset();
    }
};

// The advice of every day is written again: a day it cannot read ends the
// pass and is said, never taken for the end of the balance.
TEST_F(LettureFallite, TheAdviceRewriteSaysADayItCannotRead)
{
    cinqueGiorni();
    const auto disco = FailingReads::ofRecords(fileBilancio(), 3, 3);
    ASSERT_TRUE(disco);
    QString errore;
    EXPECT_FALSE(AggiornaBilancio(&errore));
    EXPECT_EQ(errore.toStdString(), FailingReads::sentenceFor(fileBilancio()).toStdString());
}

// A recomputation runs to the last day: one it cannot read stops it there,
// with the driver's report, and the days before it stay recomputed.
struct CorsaCase
{
    const char *nome;
    // Runs over the days from D2 on, the reset on; the day it stopped at
    // and its sentence.
    std::function<std::pair<QDate, QString>(LettureFallite &t, const QDate &D1)> esegui;
    std::function<QString(const QDate &giorno, const QString &perche)> frase;
};

void PrintTo(const CorsaCase &c, std::ostream *os)
{
    *os << c.nome;
}

class GiornoSeguenteIlleggibile : public LettureFallite,
                                  public ::testing::WithParamInterface<CorsaCase>
{
};

TEST_P(GiornoSeguenteIlleggibile, StopsTheRunThereWithTheDriversReport)
{
    const CorsaCase &c = GetParam();
    cinqueGiorni();
    std::unique_ptr<FailingReads> disco;
    // Once the run has checked the days it reads, the disk fails D4.
    const Seam guasto(IndiceBilancio::setBeforeOrder, [&](DBServer &) {
        if (!disco)
            disco = FailingReads::ofRecords(fileBilancio(), 4, 4);
        return QString();
    });
    const auto [giorno, messaggio] = c.esegui(*this, D1);
    const QDate D4 = D1.addDays(3);
    EXPECT_EQ(giorno, D4);
    EXPECT_EQ(messaggio.toStdString(),
        c.frase(D4,
             QStringLiteral("il giorno che segue il %1 nel bilancio non si può leggere (%2)")
                 .arg(data(D1.addDays(2)), FailingReads::clauseFor(fileBilancio())))
            .toStdString());
}

INSTANTIATE_TEST_SUITE_P(Corse, GiornoSeguenteIlleggibile,
    ::testing::Values(
        CorsaCase { "ModificationRecomputation",
            [](LettureFallite &t, const QDate &D1) -> std::pair<QDate, QString> {
                Bilancio &b = t.finestra();
                EXPECT_TRUE(b.goTo(2));
                ModificaGiorno m = moduloDelRecord(b);
                m.giorno.azzera = true;
                const EsitoCalcolo e = ricalcola(b, session(), m);
                EXPECT_EQ(e.stato, EsitoCalcolo::Interrotto) << e.messaggio.toStdString();
                EXPECT_EQ(e.giorniScritti, 2); // D2 and D3
                static_cast<void>(D1);
                return { e.giornoInterrotto, e.messaggio };
            },
            [](const QDate &giorno, const QString &perche) {
                return QStringLiteral("Ricalcolo interrotto al giorno %1: %2. I giorni "
                                      "precedenti restano ricalcolati, quelli dal %1 in poi "
                                      "restano come erano.")
                    .arg(data(giorno), perche);
            } },
        CorsaCase { "RainImportRecomputation",
            [](LettureFallite &, const QDate &D1) -> std::pair<QDate, QString> {
                const EsitoPrecipitazioni e
                    = ricalcolaPrecipitazioni(session(), { { D1.addDays(1), 3, 0 } }, true);
                EXPECT_EQ(e.stato, EsitoPrecipitazioni::Interrotto) << e.messaggio.toStdString();
                EXPECT_EQ(e.applicate, 1);
                return { e.giornoInterrotto, e.messaggio };
            },
            [](const QDate &giorno, const QString &perche) {
                return QStringLiteral("Ricalcolo interrotto al giorno %1: %2. Inserite nr.1 "
                                      "modifiche; i giorni dal %1 in poi restano come erano.")
                    .arg(data(giorno), perche);
            } }),
    [](const auto &info) { return std::string(info.param.nome); });

// The statistics of a period a day of which the disk does not give are not
// the sums of the days before it: no figure is given, and the reason is.
TEST_F(LettureFallite, StatisticsOverADayTheDiskCannotReadGiveNoFigure)
{
    cinqueGiorni();
    const auto disco = FailingReads::ofRecords(fileBilancio(), 3, 3);
    Bilancio b;
    ASSERT_TRUE(b.isOpen());
    const Statistiche s = CalcolaStatistiche(b, D1, D1.addDays(4));
    EXPECT_EQ(s.danno.toStdString(), FailingReads::sentenceFor(fileBilancio()).toStdString());
    EXPECT_EQ(s.giorni, 0);
}

// A reference table one record of which the disk does not give is refused
// whole: a row read as blank, a province read as absent or a later formula
// passed over would each compute from what the table does not say.
struct TabellaCase
{
    const char *nome;
    const char *file; // in the data folder
    int record; // the one the disk fails
    std::function<void(LettureFallite &t)> prepara;
    std::function<QString()> rifiuto; // what the reader says
};

void PrintTo(const TabellaCase &c, std::ostream *os)
{
    *os << c.nome;
}

class TabellaIlleggibile : public LettureFallite, public ::testing::WithParamInterface<TabellaCase>
{
};

TEST_P(TabellaIlleggibile, IsRefusedWithTheDriversReport)
{
    const TabellaCase &c = GetParam();
    if (c.prepara)
        c.prepara(*this);
    const QString file = dataFile(QString::fromLatin1(c.file));
    const auto disco = FailingReads::ofRecords(file, c.record, c.record);
    ASSERT_TRUE(disco);
    EXPECT_EQ(c.rifiuto().toStdString(),
        QStringLiteral("Tabella %1 non leggibile: %2")
            .arg(QFileInfo(file).fileName(), FailingReads::clauseFor(file))
            .toStdString());
}

INSTANTIATE_TEST_SUITE_P(Tabelle, TabellaIlleggibile,
    ::testing::Values(
        // Read as blank, a threshold row would read as 0.
        TabellaCase { "FormulaRow", "Formule.IRR", 14, nullptr,
            [] { return RigheFormule::leggi().danno(); } },
        // The last formula of a latitude wins: the one not read may be it.
        TabellaCase { "LaterRadiationFormula", "Ra.IRR", 3,
            [](LettureFallite &t) {
                t.ra({ { QStringLiteral("41.5"), QStringLiteral("A") },
                    { LatitudineDiProva, QStringLiteral("B") },
                    { LatitudineDiProva, QStringLiteral("C") } });
            },
            [] { return scegliFormulaRadiazione(ProvinciaDiProva).motivo(ProvinciaDiProva); } },
        // Not a province the table lacks.
        TabellaCase { "ProvinceRecord", "Province.IRR", 2,
            [](LettureFallite &t) {
                t.province({ { QStringLiteral("ALFA"), QStringLiteral("40.1") },
                    { ProvinciaDiProva, LatitudineDiProva } });
            },
            [] { return scegliFormulaRadiazione(ProvinciaDiProva).motivo(ProvinciaDiProva); } }),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
