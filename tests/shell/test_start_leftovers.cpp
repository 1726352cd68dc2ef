// What killed runs left in the data folder goes with the next start: the
// temporaries of whole-file saves and archive copies that no running
// program holds, the workbooks an earlier release left hidden beside an
// export, and, when no other run works in the folder, the imports'
// staging tables. Nothing of the user's goes, nor what a running program
// is writing.
#include "FileBytes.h"
#include "FolderThatDoesNotAnswer.h"
#include "LookAlikes.h"
#include "RunCommand.h"
#include "ScriptedPrompt.h"
#include "Seam.h"
#include "TempDataDir.h"
#include "TempFolder.h"
#include "Watchdog.h"
#include "WholeFileCrash.h"
#include "WholeZip.h"
#include "main_window_fixture.h"
#include "session/test_archivio_tables.h"

#include "data/SessionState.h"
#include "runtime/DBServer.h"
#include "runtime/FolderNote.h"
#include "runtime/Temporaries.h"
#include "runtime/WholeFile.h"
#include "session/ProgramSetup.h"
#include "shell/App.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "views/ExportToExcel.h"
#include "views/XlsxWriterLibrary.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString shareFolder()
{
    const QString fromEnv = qEnvironmentVariable("TV_SHARE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(TV_BINARY_DIR "/share/tervanola") : fromEnv;
}

// A start and its look beyond the data folder, which runs in the
// background.
void start()
{
    {
        ScriptedPrompt::Scope prompt;
        const Watchdog watchdog("a start");
        App::startUp(shareFolder())->close();
    }
    ASSERT_TRUE(FolderNote::waitForLooks(kLookLimit));
}

using WholeFileCrash::temporariesIn;

class StartLeftovers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        start(); // the data folder as a new user finds it
        folder = data.zolvena();
        // Left by killed runs: a save's temporary, an export's parts, an
        // archive copy's folder (as earlier builds made one), the two
        // imports' staging tables.
        writeFileBytes(folder + ".tervanola-aaaaaaaaaaaa.tmp", "half a profile");
        ASSERT_TRUE(QDir(folder).mkdir(".tervanola-bbbbbbbbbbbb.tmpdir"));
        writeFileBytes(folder + ".tervanola-bbbbbbbbbbbb.tmpdir/tmp.Ab12Cd", "a part");
        ASSERT_TRUE(QDir(folder + "Bilanci").mkdir(".tervanola-cccccccccccc.tmpdir"));
        writeFileBytes(folder + "Bilanci/.tervanola-cccccccccccc.tmpdir/Campo1.SAV", "a copy");
        writeFileBytes(folder + "Provvisorio41000.dbf", "staging");
        writeFileBytes(folder + "Tabella41000.dbf", "staging");
        // An earlier release's exported workbooks, hidden beside their
        // targets.
        writeFileBytes(folder + ".esportazione-Ab12Cd.xlsx", "a hidden copy of the balance");
        writeFileBytes(folder + "Bilanci/.esportazione-9zZ0aA.xlsx", "a hidden copy");
        // The user's, however alike.
        for (const QString &name : users())
            writeFileBytes(folder + name, "the user's");
        ASSERT_TRUE(QDir(folder).mkdir(".esportazione-Fo1der.xlsx"));
        ASSERT_TRUE(QFile::link(folder + "Provvisorio.dbf", folder + ".esportazione-L1nk00.xlsx"));
    }

    QStringList users() const
    {
        return { "Provvisorio.dbf", "Tabella7.dbf.bak", "Mia Tabella3.dbf", "Bilanci/Tabella8.SAV",
            ".tervanola-aaaa.tmp", ".esportazione-12345.xlsx", ".esportazione-1234567.xlsx",
            "esportazione-abcdef.xlsx", ".esportazione-abcdef.xlsx.bak",
            "Bilanci/esportazione-abcdef.xlsx", "BARLETTA.TEM.1700jyg" };
    }

    // What only looks like an earlier release's workbook and is no file of
    // its: a folder, a link to the user's table.
    void expectLookAlikesKept() const
    {
        EXPECT_TRUE(QFileInfo(folder + ".esportazione-Fo1der.xlsx").isDir());
        EXPECT_TRUE(QFileInfo(folder + ".esportazione-L1nk00.xlsx").isSymLink());
        for (const QString &name : users())
            EXPECT_EQ(readFileBytes(folder + name), "the user's") << name.toStdString();
    }

    TempDataDir data;
    QString folder;

