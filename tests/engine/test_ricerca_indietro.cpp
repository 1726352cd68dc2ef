#include "FailingReads.h"
#include "FileBytes.h"
#include "Seam.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "data/StrutturaBilancio.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/FormulaRadiazione.h"
#include "engine/IndiceBilancio.h"
#include "engine/Ricalcolo.h"
#include "engine/RicalcoloPrecipitazioni.h"
#include "engine/RigheFormule.h"
#include "engine_fixture.h"
#include "runtime/DBServer.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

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
        return guardaIndietroDa(F);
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
        const FinestraZero f = guardaIndietroDa(QDate(anno, 1, 1));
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
    EXPECT_FALSE(pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(F, 30)); // 23.9 < 24
    EXPECT_TRUE(pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(F, 29.875)); // 23.9 = 80 %
    EXPECT_TRUE(pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(F.addDays(-2), 10));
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
    EXPECT_FALSE(pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(F, 30)); // 23.9 < 24
    EXPECT_TRUE(pioggiaDeiQuattroGiorniRaggiungeOttantaPercento(F, 29.875));
}

// While it lives, putting the balance in date order fails as a record that
// cannot be read makes it fail, with the driver's report.
class OrdineIlleggibile
{
public:
    int volte() const { return m_volte; }
    const QString &rapporto() const { return m_rapporto; }

private:
    int m_volte = 0;
    QString m_rapporto;
    const Seam<IndiceBilancio::BeforeOrder> m_ordine { IndiceBilancio::setBeforeOrder,
        [this](DBServer &server) {
            ++m_volte;
            m_rapporto = QStringLiteral("errore di lettura in \"%1\"").arg(server.filePath());
            return m_rapporto;
        } };
};

class OrdineFallito;

// Each run that looks back on the stored days by date.
struct CorsaCase
{
    const char *nome;
    // Stored days before the run, from F - 3 to F - 1.
    bool giorniPrima;
    // Runs on the fixture, the reset on or off; the day it stops at and its
    // sentence, or the empty text when it went on.
    std::function<std::pair<QDate, QString>(OrdineFallito &, const QDate &F, bool azzera)> esegui;
    // The sentence of a stop at giorno for perche.
    std::function<QString(const QDate &giorno, const QString &perche)> frase;
};

void PrintTo(const CorsaCase &c, std::ostream *os)
{
    *os << c.nome;
}

class OrdineFallito : public IndietroTest, public ::testing::WithParamInterface<CorsaCase>
{
protected:
    void giorniPrima()
    {
        aggiungi(F.addDays(-3), -10, 2, 0, 0);
        aggiungi(F.addDays(-2), -12, 2, 1, 0);
        aggiungi(F.addDays(-1), -14, 2, 0, 0);
        m_bilancio.reset();
    }

    QString file() const { return dataFile(session().cFileBilancio + QStringLiteral(".irr")); }

public:
    // The balance window's server, for the runs that work on it.
    Bilancio &finestra() { return bilancio(); }
};

// The days cannot be sought by date: the zero days owed after a surplus or an
// irrigation, and the rain look-back, cannot be known. The run stops at its
// first day with the driver's report, and stores nothing.
TEST_P(OrdineFallito, TheRunStopsWithTheDriversReportAndStoresNothing)
{
    const CorsaCase &c = GetParam();
    if (c.giorniPrima) {
        ASSERT_NO_FATAL_FAILURE(giorniPrima());
    }
    const QByteArray prima = readFileBytes(file());
    OrdineIlleggibile illeggibile;
    const auto [giorno, messaggio] = c.esegui(*this, F, true);
    EXPECT_EQ(illeggibile.volte(), 1);
    EXPECT_EQ(messaggio.toStdString(),
        c.frase(giorno,
             QStringLiteral("i giorni del bilancio non si possono cercare per data (%1)")
                 .arg(illeggibile.rapporto()))
            .toStdString());
    m_bilancio.reset();
    EXPECT_TRUE(readFileBytes(file()) == prima) << "the balance changed";
}

// Without the reset no day is sought by date, so the run does not need the
// order and goes on.
TEST_P(OrdineFallito, WithoutTheResetTheRunGoesOn)
{
    const CorsaCase &c = GetParam();
    if (c.giorniPrima) {
        ASSERT_NO_FATAL_FAILURE(giorniPrima());
    }
    OrdineIlleggibile illeggibile;
    const auto [giorno, messaggio] = c.esegui(*this, F, false);
    EXPECT_EQ(illeggibile.volte(), 0);
    EXPECT_TRUE(messaggio.isEmpty()) << messaggio.toStdString();
}

std::pair<QDate, QString> calcola(OrdineFallito &t, const QDate &giorno, bool azzera)
{
    InserimentoGiorno in;
    in.data = giorno;
    in.azzera = azzera;
    const EsitoCalcolo e = calcolaGiornaliero(t.finestra(), session(), in);
    if (e.stato == EsitoCalcolo::Eseguito)
        return {};
    EXPECT_EQ(e.stato, EsitoCalcolo::Interrotto) << e.messaggio.toStdString();
    EXPECT_EQ(e.giorniScritti, 0);
    return { e.giornoInterrotto, e.messaggio };
}

