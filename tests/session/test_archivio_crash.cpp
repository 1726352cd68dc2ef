// An archive saved (Salva), or loaded over work files (Carica), whose names
// are links into a folder no start cleans (a synced folder, a stick), killed
// at each of its steps or stopped by a power cut at each of its calls: after
// the next start every file there is old or new, whole, and nothing of ours
// is left in any folder. The temporary made at a link's end goes with that
// start, because the run noted its folder in the data folder before making
// it. Each table reaches its file through one replacement.
#include "FileBytes.h"
#include "RecordedRenames.h"
#include "SessionTest.h"
#include "TempFolder.h"
#include "WholeFileCrash.h"
#include "session/test_archivio_tables.h"

#include "data/SessionState.h"
#include "runtime/Temporaries.h"
#include "session/CaricamentoArchivio.h"
#include "session/ProgramSetup.h"
#include "session/SalvataggioArchivio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace archivio_test;

namespace {

// A command whose files lie at the end of links, in the store.
struct Comando
{
    const char *name;
    bool salva; // else Carica
};

void PrintTo(const Comando &c, std::ostream *out)
{
    *out << c.name;
}

const Comando kComandi[] = { { "Salva", true }, { "Carica", false } };

// Whether the data folder had noted the store before the command (an
// earlier save there), or the command notes it first.
struct Nota
{
    const char *name;
    bool before;
};

void PrintTo(const Nota &n, std::ostream *out)
{
    *out << n.name;
}

const Nota kNote[] = { { "StoreNotNotedYet", false }, { "StoreNotedBefore", true } };

using WholeFileCrash::temporariesIn;

class ArchiveThroughLinks : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_TRUE(m_store.isValid());
        ASSERT_TRUE(QDir().mkpath(path("Bilanci")));
        SessionState &s = session();
        s.cFileBilancio = "Utente100";
        s.cFileProfilo = "Profilo100.Irr";
        s.lInizializzato = true;
        s.cProvincia = "BOLOGNA             ";
        writeProvinces({ "BOLOGNA" });
        writeTem("BOLOGNA");
    }

    QString store(const QString &name) const { return m_store.filePath(name); }

    void link(const QString &end, const QString &name)
    {
        ASSERT_TRUE(QFile::link(end, name)) << name.toStdString();
    }

    // The command's tables: its files in the store (the archive pair, or
    // the work files) at the end of links, and what it copies from.
    void layOut(const Comando &comando)
    {
        if (comando.salva) {
            writeBalance(path("Utente100.irr"), 5, { 3 });
            writeProfile(path("Profilo100.Irr"), { "BOLOGNA", "P", "r", 40, 90 });
            writeBalance(store("Campo1.SAV"), 9);
            writeProfile(store("Campo1.ute"), { "FERRARA", "A", "i", 20, 100 });
            link(store("Campo1.SAV"), path("Bilanci/Campo1.SAV"));
            link(store("Campo1.ute"), path("Bilanci/Campo1.ute"));
        } else {
            writeBalance(store("Utente100.irr"), 9);
            writeProfile(store("Profilo100.Irr"), { "FERRARA", "A", "i", 20, 100 });
            link(store("Utente100.irr"), path("Utente100.irr"));
            link(store("Profilo100.Irr"), path("Profilo100.Irr"));
            writeBalance(path("Bilanci/Campo1.SAV"), 5, { 3 });
            writeProfile(path("Bilanci/Campo1.ute"), { "BOLOGNA", "P", "r", 40, 90 });
        }
        for (const QString &name : WholeFileCrash::entries(m_store.path()))
            m_old[name] = readFileBytes(store(name));
    }

    bool run(const Comando &comando) const
    {
        if (comando.salva)
            return SalvataggioArchivio::salva(path("Bilanci/Campo1.SAV"), session()).isEmpty();
        CaricamentoArchivio::Piano piano;
        return CaricamentoArchivio::verifica(path("Bilanci/Campo1.SAV"), piano).isEmpty()
            && CaricamentoArchivio::carica(piano, session()).isEmpty();
    }

    // The store as before the command, and the data folder's note as the
    // case asks.
    void prepare(const Nota &nota)
    {
        for (const QString &name : WholeFileCrash::entries(m_store.path()))
            ASSERT_TRUE(QFile::remove(store(name))) << name.toStdString();
        for (const auto &[name, bytes] : m_old)
            writeFileBytes(store(name), bytes);
        QFile::remove(path(".tervanola-cartelle-esterne"));
        if (nota.before) {
            Temporaries::Claim earlier;
            ASSERT_TRUE(earlier.makeFile(m_store.path()));
        }
    }

    // The command run whole in a child, for the new files it leaves in the
    // store; the store then as before.
    void learnTheNewFiles(const Comando &comando)
    {
        prepare(kNote[0]);
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(run(comando) ? 0 : 3);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the command failed";
        for (const auto &[name, bytes] : m_old) {
            m_new[name] = readFileBytes(store(name));
            ASSERT_NE(m_new[name], bytes) << name.toStdString() << " is not written";
        }
    }

    // The folders after the next start: in the store the command's files,
    // each old or new (new once the command finished), and nothing else; no
    // temporary in the data folder or its "Bilanci"; every link still a link.
    void expectOldOrNewAfterTheStart(bool finished)
    {
        if (!temporariesIn(m_store.path()).isEmpty())
            ++m_killsThatLeftATemporaryInTheStore;
        // The next start: its own folder, then what lies beyond it.
        ProgramSetup::removeLeftovers();
        ProgramSetup::removeLeftoversElsewhere();
        QStringList expected;
        for (const auto &[name, bytes] : m_old)
            expected << name;
        EXPECT_EQ(WholeFileCrash::entries(m_store.path()), expected);
        for (const auto &[name, old] : m_old) {
            const QByteArray found = readFileBytes(store(name));
            EXPECT_TRUE(found == m_new[name] || (!finished && found == old))
                << name.toStdString() << ": neither old nor new, " << found.size() << " bytes";
        }
        EXPECT_EQ(temporariesIn(dataDir()), QStringList());
        EXPECT_EQ(temporariesIn(path("Bilanci")), QStringList());
        for (const char *name : { "Bilanci/Campo1.SAV", "Utente100.irr" }) {
            const QFileInfo info(path(QString::fromLatin1(name)));
            EXPECT_TRUE(!info.isSymLink() || info.exists()) << name << " leads nowhere";
        }
    }

    std::map<QString, QByteArray> m_old;
    std::map<QString, QByteArray> m_new;
    int m_killsThatLeftATemporaryInTheStore = 0;