private:
    const Seam<DBServer::ErrorHook> m_errorHook { DBServer::setErrorHook, DBServer::ErrorHook() };
};

TEST_F(StartLeftovers, TheNextStartRemovesThemAndNothingOfTheUsers)
{
    // A save another program is making right now.
    Temporaries::Claim running;
    ASSERT_TRUE(running.makeFile(folder));
    const QString runningName = QFileInfo(running.pathName()).fileName();

    start();
    EXPECT_EQ(temporariesIn(folder), QStringList { runningName });
    EXPECT_TRUE(temporariesIn(folder + "Bilanci").isEmpty());
    EXPECT_FALSE(QFile::exists(folder + "Provvisorio41000.dbf"));
    EXPECT_FALSE(QFile::exists(folder + "Tabella41000.dbf"));
    EXPECT_FALSE(QFile::exists(folder + ".esportazione-Ab12Cd.xlsx"));
    EXPECT_FALSE(QFile::exists(folder + "Bilanci/.esportazione-9zZ0aA.xlsx"));
    expectLookAlikesKept();
}

// Beside another run the staging tables may be that run's import: they
// stay; the temporaries nobody holds go all the same.
TEST_F(StartLeftovers, BesideAnotherRunTheStagingTablesStay)
{
    const int other = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    start();
    ::close(other);
    EXPECT_TRUE(temporariesIn(folder).isEmpty());
    EXPECT_TRUE(temporariesIn(folder + "Bilanci").isEmpty());
    EXPECT_FALSE(QFile::exists(folder + ".esportazione-Ab12Cd.xlsx"));
    EXPECT_FALSE(QFile::exists(folder + "Bilanci/.esportazione-9zZ0aA.xlsx"));
    EXPECT_EQ(readFileBytes(folder + "Provvisorio41000.dbf"), "staging");
    EXPECT_EQ(readFileBytes(folder + "Tabella41000.dbf"), "staging");
    expectLookAlikesKept();
}

// The look-alikes of every earlier round, in "Bilanci": the start takes what
// killed runs left there and nothing of the user's.
TEST_F(StartLeftovers, InBilanciOnlyWhatKillsLeftGoes)
{
    TempFolder user;
    ASSERT_TRUE(QDir(folder + "Bilanci").removeRecursively());
    ASSERT_TRUE(QDir(folder).mkdir("Bilanci"));
    LookAlikes::lay(folder + "Bilanci", user.path());
    const FolderTree before = folderTree(folder + "Bilanci");
    start();
    LookAlikes::expectOnlyTheLeftoversGone(folder + "Bilanci", user.path(), before);
}

// A save outside the data folder (a share, a stick) that ends, done or
// refused, leaves no trace in the note: no start has to look there.
class ASaveOutside : public StartLeftovers, public ::testing::WithParamInterface<bool>
{
};

int refusedRename(const char *, const char *)
{
    errno = EIO;
    return -1;
}

TEST_P(ASaveOutside, LeavesNothingNotedOnceItEnds)
{
    const bool done = GetParam();
    TempFolder share;
    const QString archive = share.filePath("Campo1.SAV");
    writeFileBytes(archive, "old");
    PosixIo::Calls calls = PosixIo::calls();
    if (!done)
        calls.rename = refusedRename;
    {
        const Seam io(setPosixIoCalls, calls);
        QString why;
        EXPECT_EQ(saveFileWhole(archive, "new", why), done) << why.toStdString();
    }
    EXPECT_EQ(readFileBytes(archive), done ? "new" : "old");
    EXPECT_EQ(readFileBytes(folder + ".tervanola-cartelle-esterne"), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Ends, ASaveOutside, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "Done" : "Refused"); });

