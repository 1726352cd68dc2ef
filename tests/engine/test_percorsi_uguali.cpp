#include "FileBytes.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/Consiglio.h"
#include "engine/Ricalcolo.h"
#include "engine/RicalcoloPrecipitazioni.h"
#include "engine_fixture.h"
#include "runtime/DBServer.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The four ways a day comes to be stored give the same records from the same
// stored inputs: every day typed on its own, the days between filled in by
// one Calcola far after the last stored day, an unchanged modification of the
// first day (which recomputes every later one) and an import of the first
// day's own rain and irrigation (which does the same). The deficit reset
// carries zero days from one day to the next and looks at the rain of the
// days before; a balance longer than a year shows whether a zero day is the
// day after the one that opened it or only a day with the same number.

namespace {

// Rain and irrigation of one day, by its distance from the first day.
struct Acqua
{
    int giorno;
    double prec, irri;
};

struct Percorsi
{
    const char *nome;
    int primaverile; // nPrimaverile
    QDate dal; // the first day
    int giorni; // how many days the balance holds
    double volume; // the irrigation volume, mm
    std::vector<Acqua> acqua; // the days that are not dry
    // Days whose deficit the reset makes 0.
    std::vector<QDate> azzerati;
    // Days that must keep a running deficit: no reset reaches them.
    std::vector<QDate> inCorsa;
    // A shipped province whose tables (its temperatures, the province,
    // radiation and formula tables) the balance is computed with, as a user
    // starts a season; none: the fixture's own.
    const char *provincia = nullptr;
};

std::vector<QDate> dal(const QDate &primo, int quanti)
{
    std::vector<QDate> giorni;
    for (int i = 0; i < quanti; ++i)
        giorni.push_back(primo.addDays(i));
    return giorni;
}

void PrintTo(const Percorsi &p, std::ostream *os)
{
    *os << p.nome;
}

class PercorsiUguali : public EngineTest, public ::testing::WithParamInterface<Percorsi>
{
protected:
    // Temperatures that change from day to day, so that every day's ET0 and
    // deficit differ.
    void SetUp() override
    {
        EngineTest::SetUp();
        session().nPrimaverile = GetParam().primaverile;
        if (GetParam().provincia) {
            ASSERT_NO_FATAL_FAILURE(spedite(QString::fromLatin1(GetParam().provincia)));
            return;
        }
        scriviTem([](int chiave) -> std::optional<std::pair<double, double>> {
            return std::pair { 20.0 + chiave % 7 + 0.5 * (chiave % 3), 11.0 + chiave % 4 };
        });
    }

    // The shipped tables in place of the fixture's, with the indexes a
    // session's start builds over them.
    void spedite(const QString &provincia)
    {
        const QString tem = provincia + QStringLiteral(".TEM");
        for (const QString &tabella : { QStringLiteral("Province.IRR"), QStringLiteral("Ra.IRR"),
                 QStringLiteral("Formule.IRR"), tem })
            ASSERT_TRUE(m_dir.copyShipped(tabella)) << tabella.toStdString();
        DBServer province(dataFile(QStringLiteral("Province.IRR")));
        ASSERT_TRUE(province.createIndex(
            dataFile(QStringLiteral("Province.ntx")), QStringLiteral("_Field->Nome")));
        province.close();
        DBServer temperature(dataFile(tem));
        ASSERT_TRUE(temperature.createIndex(
            dataFile(provincia + QStringLiteral(".ntx")), QStringLiteral("_Field->NProg")));
        temperature.close();
        session().cProvincia = provincia;
        session().cFileTem = tem;
    }

    QString file() const { return dataFile(session().cFileBilancio + QStringLiteral(".irr")); }

    QDate ultimo() const { return GetParam().dal.addDays(GetParam().giorni - 1); }

    // An empty balance, as a new season starts.
    void svuota()
    {
        m_bilancio.reset();
        ASSERT_TRUE(QFile::remove(file()));
        ASSERT_TRUE(CreaBilancio(file()));
    }

    // The entry dialog's Calcola on a day with its rain and irrigation, the
    // deficit reset on, the table's temperatures and the automatic Kc.
    void calcola(const QDate &giorno)
    {
        session().nVolumeIrriguo = GetParam().volume;
        InserimentoGiorno in;
        in.data = giorno;
        in.azzera = true;
        for (const Acqua &a : GetParam().acqua) {
            if (GetParam().dal.addDays(a.giorno) == giorno) {
                in.prec = a.prec;
                in.irri = a.irri;
            }
        }
        const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
        ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito)
            << giorno.toString(Qt::ISODate).toStdString() << ": " << e.messaggio.toStdString();
    }

