/*
 * Checks how DBServer instances share one table. Within the process, servers on the same file see
 * each other's written records and get notices through the notified signal. Shared, exclusive and
 * read-only opens decide who may write or pack. Other programs are played by child Python
 * processes that either hold a flock on the file or append a record directly, so locks and header
 * updates are checked across processes.
 */
#include "ObeyFilePermissions.h"
#include "dbf_fixture.h"
#include "runtime/RuntimeSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <unistd.h>

namespace {
// NPROG is three characters wide and PREC five with one decimal. The raw record appended below
// relies on these widths.
const DBStructure kDays = { { "NPROG", 'N', 3, 0 }, { "PREC", 'N', 5, 1 } };

// Turns each emission a QSignalSpy recorded into its notice code, so whole sequences can be
// compared.
QList<int> codes(const QSignalSpy &spy)
{
    QList<int> out;
    for (const auto &args : spy)
        out << args.at(0).toInt();
    return out;
}

// Another program holding the file: python's flock is the same system lock.
class LockHolder
{
public:
    LockHolder(const QString &path, bool exclusive)
    {
        // The child tries the lock without blocking and prints held or busy. It then blocks
        // reading standard input, so a granted lock is kept until the destructor closes that
        // input.
        const QString script = QStringLiteral("import fcntl,sys\n"
                                              "f=open(sys.argv[1],'rb')\n"
                                              "try:\n"
                                              "    fcntl.flock(f,%1|fcntl.LOCK_NB)\n"
                                              "    print('held',flush=True)\n"
                                              "except OSError:\n"
                                              "    print('busy',flush=True)\n"
                                              "sys.stdin.read()\n")
                                   .arg(exclusive ? "fcntl.LOCK_EX" : "fcntl.LOCK_SH");
        m_process.start(DbfTest::systemPython(), { "-c", script, path });
        // answer stays empty if the process does not start or print in time, which makes the
        // tests' check for "held" fail.
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(10000))
            m_answer = QString::fromLatin1(m_process.readLine()).trimmed();
    }
    ~LockHolder()
    {
        // Closing standard input ends the child's read, so it exits and its lock is released. It
        // is killed if that takes over 5 seconds.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    QString answer() const { return m_answer; }

private:
    QProcess m_process;
    QString m_answer;
};
} // namespace

class SharingTest : public DbfTest
{
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        // createTable returns the full path, which the tests pass to each server.
        path = createTable("Bilancio.irr", kDays);
        DBServer db(path);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(db.append());
            EXPECT_TRUE(db.fieldPut("NPROG", i));
        }
    }
    QString path;
};

TEST_F(SharingTest, TwoServersSeeEachOthersWrittenChanges)
{
    DBServer a(path);
    // The bare upper-case name must reach the same table as the full path, since b receives a's
    // notices.
    DBServer b("BILANCIO.IRR");
    ASSERT_TRUE(b.isOpen());
    QSignalSpy bSpy(&b, &DBServer::notified);

    a.goTo(2);
    ASSERT_TRUE(a.fieldPut("PREC", 12.5));
    EXPECT_TRUE(bSpy.isEmpty()); // not yet written
    a.skip(); // the move writes the record back
    EXPECT_EQ(codes(bSpy), QList<int> { NotifyFileChange });
    b.goTo(2);
    EXPECT_DOUBLE_EQ(b.fieldGet("PREC").toDouble(), 12.5);

    // b sits on record 2 and re-reads it when a rewrites it.
    a.goTo(2);
    ASSERT_TRUE(a.fieldPut("PREC", 3));
    ASSERT_TRUE(a.commit());
    // b does not move, yet it reads the new value.
    EXPECT_DOUBLE_EQ(b.fieldGet("PREC").toDouble(), 3.0);

    ASSERT_TRUE(a.append());
    ASSERT_TRUE(a.fieldPut("NPROG", 4));
    EXPECT_EQ(b.recCount(), 4); // no commit needed in this process
    b.goBottom();
    EXPECT_EQ(b.recNo(), 4);
    // The commit writes out the appended record, so b reads NPROG 4 at the bottom.
    ASSERT_TRUE(a.commit());
    b.goBottom();
    EXPECT_DOUBLE_EQ(b.fieldGet("NPROG").toDouble(), 4.0);
}

