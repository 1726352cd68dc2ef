/*
 * Tests the session work-file helpers through their results on a scratch data folder. It checks
 * how a session number is made from a time of day and pushed past numbers already taken, which
 * files the end of a session erases, and how one erase reports a journal that stays. It also
 * checks which names count as work files and how journals left in the folder are settled at start.
 * SessionTest provides the folder, path() and the session state, and LeftJournals adds a province
 * table and a five-record work balance before each of its tests. The last test runs a new
 * session's start with the driver's error hook caught, to see a stuck journal logged while the
 * start goes on.
 */
#include "LeftJournal.h"
#include "Seam.h"
#include "SessionTest.h"

#include "data/SessionState.h"
#include "runtime/DriverErrors.h"
#include "runtime/TableJournal.h"
#include "session/SessionStart.h"
#include "session/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Creates or truncates the file and writes one byte, so each name exists as a non-empty regular
// file; a failed ASSERT_TRUE here returns only from this helper, not from the calling test.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}
} // namespace

// One numbering case: name becomes the generated test's suffix, seconds is the time since midnight
// passed in, and expected is the exact string the number must equal.
struct SessionNumberCase
{
    const char *name;
    double seconds;
    const char *expected;
};

// Prints only the input time, so a failing case is shown as its seconds instead of gtest's raw
// dump of the struct.
void PrintTo(const SessionNumberCase &c, std::ostream *os)
{
    *os << c.seconds << " s";
}

class SessionNumber : public ::testing::TestWithParam<SessionNumberCase>
{
};

// The cases trace the rounding: 45296.0 gives "45296", 86399.6 rounds to "86400", one past the
// last whole second of a day, 0.3 goes down to "0", and 45296.5 goes up to "45297".
TEST_P(SessionNumber, IsTheRoundedSecondsSinceMidnight)
{
    EXPECT_EQ(WorkFiles::sessionNumberAt(GetParam().seconds), GetParam().expected);
}

// The name generator turns each case's name field into the test suffix, so a failure reads as
// Clock/SessionNumber.IsTheRoundedSecondsSinceMidnight/At123456 and so on.
INSTANTIATE_TEST_SUITE_P(Clock, SessionNumber,
    ::testing::Values(SessionNumberCase { "At123456", 45296.0, "45296" },
        SessionNumberCase { "At235959_6", 86399.6, "86400" },
        SessionNumberCase { "At000000_3", 0.3, "0" },
        SessionNumberCase { "HalfRoundsUp", 45296.5, "45297" }),
    [](const auto &info) { return std::string(info.param.name); });

using WorkFileNames = SessionTest;

TEST_F(WorkFileNames, NumberIsBumpedPastExistingWorkFiles)
{
    // With no work files present the number is simply 45296.2 rounded.
    EXPECT_EQ(WorkFiles::freeSessionNumber(dataDir(), 45296.2), "45296");
    touch(path("Utente45296.irr"));
    touch(path("UTENTE45297.NTX")); // any letter case counts
    touch(path("profilo45298.irr"));
    // 45296, 45297 and 45298 are each held by one file, a balance, an index and a profile in mixed
    // case, so every one is skipped and the first free number is 45299.
    EXPECT_EQ(WorkFiles::freeSessionNumber(dataDir(), 45296.2), "45299");
}

TEST_F(WorkFileNames, EndErasesTheThreeWorkFilesOnly)
{
    // The balance name carries no extension while the profile name carries its own; the erase is
    // expected to build the .irr and .ntx names from the first.
    session().cFileBilancio = "Utente45296";
    session().cFileProfilo = "Profilo45296.Irr";
    for (const char *name :
        { "Utente45296.irr", "Utente45296.ntx", "Profilo45296.Irr", "Utente45297.irr",
            "Province.IRR", ".Utente45296.irr-journal", ".Utente45297.irr-journal" })
        touch(path(name));

    // Of the seven files only this session's balance, index, profile and balance journal must go;
    // the neighbouring session 45297's files, its journal and the province table must stay.
    WorkFiles::eraseSessionFiles(session());

    EXPECT_FALSE(QFile::exists(path(".Utente45296.irr-journal"))); // left by a change cut short
    EXPECT_TRUE(QFile::exists(path(".Utente45297.irr-journal")));
    EXPECT_FALSE(QFile::exists(path("Utente45296.irr")));
    EXPECT_FALSE(QFile::exists(path("Utente45296.ntx")));
    EXPECT_FALSE(QFile::exists(path("Profilo45296.Irr")));
    EXPECT_TRUE(QFile::exists(path("Utente45297.irr")));
    EXPECT_TRUE(QFile::exists(path("Province.IRR")));
}

