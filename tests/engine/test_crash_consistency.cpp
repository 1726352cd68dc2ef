#include "KillAtStep.h"
#include "PowerCutIo.h"
#include "data/SessionState.h"
#include "engine/CalcoloGiornaliero.h"
#include "engine/Calendario.h"
#include "engine/Ricalcolo.h"
#include "engine/RicalcoloPrecipitazioni.h"
#include "engine_fixture.h"
#include "runtime/TableJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// A program killed in the middle of a Calcola, a recomputation or a rain
// import leaves the balance as it was before the click or as after it: the
// run goes on in a child process that is killed at a chosen step of its way
// to the disk, then the balance is opened here as the next start would.

namespace {

// Where the child is killed: at this call of this step (see TableJournal).
struct Punto
{
    const char *step;
    int occurrence;
    bool after; // the balance is found as after the run, not as before
    bool partial; // the file as the kill left it is neither: the journal mends it
};

// From the first day the run changes in memory to the removal of its journal.
const std::vector<Punto> kPunti = {
    { "record", 1, false, false },
    { "record", 40, false, false },
    { "journal-body", 1, false, false },
    { "journal", 1, false, false },
    { "data", 1, false, true },
    { "data", 2, false, true },
    { "header", 1, false, false },
    { "synced", 1, false, false },
    { "done", 1, true, false },
};

// The file without the header's date of last update (bytes 1 to 3).
QByteArray withoutDate(QByteArray bytes)
{
    if (bytes.size() > 4)
        std::memset(bytes.data() + 1, 0, 3);
    return bytes;
}

QString systemPython()
{
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFileInfo(debian).isExecutable() ? debian : QStringLiteral("python3");
}

// The live records python3-dbfread reads from path; -1 when it cannot.
int dbfreadCount(const QString &path)
{
    const char *script = "import dbfread, sys\n"
                         "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                         "print(len([dict(r) for r in t]))\n";
    QProcess python;
    python.start(systemPython(), { "-c", script, path });
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return -1;
    return python.readAllStandardOutput().trimmed().toInt();
}

bool dbfreadPresent()
{
    QProcess probe;
    probe.start(systemPython(), { "-c", "import dbfread" });
    return probe.waitForFinished(20000) && probe.exitCode() == 0;
}

class CrashTest : public EngineTest
{
protected:
    QString balancePath() const
    {
        return dataFile(session().cFileBilancio + QStringLiteral(".irr"));
    }
    QByteArray balanceBytes() const
    {
        QFile f(balancePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void putBack(const QByteArray &bytes)
    {
        QFile f(balancePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Runs corsa in a child process (with this one's session and data
    // folder), killed at punto when one is given. The child exits with 0
    // when corsa answers true. Returns the status waitpid gives.
    int inChild(const std::function<bool()> &corsa, const Punto *punto)
    {
        m_bilancio.reset(); // the child and the next open are the only users
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (punto) {
                KillAtStep::arm(punto->step, punto->occurrence);
            }
            ::_exit(corsa() ? 0 : 4);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    // The balance before the run and after the run done whole in a child;
    // the run must succeed and change the balance.
    void beforeAndAfter(const std::function<bool()> &corsa, QByteArray &before, QByteArray &after)
    {
        m_bilancio.reset();
        before = balanceBytes();
        const int whole = inChild(corsa, nullptr);
        ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0) << "the run itself failed";
        after = balanceBytes();
        ASSERT_NE(withoutDate(after), withoutDate(before));
    }

    // The balance as it is now is "before"; the run done whole gives
    // "after"; then the run is killed at every point and the balance, opened
    // again, must be one of the two, byte for byte, and readable by dbfread.
    void killEverywhere(const std::function<bool()> &corsa)
    {
        QByteArray before;
        QByteArray after;
        ASSERT_NO_FATAL_FAILURE(beforeAndAfter(corsa, before, after));
        const int headerLength = qFromLittleEndian<quint16>(before.constData() + 8);
        const int recordLength = qFromLittleEndian<quint16>(before.constData() + 10);
        const int beforeCount = int((before.size() - headerLength) / recordLength);
        const int afterCount = int((after.size() - headerLength) / recordLength);
        const bool dbfread = dbfreadPresent();
        if (!dbfread)
            ADD_FAILURE() << "python3-dbfread is not installed (scripts/install-deps.sh)";

        for (const Punto &punto : kPunti) {
            SCOPED_TRACE(std::string(punto.step) + " " + std::to_string(punto.occurrence));
            putBack(before);
            const int status = inChild(corsa, &punto);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the run never reached this step";
            if (punto.partial) {
                const QByteArray left = withoutDate(balanceBytes());
                EXPECT_NE(left, withoutDate(before));
                EXPECT_NE(left, withoutDate(after));
            }
            {
                Bilancio b; // the next start opens the balance
                ASSERT_TRUE(b.isOpen()) << b.status().toStdString();
                EXPECT_TRUE(b.damage().isEmpty()) << b.damage().toStdString();
                EXPECT_EQ(b.recCount(), punto.after ? afterCount : beforeCount);
            }
            EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(balancePath())));
            EXPECT_EQ(withoutDate(balanceBytes()), withoutDate(punto.after ? after : before));
            if (dbfread) {
                EXPECT_EQ(dbfreadCount(balancePath()), punto.after ? afterCount : beforeCount);
            }
        }
    }

    // The power cut: the run in a child whose calls to the disk go through
    // PowerCutIo, cut at its first call, then its second, and so on, in each
    // of the ways the disk may hold what was not synced; the last cut comes
    // once the run has answered. The balance, opened as the next start
    // would, is as before the run or as after it, byte for byte, and as
    // after it once the run has answered.
    void cutEverywhere(const std::function<bool()> &corsa)
    {
        QByteArray before;
        QByteArray after;
        ASSERT_NO_FATAL_FAILURE(beforeAndAfter(corsa, before, after));
        constexpr int kAnswered = 7;
        for (const PowerCutIo::Mode &mode : PowerCutIo::kModes) {
            for (int cutAt = 1;; ++cutAt) {
                SCOPED_TRACE(std::string(mode.name) + ", cut at call " + std::to_string(cutAt));
                putBack(before);
                const pid_t pid = ::fork();
                if (pid == 0) {
                    PowerCutIo::install(cutAt, mode);
                    if (!corsa())
                        ::_exit(4);
                    PowerCutIo::cutNow(kAnswered);
                }
                int status = 0;
                ::waitpid(pid, &status, 0);
                ASSERT_TRUE(WIFEXITED(status)
                    && (WEXITSTATUS(status) == PowerCutIo::kCutExit
                        || WEXITSTATUS(status) == kAnswered))
                    << status;
                {
                    Bilancio b; // the next start opens the balance
                    ASSERT_TRUE(b.isOpen()) << b.status().toStdString();
                    EXPECT_TRUE(b.damage().isEmpty()) << b.damage().toStdString();
                }
                EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(balancePath())));
                const QByteArray found = withoutDate(balanceBytes());
                if (WEXITSTATUS(status) == kAnswered) {
                    EXPECT_EQ(found, withoutDate(after));
                    break;
                }
                EXPECT_TRUE(found == withoutDate(before) || found == withoutDate(after));
                ASSERT_LT(cutAt, 1000) << "the run never ends";
            }
        }
    }

    // A stored day as an earlier run left it.
    void storedDay(const QDate &data, double deficit)
    {
        scriviGiorno({ .nprog = Calendario::nprog(data),
            .data = data,
            .max = 25,
            .min = 15,
            .ra = 7.5,
            .et0 = 10,
            .et0cd = 10,
            .kc = 0.77,
            .etc = 99,
            .pdf = QStringLiteral("ASS"),
            .etf = 99,
            .prec = 0,
            .irri = 0,
            .deficit = deficit,
            .risultato = QStringLiteral("*   ASPETTA") });
    }
};

TEST_F(CrashTest, LongFillInIsWholeOrNotThere)
{
    aggiungi(QDate(2026, 3, 1), -5.0);
    killEverywhere([this] {
        InserimentoGiorno in;
        in.data = QDate(2026, 6, 30); // 121 days filled in
        in.azzera = true;
        const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
        return e.stato == EsitoCalcolo::Eseguito && e.giorniScritti == 121;
    });
}

TEST_F(CrashTest, LongFillInIsWholeOrNotThereAfterAPowerCut)
{
    aggiungi(QDate(2026, 3, 1), -5.0);
    cutEverywhere([this] {
        InserimentoGiorno in;
        in.data = QDate(2026, 6, 30);
        in.azzera = true;
        const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
        return e.stato == EsitoCalcolo::Eseguito && e.giorniScritti == 121;
    });
}

TEST_F(CrashTest, RecomputationWithResetIsWholeOrNotThere)
{
    for (int i = 0; i < 150; ++i)
        storedDay(QDate(2026, 3, 1).addDays(i), -1);
    killEverywhere([this] {
        ModificaGiorno m;
        m.giorno.data = QDate(2026, 3, 10);
        m.giorno.pdf = QStringLiteral("ASS");
        m.giorno.massima = 25;
        m.giorno.minima = 15;
        m.giorno.temperatureManuali = true;
        m.giorno.prec = 12;
        m.giorno.azzera = true;
        Bilancio &b = bilancio();
        for (b.goTop(); !b.eof() && b.Data().toDate() != m.giorno.data;)
            b.skip(1);
        return ricalcola(b, session(), m).stato == EsitoCalcolo::Eseguito;
    });
}

TEST_F(CrashTest, RainImportIsWholeOrNotThere)
{
    for (int i = 0; i < 150; ++i)
        storedDay(QDate(2026, 3, 1).addDays(i), -1);
    killEverywhere([] {
        const std::vector<RigaPrecipitazioni> righe
            = { { QDate(2026, 3, 5), 20, 0 }, { QDate(2026, 4, 20), 0, 30 } };
        return ricalcolaPrecipitazioni(session(), righe, true).stato
            == EsitoPrecipitazioni::Eseguito;
    });
}

// A formula that fails on a day stops the run there; the days before it are
// on the disk, for any program that reads the balance, and no journal stays.
TEST_F(CrashTest, RunStoppedByAFormulaKeepsTheDaysBeforeOnTheDisk)
{
    auto righe = righeDiProva();
    righe[FormulaEt0Autunnale - 1] = QStringLiteral("SQRT(MAXI-MINI-5)");
    scriviFormule(std::vector<QString>(righe.begin(), righe.end()));
    scriviTem([](int chiave) {
        return std::make_optional(std::make_pair(chiave == 105 ? 18.0 : 24.0, 15.0));
    });
    aggiungi(QDate(2026, 4, 13), -5.0);
    InserimentoGiorno in;
    in.data = QDate(2026, 4, 17);
    const EsitoCalcolo e = calcolaGiornaliero(bilancio(), session(), in);
    ASSERT_EQ(e.stato, EsitoCalcolo::Interrotto);
    ASSERT_EQ(e.giornoInterrotto, QDate(2026, 4, 15));
    // Read from the file itself while the window's server is still open.
    EXPECT_FALSE(QFileInfo::exists(TableJournal::pathFor(balancePath())));
    if (dbfreadPresent()) {
        EXPECT_EQ(dbfreadCount(balancePath()), 2);
    }
    m_bilancio.reset();
    const auto g = giorni();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[1].data, QDate(2026, 4, 14));
}

} // namespace