TEST_F(SharingTest, NotificationsCanBeSuspendedAndResumed)
{
    DBServer db(path);
    QSignalSpy spy(&db, &DBServer::notified);
    db.suspendNotification();
    db.suspendNotification(); // nests
    db.goTop();
    ASSERT_TRUE(db.fieldPut("PREC", 1));
    db.skip();
    db.notify(NotifyFileChange);
    // Each reset undoes one suspension, so after two suspends one reset still leaves notices held.
    db.resetNotification();
    EXPECT_TRUE(db.notificationsSuspended());
    ASSERT_TRUE(db.deleteRecord());
    db.resetNotification();
    EXPECT_FALSE(db.notificationsSuspended());
    // Notices raised while suspended are dropped; they are not sent when notification resumes.
    EXPECT_TRUE(spy.isEmpty());
    db.notify(NotifyFileChange);
    EXPECT_EQ(codes(spy), QList<int> { NotifyFileChange });
}

// A server sends its notices only once something listens; whatever the kind
// of connection, made before or after the server opened its table, while its
// notices are held or not, the listener gets them.
TEST_F(SharingTest, EveryKindOfListenerIsNotified)
{
    DBServer db;
    QObject context;
    QList<int> direct;
    QList<int> queued;
    // Connected before open, so it also receives the move to the top that opening makes.
    QObject::connect(&db, &DBServer::notified, &context, [&direct](int c) { direct << c; });
    ASSERT_TRUE(db.open(path));
    db.suspendNotification();
    // Connected while notices are held, so it gets nothing until resetNotification.
    QObject::connect(
        &db, &DBServer::notified, &context, [&queued](int c) { queued << c; },
        Qt::QueuedConnection);
    QSignalSpy spy(&db, SIGNAL(notified(int)));
    db.resetNotification();
    db.goBottom();
    // Delivers the queued connection's calls.
    QCoreApplication::processEvents();
    const QList<int> moves { NotifyIntentToMove, NotifyGoBottom };
    // Every move is announced by NotifyIntentToMove before the move itself.
    EXPECT_EQ(direct, (QList<int> { NotifyIntentToMove, NotifyGoTop } + moves));
    EXPECT_EQ(queued, moves);
    EXPECT_EQ(codes(spy), moves);
}

TEST_F(SharingTest, MovesAndChangesAreNotified)
{
    DBServer db(path);
    QSignalSpy spy(&db, &DBServer::notified);
    db.goBottom();
    ASSERT_TRUE(db.append());
    ASSERT_TRUE(db.fieldPut("NPROG", 9));
    ASSERT_TRUE(db.deleteRecord());
    db.goTop();
    db.close();
    // Append is announced like a move. The field write, the delete and the close each send their
    // own code.
    EXPECT_EQ(codes(spy),
        (QList<int> { NotifyIntentToMove, NotifyGoBottom, NotifyIntentToMove, NotifyAppend,
            NotifyFieldChange, NotifyDelete, NotifyIntentToMove, NotifyGoTop, NotifyClose }));
}

TEST_F(SharingTest, ExclusiveOpenKeepsOthersOutInThisProcess)
{
    DBServer shared(path);
    // false asks for an exclusive open, which fails while shared has the file.
    DBServer exclusive(path, false);
    EXPECT_FALSE(exclusive.isOpen());
    shared.close();
    ASSERT_TRUE(exclusive.open(path, false));
    EXPECT_FALSE(exclusive.isShared());
    DBServer late(path);
    EXPECT_FALSE(late.isOpen());
    // status holds the reason the open failed.
    EXPECT_FALSE(late.status().isEmpty());
}

TEST_F(SharingTest, ExclusiveSettingDecidesTheDefault)
{
    // The setting is read when the server opens, so resetting it afterwards leaves first
    // exclusive.
    RuntimeSettings::setExclusive(true);
    DBServer first(path);
    RuntimeSettings::setExclusive(false);
    EXPECT_FALSE(first.isShared());
    DBServer second(path);
    EXPECT_FALSE(second.isOpen());
}

TEST_F(SharingTest, PackIsRefusedWhileAnotherServerHasTheFile)
{
    DBServer a(path);
    DBServer b(path);
    ASSERT_TRUE(a.deleteRecord());
    // Pack is refused while b has the file open, and the deleted record still counts.
    EXPECT_FALSE(a.pack());
    EXPECT_EQ(a.recCount(), 3);
    b.close();
    EXPECT_TRUE(a.pack());
    EXPECT_EQ(a.recCount(), 2);
}