// A save killed in a folder that is gone by the next start (a stick's
// folder removed): the start forgets it.
TEST_F(StartLeftovers, AKilledSaveInAFolderSinceGoneIsForgotten)
{
    TempFolder stick;
    ASSERT_TRUE(QDir(stick.path()).mkdir("Bilanci2009"));
    const QString archive = stick.filePath("Bilanci2009/Campo1.SAV");
    ASSERT_TRUE(WholeFileCrash::killAt("whole-file-temporary", [&archive] {
        QString why;
        return saveFileWhole(archive, "new", why);
    }));
    const QString note = folder + ".tervanola-cartelle-esterne";
    ASSERT_FALSE(readFileBytes(note).isEmpty());
    ASSERT_TRUE(QDir(stick.filePath("Bilanci2009")).removeRecursively());
    start();
    EXPECT_EQ(readFileBytes(note), QByteArray());
}

// A link in the note's place is never written through: the file it leads to
// stays as it was, and the link is set aside.
TEST_F(StartLeftovers, ANoteThatIsALinkIsNeverWrittenThrough)
{
    TempFolder user;
    const QString letter = user.filePath("lettera.txt");
    writeFileBytes(letter, "the user's letter");
    const QString note = folder + ".tervanola-cartelle-esterne";
    QFile::remove(note);
    ASSERT_TRUE(QFile::link(letter, note));
    TempFolder share;
    QString why;
    ASSERT_TRUE(saveFileWhole(share.filePath("Campo1.SAV"), "new", why)) << why.toStdString();
    EXPECT_EQ(readFileBytes(letter), "the user's letter");
    EXPECT_EQ(QFileInfo(note + ".scartata").symLinkTarget(), letter);
    EXPECT_FALSE(QFileInfo(note).isSymLink());
}

// A save killed in a folder outside (a share), which does not answer at the
// next start: the main window shows all the same and takes the user's
// commands, the program ends, and the temporary stays noted while the
// folder does not answer. Once it answers, the start's look removes the
// temporary and forgets it.
TEST_F(StartLeftovers, TheWindowShowsWhileANotedFolderDoesNotAnswer)
{
    TempFolder share;
    const QString archive = share.filePath("Campo1.SAV");
    writeFileBytes(archive, "old");
    ASSERT_TRUE(WholeFileCrash::killAt("whole-file-temporary", [&archive] {
        QString why;
        return saveFileWhole(archive, "new", why);
    }));
    const QStringList left = temporariesIn(share.path());
    ASSERT_EQ(left.size(), 1);
    const QString note = folder + ".tervanola-cartelle-esterne";
    const QByteArray noted = readFileBytes(note);
    ASSERT_TRUE(noted.contains(QFile::encodeName(left.first()))) << noted.toStdString();

    FolderThatDoesNotAnswer notAnswering(share.path());
    {
        ScriptedPrompt::Scope prompt;
        std::unique_ptr<MainWindow> window;
        {
            const Watchdog watchdog("the start while a noted folder does not answer");
            window = App::startUp(shareFolder());
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(notAnswering.waitUntilReached());
        expectALookApart(notAnswering.looks().front());
        EXPECT_TRUE(window->isVisible());
        // The start menu is on, and "Info" opens its box.
        QAction *info = window->Menu()->item(MainMenu::Info);
        ASSERT_TRUE(info->isEnabled());
        QString opened;
        onNextModal([&](QWidget *modal) {
            opened = modal->objectName();
            modal->close();
        });
        runCommand(info);
        EXPECT_EQ(opened, "About");
        EXPECT_EQ(temporariesIn(share.path()), left);
        EXPECT_EQ(readFileBytes(note), noted);
        EXPECT_TRUE(window->close());
    }

    notAnswering.release();
    ASSERT_TRUE(FolderNote::waitForLooks(kLookLimit));
    EXPECT_EQ(WholeFileCrash::entries(share.path()), QStringList { "Campo1.SAV" });
    EXPECT_EQ(readFileBytes(archive), "old");
    EXPECT_EQ(readFileBytes(note), QByteArray());
}

// A workbook exported through a link into a folder no start cleans (a
// synced folder, a stick), killed at each of its steps: after the next
// start that folder holds the old workbook or a whole new one, and nothing
// of ours, the library's parts included.
class ExportThroughALink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_store.isValid());
        start();
        m_folder = m_data.zolvena();
        archivio_test::writeBalance(m_folder + "Utente100.irr", 5);
        // Loaded here, so that every child finds it loaded.
        ASSERT_TRUE(XlsxWriterLibrary::instance().caricata())
            << XlsxWriterLibrary::instance().errore().toStdString();
        ASSERT_TRUE(QFile::link(workbook(), m_folder + "Bilanci/Campo1.xlsx"));
    }

    QString workbook() const { return m_store.filePath(QStringLiteral("Campo1.xlsx")); }

    // The store as before the export, and the session the start left.
    void prepare()
    {
        for (const QString &name : WholeFileCrash::entries(m_store.path()))
            ASSERT_TRUE(QDir(m_store.path()).remove(name)) << name.toStdString();
        writeFileBytes(workbook(), "un foglio esportato prima");
        session().cFileBilancio = QStringLiteral("Utente100");
    }

    bool esporta() const
    {
        ExportToExcel esportazione(m_folder + "Bilanci/Campo1.xlsx");
        return esportazione.EsportaExcel(true);
    }

    QString m_folder;
    TempFolder m_store;