    // Every day typed on its own.
    void digita()
    {
        for (QDate d = GetParam().dal; d <= ultimo(); d = d.addDays(1))
            ASSERT_NO_FATAL_FAILURE(calcola(d));
        m_bilancio.reset();
    }

    // Only the first day, the days with water and the last day typed: the
    // computation fills in the dry days between them.
    void colma()
    {
        std::vector<QDate> digitati { GetParam().dal };
        for (const Acqua &a : GetParam().acqua)
            digitati.push_back(GetParam().dal.addDays(a.giorno));
        digitati.push_back(ultimo());
        std::sort(digitati.begin(), digitati.end());
        digitati.erase(std::unique(digitati.begin(), digitati.end()), digitati.end());
        for (const QDate &d : digitati)
            ASSERT_NO_FATAL_FAILURE(calcola(d));
        m_bilancio.reset();
    }

    // Modifica of a stored day, on the form as it opens on that day.
    void modifica(int record)
    {
        session().nVolumeIrriguo = GetParam().volume;
        Bilancio &b = bilancio();
        ASSERT_TRUE(b.goTo(record));
        ModificaGiorno m = moduloDelRecord(b);
        m.giorno.azzera = true;
        const EsitoCalcolo e = ricalcola(b, session(), m);
        ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
        ASSERT_EQ(e.giorniScritti, GetParam().giorni - record + 1);
        m_bilancio.reset();
    }

    // The import of the first day's own rain and irrigation.
    void importaIlPrimo()
    {
        session().nVolumeIrriguo = GetParam().volume;
        const std::vector<GiornoLetto> g = giorni();
        ASSERT_FALSE(g.empty());
        const EsitoPrecipitazioni e = ricalcolaPrecipitazioni(
            session(), { { g.front().data, g.front().prec, g.front().irri } }, true);
        ASSERT_EQ(e.stato, EsitoPrecipitazioni::Eseguito) << e.messaggio.toStdString();
        ASSERT_EQ(e.applicate, 1);
    }

    // Empty when the balance holds these records (the typed balance's), else
    // the first record that differs, both ways.
    std::string diverso(const std::vector<std::string> &attesi)
    {
        const std::vector<std::string> righe = recordGrezzi(file());
        if (righe.size() != attesi.size())
            return std::to_string(righe.size()) + " records instead of "
                + std::to_string(attesi.size());
        for (std::size_t i = 0; i < righe.size(); ++i) {
            if (righe[i] != attesi[i])
                return "record " + std::to_string(i + 1) + "\n  typed: " + attesi[i]
                    + "\n  here:  " + righe[i];
        }
        return {};
    }
};

TEST_P(PercorsiUguali, EveryPathStoresTheSameRecords)
{
    ASSERT_NO_FATAL_FAILURE(digita());
    const std::vector<std::string> digitati = recordGrezzi(file());
    ASSERT_EQ(digitati.size(), std::size_t(GetParam().giorni));
    // The typed days themselves follow the reset's rules.
    for (const GiornoLetto &g : giorni()) {
        const auto e = [&](const std::vector<QDate> &v) {
            return std::find(v.begin(), v.end(), g.data) != v.end();
        };
        if (e(GetParam().azzerati)) {
            EXPECT_EQ(g.deficit, 0) << g.data.toString(Qt::ISODate).toStdString();
            // A day with no deficit waits, whatever volume above 0.
            if (GetParam().volume > 0) {
                EXPECT_EQ(g.risultato.trimmed().toStdString(), Consiglio::Aspetta.toStdString())
                    << g.data.toString(Qt::ISODate).toStdString();
            }
        }
        if (e(GetParam().inCorsa)) {
            EXPECT_LT(g.deficit, 0) << g.data.toString(Qt::ISODate).toStdString();
        }
    }

    ASSERT_NO_FATAL_FAILURE(modifica(1));
    std::string d = diverso(digitati);
    EXPECT_TRUE(d.empty()) << "the typed balance modified unchanged differs at " << d;
    ASSERT_NO_FATAL_FAILURE(importaIlPrimo());
    d = diverso(digitati);
    EXPECT_TRUE(d.empty()) << "the typed balance with its first day's rain imported differs at "
                           << d;

    ASSERT_NO_FATAL_FAILURE(svuota());
    ASSERT_NO_FATAL_FAILURE(colma());
    d = diverso(digitati);
    EXPECT_TRUE(d.empty()) << "the balance filled in differs at " << d;
    ASSERT_NO_FATAL_FAILURE(modifica(1));
    d = diverso(digitati);
    EXPECT_TRUE(d.empty()) << "the balance filled in, then modified unchanged, differs at " << d;
    ASSERT_NO_FATAL_FAILURE(importaIlPrimo());
    d = diverso(digitati);
    EXPECT_TRUE(d.empty())
        << "the balance filled in, then with its first day's rain imported, differs at " << d;
}