private:
    TempFolder m_store;
};

class KilledThroughLinks : public ArchiveThroughLinks,
                           public ::testing::WithParamInterface<std::tuple<Comando, Nota>>
{
};

TEST_P(KilledThroughLinks, TheNextStartLeavesOldOrNewAndNothingOfOursInTheStore)
{
    const auto &[comando, nota] = GetParam();
    ASSERT_NO_FATAL_FAILURE(layOut(comando));
    ASSERT_NO_FATAL_FAILURE(learnTheNewFiles(comando));
    WholeFileCrash::killAtEveryStep([&] { prepare(nota); }, [&] { return run(comando); },
        [&](bool finished) { expectOldOrNewAfterTheStart(finished); });
    EXPECT_GT(m_killsThatLeftATemporaryInTheStore, 0) << "no kill came with a temporary there";
}

INSTANTIATE_TEST_SUITE_P(Comandi, KilledThroughLinks,
    ::testing::Combine(::testing::ValuesIn(kComandi), ::testing::ValuesIn(kNote)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class PowerCutThroughLinks
    : public ArchiveThroughLinks,
      public ::testing::WithParamInterface<std::tuple<Comando, PowerCutIo::Mode>>
{
};

TEST_P(PowerCutThroughLinks, TheNextStartLeavesOldOrNewAndNothingOfOursInTheStore)
{
    const auto &[comando, mode] = GetParam();
    ASSERT_NO_FATAL_FAILURE(layOut(comando));
    ASSERT_NO_FATAL_FAILURE(learnTheNewFiles(comando));
    WholeFileCrash::cutAtEveryCall(
        mode, [&] { prepare(kNote[0]); }, [&] { return run(comando); },
        [&](bool answered) { expectOldOrNewAfterTheStart(answered); });
}

INSTANTIATE_TEST_SUITE_P(Comandi, PowerCutThroughLinks,
    ::testing::Combine(::testing::ValuesIn(kComandi), ::testing::ValuesIn(PowerCutIo::kModes)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class OneReplacementEach : public ArchiveThroughLinks, public ::testing::WithParamInterface<Comando>
{
};

// Each table's bytes reach its file once: a temporary beside the file at
// the link's end, renamed over it; no copy is written anywhere first.
TEST_P(OneReplacementEach, TableIsWrittenOnceBesideItsFile)
{
    ASSERT_NO_FATAL_FAILURE(layOut(GetParam()));
    std::vector<std::pair<QString, QString>> renames;
    {
        const RecordedRenames recorded;
        ASSERT_TRUE(run(GetParam()));
        renames = *recorded;
    }
    const QString storeFolder = QFileInfo(store("")).canonicalFilePath();
    std::vector<QString> targets;
    for (const auto &[from, to] : renames) {
        // The temperature index Carica rebuilds lies in the data folder.
        if (to.endsWith(".ntx"))
            continue;
        EXPECT_EQ(QFileInfo(from).absolutePath(), storeFolder) << from.toStdString();
        EXPECT_TRUE(Temporaries::isOurs(QFileInfo(from).fileName())) << from.toStdString();
        targets.push_back(QFileInfo(to).fileName());
    }
    std::vector<QString> expected;
    for (const auto &[name, bytes] : m_old)
        expected.push_back(name);
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, expected);
}

INSTANTIATE_TEST_SUITE_P(Comandi, OneReplacementEach, ::testing::ValuesIn(kComandi),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
