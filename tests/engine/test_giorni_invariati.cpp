#include "../support/TempDataDir.h"
#include "FileBytes.h"
#include "data/Bilancio.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/Ricalcolo.h"
#include "engine/RicalcoloPrecipitazioni.h"
#include "engine_fixture.h"
#include "runtime/ExpressionCache.h"
#include "runtime/RuntimeSettings.h"

#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// Every way a day is computed gives the same stored bytes from the same
// inputs: long balances entered over the shipped tables, one day typed every
// few days and the days between filled in, stay byte for byte as they were
// when any day is modified without a change, and when the balance's own rain
// and irrigation are imported again. The shipped formulas are not exact in
// two decimals (Hargreaves ET0, the Kc curves, the capillary rise), so a
// value used unrounded in one path and as stored in another shows here.

namespace {

struct Stagione
{
    const char *nome;
    const char *provincia;
    int primaverile; // nPrimaverile
    QDate dal, al; // the first and the last day typed
    int passo; // days between two typed days
    const char *pdf; // depth of every typed day
    bool azzera; // "Azzera Deficit"
    bool rotolone; // hose reel (volume by date) or 30 mm
    bool kcManuale; // typed Kc on the typed days, the day before's on the others
    bool temperatureManuali; // typed temperatures on one typed day in three
};

void PrintTo(const Stagione &s, std::ostream *os)
{
    *os << s.nome;
}

// The typed days' rain and irrigation: rain above the threshold (ET0CD from
// the table), rain below it, irrigation that resets the deficit, and rain
// enough over four days to reach 80 % of the volume.
std::pair<double, double> acqua(int i)
{
    if (i % 9 == 4)
        return { 0.0, 30.0 };
    if (i % 6 == 2)
        return { 7.3, 0.0 };
    if (i % 7 == 5)
        return { 3.4, 0.0 };
    if (i % 13 == 10)
        return { 26.8, 0.0 };
    return { 0.0, 0.0 };
}

class GiorniInvariati : public ::testing::TestWithParam<Stagione>
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TV_SHARE_DIR"))
            qputenv("TV_SHARE_DIR", QByteArray(TV_BINARY_DIR "/share/tervanola"));
        m_dir.copyAllShipped();
        const Stagione &c = GetParam();
        const QString tem = QString::fromLatin1(c.provincia) + QStringLiteral(".TEM");
        ASSERT_TRUE(QFileInfo::exists(m_dir.zolvena() + tem))
            << TempDataDir::shippedDir().toStdString();
        RuntimeSettings::setDefault(m_dir.zolvena());
        RuntimeSettings::setExclusive(false);
        RuntimeSettings::setDeleted(true);
        SessionState &s = session();
        s.reset();
        s.cFileBilancio = QStringLiteral("Utente515");
        s.cProvincia = QString::fromLatin1(c.provincia);
        s.cFileTem = tem;
        s.nPrimaverile = c.primaverile;
        s.nVolumeIrriguo = c.rotolone ? 40 : 30;
        s.lRotolone = c.rotolone;
        ASSERT_TRUE(CreaBilancio(file()));
    }

    void TearDown() override
    {
        m_bilancio.reset();
        session().reset();
        ExpressionCache::shared().clear();
    }

    QString file() const
    {
        return m_dir.zolvena() + session().cFileBilancio + QStringLiteral(".irr");
    }

    Bilancio &bilancio()
    {
        if (!m_bilancio)
            m_bilancio = std::make_unique<Bilancio>();
        return *m_bilancio;
    }

    // The season as a user enters it: one day typed every `passo` days, the
    // last day always, the days between filled in by the computation.
    void inserisciStagione()
    {
        const Stagione &c = GetParam();
        int i = 0;
        for (QDate d = c.dal; d <= c.al; ++i) {
            InserimentoGiorno in;
            in.data = d;
            in.pdf = QString::fromLatin1(c.pdf);
            std::tie(in.prec, in.irri) = acqua(i);
            in.azzera = c.azzera;
            if (c.kcManuale) {
                in.kcManuale = true;
                in.kc = 0.55 + 0.03 * (i % 12); // 0.55 to 0.88 around the threshold
            }
            if (c.temperatureManuali && i % 3 == 1) {
                in.temperatureManuali = true;
                in.massima = 24.3 + i % 8;
                in.minima = 11.6 + i % 5;
            }
            const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
            ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito)
                << d.toString(Qt::ISODate).toStdString() << ": " << e.messaggio.toStdString();
            if (d == c.al)
                break;
            d = std::min(d.addDays(c.passo), c.al);
        }
        m_bilancio.reset();
    }

    // The form as the modification dialog opens it on the current record:
    // its stored values, the stored temperatures offered as typed, the Kc
    // mode and the reset as the profile holds them, nothing ticked for the
    // later days.
    ModificaGiorno moduloDelRecord()
    {
        const Stagione &c = GetParam();
        ModificaGiorno m = ::moduloDelRecord(bilancio());
        m.giorno.kcManuale = c.kcManuale;
        m.giorno.azzera = c.azzera;
        return m;
    }

    // The balance's own rain and irrigation, one row per stored day.
    std::vector<RigaPrecipitazioni> proprieRighe()
    {
        std::vector<RigaPrecipitazioni> righe;
        Bilancio b;
        for (b.goTop(); !b.eof(); b.skip(1))
            righe.push_back({ b.Data().toDate(), b.Prec().toDouble(), b.Irri().toDouble() });
        return righe;
    }

    TempDataDir m_dir;
    std::unique_ptr<Bilancio> m_bilancio;
};