// A recomputation's answer: nothing when it went on; else the day it
// stopped at, which must be giorno, and its sentence, with nothing of it
// kept (applicati counts what it kept).
template <class Esito>
std::pair<QDate, QString> fermata(const Esito &e, int applicati, const QDate &giorno)
{
    if (e.stato == Esito::Eseguito)
        return {};
    EXPECT_EQ(e.giornoInterrotto, giorno);
    EXPECT_EQ(applicati, 0);
    return { e.giornoInterrotto, e.messaggio };
}

QString calcoloInterrotto(const QDate &giorno, const QString &perche)
{
    return QStringLiteral("Calcolo interrotto al giorno %1: %2. I giorni precedenti restano "
                          "registrati.")
        .arg(giorno.toString(QStringLiteral("dd/MM/yyyy")), perche);
}

INSTANTIATE_TEST_SUITE_P(Corse, OrdineFallito,
    ::testing::Values(
        // The look-back at the start of a run: F, the day after the last
        // stored one, is filled in on the way to F + 1.
        CorsaCase { "DailyComputationLookingBackAtTheStoredDays", true,
            [](OrdineFallito &t, const QDate &F, bool azzera) {
                const auto esito = calcola(t, F.addDays(1), azzera);
                EXPECT_TRUE(!esito.first.isValid() || esito.first == F);
                return esito;
            },
            calcoloInterrotto },
        // An empty balance: no look-back at the start, the rain look-back of
        // the first day.
        CorsaCase { "DailyComputationOnAnEmptyBalance", false,
            [](OrdineFallito &t, const QDate &F, bool azzera) { return calcola(t, F, azzera); },
            calcoloInterrotto },
        // The modification of the second stored day, unchanged.
        CorsaCase { "ModificationRecomputation", true,
            [](OrdineFallito &t, const QDate &F, bool azzera) -> std::pair<QDate, QString> {
                Bilancio &b = t.finestra();
                EXPECT_TRUE(b.goTo(2));
                ModificaGiorno m = moduloDelRecord(b);
                m.giorno.azzera = azzera;
                const EsitoCalcolo e = ricalcola(b, session(), m);
                return fermata(e, e.giorniScritti, F.addDays(-2));
            },
            [](const QDate &giorno, const QString &perche) {
                return QStringLiteral("Ricalcolo interrotto al giorno %1: %2. I giorni "
                                      "precedenti restano ricalcolati, quelli dal %1 in poi "
                                      "restano come erano.")
                    .arg(giorno.toString(QStringLiteral("dd/MM/yyyy")), perche);
            } },
        // The rain import onto the second stored day.
        CorsaCase { "RainImportRecomputation", true,
            [](OrdineFallito &, const QDate &F, bool azzera) -> std::pair<QDate, QString> {
                const EsitoPrecipitazioni e
                    = ricalcolaPrecipitazioni(session(), { { F.addDays(-2), 3, 0 } }, azzera);
                return fermata(e, e.applicate, F.addDays(-2));
            },
            [](const QDate &giorno, const QString &perche) {
                return QStringLiteral("Ricalcolo interrotto al giorno %1: %2. Inserite nr.0 "
                                      "modifiche; i giorni dal %1 in poi restano come erano.")
                    .arg(giorno.toString(QStringLiteral("dd/MM/yyyy")), perche);
            } }),
    [](const auto &info) { return std::string(info.param.nome); });

// Where the stored days lie in the balance file, from its own header.
struct Disposizione
{
    qint64 intestazione = 0;
    qint64 record = 0;
    // The first byte of field campo of record r (1-based), past its flag.
    qint64 campo(int r, StrutturaBilancio::Campo c) const
    {
        qint64 at = intestazione + (r - 1) * record + 1;
        for (int k = 0; k < c; ++k)
            at += StrutturaBilancio::forme[std::size_t(k)].lunghezza;
        return at;
    }
};

// What goes wrong under the balance once its date order is held (the
// balance window builds it when it opens) and the run has checked the
// records it reads, and the clause that must stop the run. A disk that
// fails reads does so for as long as the run lasts.
struct GuastoCase
{
    const char *nome;
    std::function<std::unique_ptr<FailingReads>(const QString &file, const Disposizione &d)> guasta;
    std::function<QString(const QString &file, const QDate &F)> motivo;
};

void PrintTo(const GuastoCase &c, std::ostream *os)
{
    *os << c.nome;
}

class GiornoIlleggibile : public IndietroTest, public ::testing::WithParamInterface<GuastoCase>
{
};