private:
    TempDataDir m_data;
    const Seam<DBServer::ErrorHook> m_errorHook { DBServer::setErrorHook, DBServer::ErrorHook() };
};

TEST_F(ExportThroughALink, KilledAtEachStepLeavesNothingOfOursAfterTheNextStart)
{
    int leftInTheStore = 0;
    WholeFileCrash::killAtEveryStep([this] { prepare(); }, [this] { return esporta(); },
        [&](bool finished) {
            leftInTheStore += temporariesIn(m_store.path()).size();
            start();
            EXPECT_EQ(WholeFileCrash::entries(m_store.path()), QStringList { "Campo1.xlsx" });
            const QByteArray found = readFileBytes(workbook());
            EXPECT_TRUE(wholeZip(found) || (!finished && found == "un foglio esportato prima"))
                << "neither old nor new: " << found.size() << " bytes";
            EXPECT_TRUE(temporariesIn(m_folder).isEmpty());
            EXPECT_TRUE(temporariesIn(m_folder + "Bilanci").isEmpty());
            EXPECT_TRUE(QFileInfo(m_folder + "Bilanci/Campo1.xlsx").isSymLink());
        });
    EXPECT_GT(leftInTheStore, 0) << "no kill came with a temporary in the store";
}

class FirstStartKilled : public ::testing::TestWithParam<const char *>
{
};

// Every file of a data folder with its bytes.
std::map<QString, QByteArray> filesOf(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : WholeFileCrash::entries(folder)) {
        if (QFileInfo(folder + name).isFile())
            files[name] = readFileBytes(folder + name);
    }
    return files;
}

// A first start killed while it copies the shipped tables in (at the third
// table) leaves, once the next start has run, the data folder a start that
// was never killed makes: every table whole, and no temporary.
TEST_P(FirstStartKilled, TheNextStartLeavesEveryTableWholeAndNothingBeside)
{
    QApplication::setQuitOnLastWindowClosed(false);
    const Seam silent(DBServer::setErrorHook, DBServer::ErrorHook());
    std::map<QString, QByteArray> expected;
    {
        TempDataDir reference;
        start();
        expected = filesOf(reference.zolvena());
    }
    TempDataDir data;
    const pid_t pid = ::fork();
    if (pid == 0) {
        KillAtStep::arm(GetParam(), 3);
        ProgramSetup::applyRuntimeSettings();
        const QString failure = ProgramSetup::prepareDataFolder(shareFolder());
        ::_exit(failure.isEmpty() ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first start never reached " << GetParam();

    start();
    const QString folder = data.zolvena();
    EXPECT_TRUE(temporariesIn(folder).isEmpty()) << temporariesIn(folder).join(' ').toStdString();
    const std::map<QString, QByteArray> found = filesOf(folder);
    EXPECT_EQ(found.size(), expected.size());
    for (const auto &[name, bytes] : expected) {
        const auto it = found.find(name);
        ASSERT_NE(it, found.end()) << name.toStdString();
        EXPECT_EQ(it->second, bytes) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FirstStartKilled, ::testing::ValuesIn(WholeFileCrash::kSteps), [](const auto &info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
