#include "FailingReads.h"
#include "FileBytes.h"
#include "Seam.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/IndiceBilancio.h"
#include "engine_fixture.h"
#include "runtime/DBServer.h"
#include "runtime/DbfFormat.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The province's temperatures read under a run that the table no longer
// gives (a disk that fails, a file cut short or changed after the check of
// the whole table) stop the run with the driver's report: never a day of
// 0 °C, nor a day said outside the campaign.

namespace {

// Where the records of the temperature table lie, from its own header.
struct Disposizione
{
    DbfFormat::Layout layout;

    explicit Disposizione(const QByteArray &file)
    {
        quint32 conta = 0;
        QString motivo;
        EXPECT_TRUE(DbfFormat::parsePrologue(
            file.left(32), layout.headerLength, layout.recordLength, conta, motivo));
        EXPECT_TRUE(DbfFormat::parseFields(
            file.left(layout.headerLength), layout.recordLength, layout, motivo));
    }
    // The first byte of record r (1-based), its deletion flag.
    qint64 record(int r) const { return layout.headerLength + qint64(r - 1) * layout.recordLength; }
    // The first byte of field campo (1-based) of record r.
    qint64 campo(int r, int campo) const
    {
        return record(r) + layout.offsets[std::size_t(campo - 1)];
    }
};

struct GuastoCase
{
    const char *nome;
    // Done to the table once the run has checked it; a disk that fails
    // reads does so for as long as the run lasts.
    std::function<std::unique_ptr<FailingReads>(const QString &tem, const Disposizione &d)> guasta;
    QDate giorno; // where the run stops
    int giorniScritti; // the fill-in days before it, which stay
    std::function<QString(const QString &tem)> motivo; // the driver's report
};

void PrintTo(const GuastoCase &c, std::ostream *os)
{
    *os << c.nome;
}

class TemperatureIlleggibili : public EngineTest, public ::testing::WithParamInterface<GuastoCase>
{
};

// The balance ends on 15 February: a Calcola of the 19th fills in the 16th
// to the 18th from the temperature table (record n is day n of the year),
// then computes the 19th.
TEST_P(TemperatureIlleggibili, StopTheRunWithTheDriversReport)
{
    const GuastoCase &c = GetParam();
    aggiungi(QDate(2026, 2, 14), -3);
    aggiungi(QDate(2026, 2, 15), -6);
    m_bilancio.reset();
    const QString tem = dataFile(QStringLiteral("PROVA.TEM"));
    const Disposizione d(readFileBytes(tem));

    InserimentoGiorno in;
    in.data = QDate(2026, 2, 19);
    in.azzera = true; // the look-back at the start is where the seam acts
    std::unique_ptr<FailingReads> disco;
    const EsitoCalcolo e = [&] {
        const Seam guasto(IndiceBilancio::setBeforeOrder, [&](DBServer &) {
            disco = c.guasta(tem, d);
            return QString();
        });
        return calcolaGiornaliero(bilancio(), session(), in);
    }();
    disco.reset();

    EXPECT_EQ(e.stato, EsitoCalcolo::Interrotto) << e.messaggio.toStdString();
    EXPECT_EQ(e.giornoInterrotto, c.giorno);
    const QString giorno = c.giorno.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(e.messaggio.toStdString(),
        QStringLiteral("Calcolo interrotto al giorno %1: le temperature del %1 non si possono "
                       "leggere dalla tabella PROVA.TEM (%2). I giorni precedenti restano "
                       "registrati.")
            .arg(giorno, c.motivo(tem))
            .toStdString());
    EXPECT_EQ(e.giorniScritti, c.giorniScritti);
    // The days stored are the sound ones before the stop, with the table's
    // temperatures.
    m_bilancio.reset();
    const std::vector<GiornoLetto> letti = giorni();
    ASSERT_EQ(letti.size(), std::size_t(2 + c.giorniScritti));
    EXPECT_EQ(letti.back().data, c.giorno.addDays(-1));
    for (std::size_t i = 2; i < letti.size(); ++i) {
        EXPECT_EQ(letti[i].max, 25.0) << i;
        EXPECT_EQ(letti[i].min, 15.0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Guasti, TemperatureIlleggibili,
    ::testing::Values(GuastoCase { "AFillInDayTheDiskCannotRead",
                          [](const QString &tem, const Disposizione &) {
                              return FailingReads::ofRecords(tem, 47, 47);
                          },
                          QDate(2026, 2, 16), 0, FailingReads::clauseFor },
        GuastoCase { "AFillInDayPastTheEndOfAFileCutShort",
            [](const QString &tem, const Disposizione &d) {
                EXPECT_TRUE(QFile::resize(tem, d.record(48)));
                return nullptr;
            },
            QDate(2026, 2, 17), 1,
            [](const QString &tem) {
                return QStringLiteral(
                    "errore di lettura in \"%1\": il file finisce prima del record 48")
                    .arg(tem);
            } },
        GuastoCase { "AFillInDayWithAMaximumThatIsNoNumber",
            [](const QString &tem, const Disposizione &d) {
                QFile f(tem);
                EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(d.campo(49, 3))
                    && f.write("12x.5") == 5);
                return nullptr;
            },
            QDate(2026, 2, 18), 2,
            [](const QString &) {
                return QStringLiteral("tabella PROVA.TEM danneggiata al record 49: il campo MAX "
                                      "contiene \"12x.5\", che non è un numero");
            } },
        GuastoCase { "TheTypedDayTheDiskCannotRead",
            [](const QString &tem, const Disposizione &) {
                return FailingReads::ofRecords(tem, 50, 50);
            },
            QDate(2026, 2, 19), 3, FailingReads::clauseFor }),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