// A look-back must not take a day it cannot read for a dry one, nor for one
// that is not there: the run stops with the driver's report, and stores
// nothing. Rain of 24 mm on F - 2 would reset F's deficit.
TEST_P(GiornoIlleggibile, StopsTheRunWithTheDriversReport)
{
    const GuastoCase &c = GetParam();
    aggiungi(F.addDays(-4), -10, 2, 0, 0);
    aggiungi(F.addDays(-3), -12, 2, 0, 0);
    aggiungi(F.addDays(-2), -14, 2, 24, 0);
    aggiungi(F.addDays(-1), -16, 2, 0, 0);
    m_bilancio.reset();
    Bilancio &finestra = bilancio(); // holds the date order, as the window does
    const QString file = dataFile(session().cFileBilancio + QStringLiteral(".irr"));
    const QByteArray intestazione = readFileBytes(file).left(12);
    ASSERT_EQ(intestazione.size(), 12);
    const auto parola = [&](int at) {
        return qint64(quint8(intestazione.at(at))) | qint64(quint8(intestazione.at(at + 1))) << 8;
    };
    const Disposizione d { parola(8), parola(10) };

    InserimentoGiorno in;
    in.data = F;
    in.azzera = true;
    const EsitoCalcolo e = [&] {
        std::unique_ptr<FailingReads> disco;
        const Seam guasto(IndiceBilancio::setBeforeOrder, [&](DBServer &) {
            disco = c.guasta(file, d);
            return QString();
        });
        return calcolaGiornaliero(finestra, session(), in);
    }();

    EXPECT_EQ(e.stato, EsitoCalcolo::Interrotto) << e.messaggio.toStdString();
    EXPECT_EQ(e.giornoInterrotto, F);
    EXPECT_EQ(e.messaggio.toStdString(), calcoloInterrotto(F, c.motivo(file, F)).toStdString());
    EXPECT_EQ(e.giorniScritti, 0);
}

// A field's text replaced in place, under the driver.
void scriviSulDisco(const QString &file, qint64 at, const QByteArray &testo)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(testo), testo.size());
}

QString data(const QDate &giorno)
{
    return giorno.toString(QStringLiteral("dd/MM/yyyy"));
}

QString danneggiato(const QString &file, int record, const char *campo, const char *testo)
{
    return QStringLiteral("tabella %1 danneggiata al record %2: il campo %3 contiene \"%4\", "
                          "che non è un numero")
        .arg(QFileInfo(file).fileName())
        .arg(record)
        .arg(QLatin1String(campo), QLatin1String(testo));
}

INSTANTIATE_TEST_SUITE_P(Guasti, GiornoIlleggibile,
    ::testing::Values(
        // The file ends after F - 3, as a failing disk reads it: the
        // look-back at the start meets F - 2 first.
        GuastoCase { "ARecordTheDiskCannotRead",
            [](const QString &file, const Disposizione &d) {
                EXPECT_TRUE(QFile::resize(file, d.intestazione + 2 * d.record));
                return nullptr;
            },
            [](const QString &file, const QDate &F) {
                return QStringLiteral("il giorno %1 del bilancio non si può leggere (errore di "
                                      "lettura in \"%2\": il file finisce prima del record 3)")
                    .arg(data(F.addDays(-2)), file);
            } },
        // The deficit of F - 3, the day before F - 2, is no number.
        // The disk fails every read of F - 3, the day before F - 2.
        GuastoCase { "ADayBeforeTheLookBackTheDiskCannotRead",
            [](const QString &file, const Disposizione &) {
                return FailingReads::ofRecords(file, 2, 2);
            },
            [](const QString &file, const QDate &F) {
                return QStringLiteral("il giorno che precede il %1 nel bilancio non si può "
                                      "leggere (%2)")
                    .arg(data(F.addDays(-2)), FailingReads::clauseFor(file));
            } },
        GuastoCase { "ADeficitBeforeTheLookBackThatIsNoNumber",
            [](const QString &file, const Disposizione &d) {
                scriviSulDisco(file, d.campo(2, StrutturaBilancio::Deficit), "  -1x.00");
                return nullptr;
            },
            [](const QString &file, const QDate &F) {
                return QStringLiteral("il giorno che precede il %1 nel bilancio non si può "
                                      "leggere (%2)")
                    .arg(data(F.addDays(-2)), danneggiato(file, 2, "DEFICIT", "-1x.00"));
            } },
        // F - 4's rain is no number: the rain look-back of F meets it.
        GuastoCase { "ARainThatIsNoNumber",
            [](const QString &file, const Disposizione &d) {
                scriviSulDisco(file, d.campo(1, StrutturaBilancio::Prec), " 2x.0");
                return nullptr;
            },
            [](const QString &file, const QDate &F) {
                return QStringLiteral("il giorno %1 del bilancio non si può leggere (%2)")
                    .arg(data(F.addDays(-4)), danneggiato(file, 1, "PREC", "2x.0"));
            } }),
    [](const auto &info) { return std::string(info.param.nome); });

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