TEST_F(WorkFileNames, EndWithoutSessionTouchesNothing)
{
    // Names a session never had: ".irr" and ".ntx" alone, and the folder.
    touch(path(".irr"));
    // Whatever the untouched session names hold, the erase must not reach files named by an
    // extension alone, the folder itself or the province table.
    touch(path(".ntx"));
    touch(path("Province.IRR"));

    WorkFiles::eraseSessionFiles(session());

    EXPECT_TRUE(QFile::exists(path(".irr")));
    EXPECT_TRUE(QFile::exists(path(".ntx")));
    EXPECT_TRUE(QFileInfo(dataDir()).isDir());
    EXPECT_TRUE(QFile::exists(path("Province.IRR")));
}

TEST_F(WorkFileNames, AFolderUnderAWorkFileNameIsNotErased)
{
    session().cFileBilancio = "Utente1";
    session().cFileProfilo = "Profilo1.Irr";
    // A directory sits at the profile's name with a file inside it; the erase leaves it and its
    // content, as it removes regular files only.
    QDir(dataDir()).mkpath("Profilo1.Irr");
    touch(path("Profilo1.Irr/inside"));

    WorkFiles::eraseSessionFiles(session());

    EXPECT_TRUE(QFile::exists(path("Profilo1.Irr/inside")));
}

// A journal that cannot go stays beside a name a new file may take: the
// erase is no success, and says which file stayed.
TEST_F(WorkFileNames, AnEraseWhoseJournalStaysFailsAndSaysWhy)
{
    touch(path("Profilo7.Irr"));
    // A folder under the journal's name: the system refuses to unlink it.
    ASSERT_TRUE(QDir(dataDir()).mkpath(".Profilo7.Irr-journal"));
    touch(path(".Profilo7.Irr-journal/inside"));

    QString why;
    // The file goes but its journal, being a directory, cannot: the call returns false and why
    // names the journal's path, so the caller can report what stayed.
    EXPECT_FALSE(WorkFiles::eraseRegularFile(path("Profilo7.Irr"), &why));
    EXPECT_FALSE(QFile::exists(path("Profilo7.Irr")));
    EXPECT_TRUE(why.contains(path(".Profilo7.Irr-journal"))) << why.toStdString();

    // No file at all is no failure to report.
    why.clear();
    // A missing file returns false with why left empty, which lets a caller tell nothing to erase
    // apart from a failed erase.
    EXPECT_FALSE(WorkFiles::eraseRegularFile(path("Profilo8.Irr"), &why));
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();

    // File and journal both go: success.
    touch(path("Profilo9.Irr"));
    touch(path(".Profilo9.Irr-journal"));
    // Only when both the file and its journal are gone is the result true, still with no message.
    EXPECT_TRUE(WorkFiles::eraseRegularFile(path("Profilo9.Irr"), &why));
    EXPECT_FALSE(QFile::exists(path(".Profilo9.Irr-journal")));
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
}

TEST_F(WorkFileNames, WorkFilesAreFoundWhateverTheirLetterCase)
{
    session().cFileBilancio = "Utente7";
    session().cFileProfilo = "Profilo7.Irr";
    // The session names are mixed case and the files on disk are upper case; the erase must find
    // them anyway.
    touch(path("Utente7.IRR"));
    touch(path("PROFILO7.IRR"));

    WorkFiles::eraseSessionFiles(session());

    EXPECT_FALSE(QFile::exists(path("Utente7.IRR")));
    EXPECT_FALSE(QFile::exists(path("PROFILO7.IRR")));
}

// Journals left in the data folder by a program stopped while it put a
// group of changes on a table, settled at start.
class LeftJournals : public SessionTest
{
protected:
    void SetUp() override
    {
        // The province table is written and its bytes kept first, then the balance name is set
        // before writeWorkBalance, whose file is read back from Utente7.irr.
        SessionTest::SetUp();
        writeProvinces({ "BRESCIA", "CREMONA", "MANTOVA" });
        provinces = readFileBytes(path("Province.IRR"));
        // A session that died: its work balance and its profile stay.
        session().cFileBilancio = "Utente7";
        writeWorkBalance(5);
        balance = readFileBytes(path("Utente7.irr"));
    }

    QStringList hidden() const
    {
        // Journals have names starting with a dot, so listing dot files (hidden ones included,
        // directories excluded) shows every journal left; an empty list means none.
        return QDir(dataDir()).entryList({ ".*" }, QDir::Files | QDir::Hidden);
    }

    QByteArray provinces;
    QByteArray balance;
};

TEST_F(LeftJournals, JournalOfAWorkFileThatIsGoneIsRemovedAndSaid)
{
    const QByteArray journal
        = leaveJournal(path("Utente7.irr"), journalOfAGroup(path("Utente7.irr")));
    ASSERT_FALSE(journal.isEmpty());
    ASSERT_TRUE(QFile::remove(path("Utente7.irr")));

    // The balance is a work file name whose file is gone, so its journal is deleted and one
    // message names the file; the balance is not recreated and the provinces are untouched.
    const QStringList said = WorkFiles::settleJournals(dataDir());

    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].contains("Utente7.irr")) << said[0].toStdString();
    EXPECT_TRUE(hidden().isEmpty()) << hidden().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("Utente7.irr")));
    EXPECT_EQ(readFileBytes(path("Province.IRR")), provinces);
    // A new session given the same number starts from a balance of its own.
    writeWorkBalance(2);
    EXPECT_EQ(recordCount(path("Utente7.irr")), 2);
    // Once removed, the journal is not reported again.
    EXPECT_TRUE(WorkFiles::settleJournals(dataDir()).isEmpty());
}

TEST_F(LeftJournals, JournalOfADeadSessionsBalancePutsItBackInSilence)
{
    // Leaves a journal for a group changing records 1 and 4.
    leaveJournal(path("Utente7.irr"), journalOfAGroup(path("Utente7.irr"), { 1, 4 }, 0));
    QByteArray half = balance;
    // The header length is read as a little-endian 16-bit value at offset 8, so headerLength + 1
    // lands one byte inside record 1.
    const int headerLength = qFromLittleEndian<quint16>(half.constData() + 8);
    half[headerLength + 1] = '9'; // record 1, half rewritten
    writeFileBytes(path("Utente7.irr"), half);

    // Settling a journal whose balance still exists restores the balance to its bytes before the
    // group, and returns no message.
    EXPECT_TRUE(WorkFiles::settleJournals(dataDir()).isEmpty());

    EXPECT_EQ(readFileBytes(path("Utente7.irr")), balance);
    EXPECT_TRUE(hidden().isEmpty()) << hidden().join(' ').toStdString();
}

TEST_F(LeftJournals, AnotherTablesJournalBesideTheProvincesIsSetAsideAndSaidOnce)
{
    const QByteArray journal
        = leaveJournal(path("Utente7.irr"), journalOfAGroup(path("Utente7.irr")));
    // Renaming puts the balance's journal under the province table's journal name, so it no longer
    // belongs to the table beside it.
    ASSERT_TRUE(QFile::rename(
        TableJournal::pathFor(path("Utente7.irr")), TableJournal::pathFor(path("Province.IRR"))));

    // Such a journal is renamed with the suffix "-scartato" instead of applied, and one message
    // names both the table and where the journal went.
    const QStringList said = WorkFiles::settleJournals(dataDir());

    const QString aside = TableJournal::pathFor(path("Province.IRR")) + "-scartato";
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].contains("Province.IRR")) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(aside)) << said[0].toStdString();
    EXPECT_EQ(readFileBytes(path("Province.IRR")), provinces);
    EXPECT_EQ(readFileBytes(aside), journal);
    EXPECT_EQ(readFileBytes(path("Utente7.irr")), balance);
    // The set-aside name is no longer a journal name, so a second pass reports nothing.
    EXPECT_TRUE(WorkFiles::settleJournals(dataDir()).isEmpty()); // said once
}

TEST_F(LeftJournals, JournalsThatAreNotTheStartsToSettleAreLeftAlone)
{
    // A table the user moved away may come back; a table another program
    // holds may be having its group put on the disk right now.
    const QByteArray ofMoved
        = leaveJournal(path("Utente7.irr"), journalOfAGroup(path("Utente7.irr")));
    // Ra.IRR has no file and is no work file name; compare the first LeftJournals test, where a
    // missing work file's journal was deleted.
    ASSERT_TRUE(QFile::rename(
        TableJournal::pathFor(path("Utente7.irr")), TableJournal::pathFor(path("Ra.IRR"))));
    const QByteArray ofHeld
        = leaveJournal(path("Utente7.irr"), journalOfAGroup(path("Utente7.irr")));
    const int fd = ::open(QFile::encodeName(path("Utente7.irr")).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A shared flock on the balance stands for another program holding it while its group is
    // written.
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);

    // The lock is released only after settling, so both journals must survive byte for byte, with
    // two hidden files left.
    EXPECT_TRUE(WorkFiles::settleJournals(dataDir()).isEmpty());
    ::close(fd);

    EXPECT_EQ(readFileBytes(TableJournal::pathFor(path("Ra.IRR"))), ofMoved);
    EXPECT_EQ(readFileBytes(TableJournal::pathFor(path("Utente7.irr"))), ofHeld);
    EXPECT_EQ(readFileBytes(path("Utente7.irr")), balance);
    EXPECT_EQ(hidden().size(), 2);
}

TEST(WorkFileName, IsABalanceOrProfileOfASession)
{
    // Going by these cases, a work file name is "Utente" or "Profilo", at least one digit and
    // ".irr" in any letter case, with nothing before or after; the index extension .ntx does not
    // count.
    for (const char *name : { "Utente45296.irr", "UTENTE7.IRR", "Profilo0.Irr" })
        EXPECT_TRUE(WorkFiles::isWorkFileName(QString::fromLatin1(name))) << name;
    for (const char *name : { "Province.IRR", "Utente.irr", "Utente7.ntx", "Utente7.irr.bak",
             "xUtente7.irr", "Profilo7.ute", "Temp45296.dbf" })
        EXPECT_FALSE(WorkFiles::isWorkFileName(QString::fromLatin1(name))) << name;
}

namespace {

// A new session's start erases the profile an earlier opening left; one whose
// journal cannot go is written to the log, and the start goes on.
TEST_F(WorkFileNames, AStaleProfileThatCannotGoIsLoggedAndTheStartGoesOn)
{
    SessionState state;
    state.lInizializzato = false;
    state.cFileProfilo = "Profilo7.Irr";
    touch(path("Profilo7.Irr"));
    ASSERT_TRUE(QDir(dataDir()).mkpath(".Profilo7.Irr-journal"));
    touch(path(".Profilo7.Irr-journal/inside"));
    QStringList logged;
    QString error;
    bool prepared = false;
    {
        const Seam hook(setDriverErrorHook, [&logged](const QString &m) { logged << m; });
        // The inner braces limit the hook to this call, so the checks below run with it gone.
        prepared = SessionStart::prepareNewSession(state, &error);
    }
    // The stale profile goes but its journal, a directory, stays; the start still succeeds and the
    // driver's error hook gets exactly one message naming the journal.
    EXPECT_TRUE(prepared) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path("Profilo7.Irr")));
    ASSERT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].contains(path(".Profilo7.Irr-journal"))) << logged[0].toStdString();
}

} // namespace