// Whatever day is modified without a change, the file stays as it was, byte
// for byte: the first day, the days a year after the first, the last one.
TEST_P(PercorsiUguali, UnchangedModificationChangesNoByte)
{
    ASSERT_NO_FATAL_FAILURE(digita());
    const QByteArray prima = readFileBytes(file());
    ASSERT_FALSE(prima.isEmpty());
    std::vector<int> record { 1, GetParam().giorni };
    for (const QDate &d : GetParam().inCorsa)
        record.push_back(int(GetParam().dal.daysTo(d)) + 1);
    const std::vector<std::string> righe = recordGrezzi(file());
    for (const int r : record) {
        ASSERT_NO_FATAL_FAILURE(modifica(r));
        // The whole file, header and end marker too; the first record that
        // differs says where.
        ASSERT_TRUE(readFileBytes(file()) == prima)
            << "modifying record " << r << " changed " << diverso(righe);
    }
}

INSTANTIATE_TEST_SUITE_P(Bilanci, PercorsiUguali,
    ::testing::Values(
        // Irrigated on 1 March 2023 (day 60): 2 and 3 March are zero days.
        // 1 and 2 March 2024 are days 61 and 62 of a leap year.
        Percorsi { "SpringFromFirstMarchOverAYear", 1, QDate(2023, 3, 1), 370, 30, { { 0, 0, 6 } },
            dal(QDate(2023, 3, 2), 2), dal(QDate(2024, 3, 1), 3) },
        // Irrigated on 1 January 2024: 2 and 3 January are zero days, and
        // 2 and 3 January 2025 carry the same numbers.
        Percorsi { "AutumnFromFirstJanuaryOverAYear", 0, QDate(2024, 1, 1), 370, 30,
            { { 0, 0, 6 } }, dal(QDate(2024, 1, 2), 2), dal(QDate(2025, 1, 1), 3) },
        // Irrigated on 31 December of a leap year: 1 and 2 January are zero
        // days, 3 January is not.
        Percorsi { "IrrigatedOnNewYearsEve", 0, QDate(2024, 12, 20), 20, 30, { { 11, 0, 6 } },
            dal(QDate(2024, 12, 31), 3), dal(QDate(2025, 1, 3), 6) },
        // A surplus on 31 December of a common year: the same.
        Percorsi { "SurplusOnNewYearsEve", 0, QDate(2025, 12, 29), 10, 200, { { 2, 150, 0 } },
            dal(QDate(2025, 12, 31), 3), dal(QDate(2026, 1, 3), 5) },
        // Irrigated on 6 June, a surplus from the rain of 7 June, then dry:
        // the irrigation makes 7 and 8 June zero days, the surplus 8 and 9.
        Percorsi { "IrrigationThenSurplusThenDry", 0, QDate(2026, 6, 1), 20, 30,
            { { 5, 0, 8 }, { 6, 10, 0 } }, dal(QDate(2026, 6, 6), 4), dal(QDate(2026, 6, 10), 11) },
        // A volume of 0 mm: no rain at all reaches 80 % of it, so the rain
        // look-back zeroes every day, the first (with no day before it), the
        // sixth day filled in and every later one too.
        Percorsi { "VolumeZero", 0, QDate(2026, 7, 1), 12, 0, {}, dal(QDate(2026, 7, 1), 12), {} },
        // A spring season at FERRARA with a volume of 30 mm, from 1 May: the
        // rain of 27, 28 and 29 June 2024, 5.6, 11.2 and 7.2 mm, is 24.0 mm,
        // 80 % of the volume exactly (though its doubles add up to
        // 23.999999999999996), so 30 June and 1 July, whose four days before
        // hold it all, start again from 0; 2 July, whose four days hold
        // 18.4 mm, runs on.
        Percorsi { "RainOfEightyPercentOfTheVolumeExactly", 1, QDate(2024, 5, 1), 70, 30,
            { { 57, 5.6, 0 }, { 58, 11.2, 0 }, { 59, 7.2, 0 } }, dal(QDate(2024, 6, 30), 2),
            dal(QDate(2024, 7, 2), 8), "FERRARA" }),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