TEST_F(SharingTest, ExclusiveHoldOfAnotherProgramIsRespected)
{
    LockHolder other(path, true);
    ASSERT_EQ(other.answer(), "held");
    DBServer db(path);
    EXPECT_FALSE(db.isOpen());
    // The refused open reports exactly one error.
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(SharingTest, SharedUseOfAnotherProgramBlocksExclusiveOpenAndPack)
{
    LockHolder other(path, false);
    ASSERT_EQ(other.answer(), "held");
    DBServer exclusive(path, false);
    EXPECT_FALSE(exclusive.isOpen());
    DBServer shared(path);
    ASSERT_TRUE(shared.isOpen());
    ASSERT_TRUE(shared.deleteRecord());
    // A shared lock held by another program blocks pack as well.
    EXPECT_FALSE(shared.pack());
    EXPECT_EQ(shared.recCount(), 3);
    EXPECT_TRUE(shared.goTop()); // still usable after the refused pack
}

TEST_F(SharingTest, OurExclusiveOpenKeepsAnotherProgramOut)
{
    DBServer db(path, false);
    ASSERT_TRUE(db.isOpen());
    LockHolder other(path, false);
    // Our exclusive open keeps out even a shared lock from another program.
    EXPECT_EQ(other.answer(), "busy");
}

TEST_F(SharingTest, ReadOnlyServerRefusesChanges)
{
    // The third argument opens read-only. Each of the four changes below is refused with one
    // error.
    DBServer db(path, true, true);
    ASSERT_TRUE(db.isOpen());
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_FALSE(db.fieldPut("PREC", 1));
    EXPECT_FALSE(db.append());
    EXPECT_FALSE(db.deleteRecord());
    EXPECT_FALSE(db.pack());
    EXPECT_EQ(errors.size(), 4);
    EXPECT_EQ(db.recCount(), 3);
}

namespace {
// Another program appends a record (NPROG 9, PREC 12.5) and updates the header's count.
void appendFromAnotherProgram(const QString &path)
{
    // The script reads the header's record count and its two 16-bit lengths, writes one record at
    // header length plus count times record length, then raises the count by one. The record is a
    // space flag byte, "  9" for the three-wide NPROG and " 12.5" for the five-wide PREC.
    const char *script = "import struct,sys\n"
                         "f=open(sys.argv[1],'r+b')\n"
                         "h=f.read(32)\n"
                         "n,hl,rl=struct.unpack('<IHH',h[4:12])\n"
                         "f.seek(hl+n*rl)\n"
                         "f.write(b'  9 12.5\\x1a')\n"
                         "f.seek(4)\n"
                         "f.write(struct.pack('<I',n+1))\n";
    QProcess python;
    python.start(DbfTest::systemPython(), { "-c", script, path });
    ASSERT_TRUE(python.waitForFinished(20000));
    // If the script fails, its standard error is shown in the test output.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}
} // namespace

TEST_F(SharingTest, OurAppendGoesAfterRecordsAnotherProgramAppended)
{
    DBServer db(path);
    appendFromAnotherProgram(path);
    ASSERT_TRUE(db.append());
    // db was opened when there were three records, yet its append takes number 5, after the other
    // program's record 4.
    EXPECT_EQ(db.recNo(), 5);
    ASSERT_TRUE(db.fieldPut("NPROG", 10));
    ASSERT_TRUE(db.commit());
    db.goTo(4);
    EXPECT_DOUBLE_EQ(db.fieldGet("NPROG").toDouble(), 9.0);
    db.goTo(5);
    EXPECT_DOUBLE_EQ(db.fieldGet("NPROG").toDouble(), 10.0);
}

TEST_F(SharingTest, RecordsAppendedByAnotherProgramAppearAtTheNextMoveToAnEnd)
{
    DBServer db(path);
    ASSERT_EQ(db.recCount(), 3);
    appendFromAnotherProgram(path);
    // The count is read again on a move to an end, not before.
    db.goBottom();
    EXPECT_EQ(db.recCount(), 4);
    EXPECT_DOUBLE_EQ(db.fieldGet("NPROG").toDouble(), 9.0);
    EXPECT_DOUBLE_EQ(db.fieldGet("PREC").toDouble(), 12.5);
}

TEST_F(SharingTest, ACursorBesideAnExclusiveOwnerReadsWithoutMovingIt)
{
    DBServer owner(path, false);
    ASSERT_TRUE(owner.isOpen());
    owner.goTo(2);
    DBServer beside;
    // openBeside succeeds beside an exclusive owner and reports no error. The new cursor is
    // read-only and starts on record 1, and the owner stays on record 2.
    ASSERT_TRUE(beside.openBeside(owner));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(beside.isReadOnly());
    EXPECT_EQ(beside.filePath(), owner.filePath());
    EXPECT_EQ(beside.recNo(), 1);
    EXPECT_EQ(owner.recNo(), 2);

    // It sees what the owner writes, and cannot write itself.
    ASSERT_TRUE(owner.fieldPut("PREC", 4.5));
    ASSERT_TRUE(owner.commit());
    beside.goTo(2);
    EXPECT_DOUBLE_EQ(beside.fieldGet("PREC").toDouble(), 4.5);
    EXPECT_FALSE(beside.fieldPut("PREC", 1.0));
    EXPECT_EQ(owner.recNo(), 2);

    // Anyone else is still kept out, and the file is free once both have closed.
    DBServer other(path);
    EXPECT_FALSE(other.isOpen());
    owner.close();
    beside.close();
    // Once both have closed, the server refused above can open the file exclusively.
    EXPECT_TRUE(other.open(path, false));
}

TEST_F(SharingTest, ACursorBesideNothingIsRefused)
{
    DBServer closed;
    DBServer beside;
    // A server that is not open has no table to open beside.
    EXPECT_FALSE(beside.openBeside(closed));
    EXPECT_FALSE(beside.isOpen());
}

TEST_F(SharingTest, AFileThatCannotBeWrittenIsServedForReading)
{
    const ObeyFilePermissions asAUser;
    // Skipped wherever file permissions are not enforced, with whyNot as the reason.
    if (!asAUser.enforced())
        GTEST_SKIP() << asAUser.whyNot().toStdString();
    // Owner and group may only read the file, so the open falls back to read-only instead of
    // failing.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    DBServer db(path);
    ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_EQ(db.recCount(), 3);
    errors.clear();
    EXPECT_FALSE(db.fieldPut("PREC", 1));
    ASSERT_EQ(errors.size(), 1);
    // The message for the refused write must carry this phrase.
    EXPECT_TRUE(errors.first().contains("non si può modificare")) << errors.first().toStdString();
}

TEST_F(SharingTest, AFailedOpenSaysWhetherTheFileIsMissingInUseOrNoTable)
{
    // A file holding only text, with no table header, to produce NotATable.
    QFile notATable(folder() + "Rotto.irr");
    ASSERT_TRUE(notATable.open(QIODevice::WriteOnly));
    notATable.write("non una tabella");
    notATable.close();

    // Holding path exclusively makes any further open of it fail as in use.
    DBServer holder(path, false); // this program holds it exclusively
    ASSERT_TRUE(holder.isOpen());
    const struct
    {
        const char *caso;
        QString file;
        OpenFailure expected;
    } cases[] = {
        { "missing", folder() + "Nessuno.irr", OpenFailure::Missing },
        { "held here", path, OpenFailure::InUse },
        { "not a table", notATable.fileName(), OpenFailure::NotATable },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        // A fresh server for each case, so no earlier failure carries over.
        DBServer db;
        EXPECT_FALSE(db.open(c.file, true));
        EXPECT_EQ(db.openFailure(), c.expected);
        EXPECT_FALSE(db.status().isEmpty());
    }

    // Held by another program, and a later successful open clears the kind.
    const QString altro = createTable("Altro.irr", kDays);
    DBServer db;
    {
        // The lock is released when other goes out of scope at the closing brace.
        LockHolder other(altro, true);
        ASSERT_EQ(other.answer(), "held");
        EXPECT_FALSE(db.open(altro, true));
        EXPECT_EQ(db.openFailure(), OpenFailure::InUse);
    }
    EXPECT_TRUE(db.open(altro, true)) << db.status().toStdString();
    // A successful open resets openFailure to None.
    EXPECT_EQ(db.openFailure(), OpenFailure::None);
}