// Empty when the two files are the same; else the first record that differs,
// both ways, or what else differs.
std::string differenza(const QByteArray &prima, const QByteArray &dopo)
{
    if (prima == dopo)
        return {};
    if (prima.size() != dopo.size() || prima.size() < 12)
        return "the file is " + std::to_string(dopo.size()) + " bytes instead of "
            + std::to_string(prima.size());
    const int testata = qFromLittleEndian<quint16>(prima.constData() + 8);
    const int lunghezza = qFromLittleEndian<quint16>(prima.constData() + 10);
    for (qsizetype da = testata; lunghezza > 0 && da + lunghezza <= prima.size(); da += lunghezza) {
        if (prima.mid(da, lunghezza) != dopo.mid(da, lunghezza))
            return "record " + std::to_string((da - testata) / lunghezza + 1) + "\n  was "
                + prima.mid(da, lunghezza).toStdString() + "\n  now "
                + dopo.mid(da, lunghezza).toStdString();
    }
    return "the header or the end of the file differs";
}

TEST_P(GiorniInvariati, SeasonIsLongWithGapsAndCrossesTheKcThreshold)
{
    ASSERT_NO_FATAL_FAILURE(inserisciStagione());
    const Stagione &c = GetParam();
    Bilancio b;
    int giorni = 0, sotto = 0, sopra = 0;
    for (b.goTop(); !b.eof(); b.skip(1), ++giorni)
        (b.Kc().toDouble() < 0.65 ? sotto : sopra) += 1;
    EXPECT_EQ(giorni, c.dal.daysTo(c.al) + 1);
    EXPECT_GE(giorni, 150);
    // The shipped water-table rule starts at Kc 0.65: the season has days
    // on both sides of it.
    EXPECT_GT(sotto, 0);
    EXPECT_GT(sopra, 0);
}

TEST_P(GiorniInvariati, ModifyingAnyDayWithoutChangesLeavesTheFileByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(inserisciStagione());
    const QByteArray prima = readFileBytes(file());
    ASSERT_FALSE(prima.isEmpty());
    const int giorni = int(GetParam().dal.daysTo(GetParam().al)) + 1;
    for (int r = 1; r <= giorni; ++r) {
        Bilancio &b = bilancio();
        ASSERT_TRUE(b.goTo(r));
        const QDate giorno = b.Data().toDate();
        const EsitoCalcolo e = ricalcola(b, session(), moduloDelRecord());
        ASSERT_EQ(e.stato, EsitoCalcolo::Eseguito) << e.messaggio.toStdString();
        ASSERT_EQ(e.giorniScritti, giorni - r + 1);
        m_bilancio.reset();
        const std::string diversi = differenza(prima, readFileBytes(file()));
        ASSERT_TRUE(diversi.empty())
            << "modifying " << giorno.toString(Qt::ISODate).toStdString() << " changed " << diversi;
    }
}

TEST_P(GiorniInvariati, ImportingTheBalancesOwnRainAndIrrigationLeavesTheFileByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(inserisciStagione());
    const QByteArray prima = readFileBytes(file());
    ASSERT_FALSE(prima.isEmpty());
    const std::vector<RigaPrecipitazioni> righe = proprieRighe();
    ASSERT_EQ(righe.size(), std::size_t(GetParam().dal.daysTo(GetParam().al) + 1));

    // Every day at once: each imported day passes to the next.
    EsitoPrecipitazioni e = ricalcolaPrecipitazioni(session(), righe, GetParam().azzera);
    ASSERT_EQ(e.stato, EsitoPrecipitazioni::Eseguito) << e.messaggio.toStdString();
    ASSERT_EQ(e.applicate, int(righe.size()));
    std::string diversi = differenza(prima, readFileBytes(file()));
    ASSERT_TRUE(diversi.empty()) << "importing every day changed " << diversi;

    // One day at a time: the imported day and every following day to the end.
    for (const RigaPrecipitazioni &riga : righe) {
        e = ricalcolaPrecipitazioni(session(), { riga }, GetParam().azzera);
        ASSERT_EQ(e.stato, EsitoPrecipitazioni::Eseguito) << e.messaggio.toStdString();
        ASSERT_EQ(e.applicate, 1);
        diversi = differenza(prima, readFileBytes(file()));
        ASSERT_TRUE(diversi.empty())
            << "importing " << riga.data.toString(Qt::ISODate).toStdString() << " changed "
            << diversi;
    }
}

INSTANTIATE_TEST_SUITE_P(Tabelle, GiorniInvariati,
    ::testing::Values(
        // The spring Kc ramp passes the threshold on day 138 (0.6475, stored
        // 0.65) with the water table at 120 cm.
        Stagione { "FerraraSpringWaterTable", "FERRARA", 1, QDate(2026, 4, 1), QDate(2026, 8, 31),
            4, "120", false, false, false, false },
        Stagione { "FerraraSpringWaterTableReset", "FERRARA", 1, QDate(2026, 4, 1),
            QDate(2026, 8, 31), 4, "120", true, false, false, true },
        // An autumn crop through a leap February, hose reel, deficit reset.
        Stagione { "BariAutumnLeapYearHoseReel", "BARI", 0, QDate(2028, 1, 1), QDate(2028, 5, 31),
            4, "090", true, true, false, true },
        Stagione { "BolognaSpringTypedKc", "BOLOGNA", 1, QDate(2026, 4, 1), QDate(2026, 8, 31), 3,
            "150", true, false, true, false },
        Stagione { "TarantoAutumnNoWaterTable", "TARANTO", 0, QDate(2027, 1, 1), QDate(2027, 5, 31),
            5, "ASS", false, false, false, true }),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace
