#include "KillAtStep.h"
#include "dbf_fixture.h"
#include "runtime/PosixIo.h"
#include "runtime/SystemErrorText.h"
#include "runtime/TableJournal.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// A group of changes (beginAtomic .. endAtomic) reaches the table file as
// one step: in memory until its end, then through a rollback journal.

namespace {

const DBStructure kFields = { { "NUM", 'N', 6, 0 }, { "NOTE", 'C', 90, 0 } };
constexpr int kStored = 150; // about 14 KB: the records span several write blocks
constexpr int kAppended = 60;

// The file without the header's date of last update (bytes 1 to 3): a run
// on another day must not make two equal tables look different.
QByteArray withoutDate(QByteArray bytes)
{
    if (bytes.size() > 4)
        std::memset(bytes.data() + 1, 0, 3);
    return bytes;
}

// The group the tests put on the disk: every stored record but the first
// rewritten, and records appended.
void runGroup(DBServer &db)
{
    ASSERT_TRUE(db.beginAtomic());
    db.goTo(2);
    while (!db.eof()) {
        ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("dopo %1").arg(db.fieldGet("NUM").toInt())));
        db.skip(1);
    }
    for (int i = 1; i <= kAppended; ++i) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("NUM", kStored + i));
        ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("nuovo %1").arg(i)));
    }
    ASSERT_TRUE(db.endAtomic());
}

class GroupTest : public DbfTest
{
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        path = createTable("Gruppo.dbf", kFields);
        DBServer db(path);
        for (int i = 1; i <= kStored; ++i) {
            EXPECT_TRUE(db.append());
            EXPECT_TRUE(db.fieldPut("NUM", i));
            EXPECT_TRUE(db.fieldPut("NOTE", QStringLiteral("prima %1").arg(i)));
        }
        db.close();
        before = fileBytes(path);
    }

    QString journal() const { return TableJournal::pathFor(path); }

    QString path;
    QByteArray before;
};

TEST_F(GroupTest, ChangesStayInMemoryUntilTheEndOfTheGroup)
{
    DBServer db(path);
    DBServer other(path);
    ASSERT_TRUE(db.beginAtomic());
    db.goTo(3);
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("cambiata")));
    ASSERT_TRUE(db.append());
    ASSERT_TRUE(db.fieldPut("NUM", 999));
    ASSERT_TRUE(db.commit()); // a commit inside a group waits for its end too

    // Every server of this program reads the group's changes...
    other.goTo(3);
    EXPECT_EQ(other.fieldGet("NOTE").toString().trimmed(), QStringLiteral("cambiata"));
    EXPECT_EQ(other.recCount(), kStored + 1);
    // ...while the file still holds what it held, and no journal is made yet.
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(journal()));

    ASSERT_TRUE(db.endAtomic());
    EXPECT_FALSE(QFileInfo::exists(journal()));
    const QByteArray after = fileBytes(path);
    EXPECT_EQ(after.size(), before.size() + 97); // one record more
    other.close();
    db.close();
    DBServer fresh(path);
    fresh.goTo(3);
    EXPECT_EQ(fresh.fieldGet("NOTE").toString().trimmed(), QStringLiteral("cambiata"));
    fresh.goBottom();
    EXPECT_EQ(fresh.fieldGet("NUM").toInt(), 999);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The records the journal must keep cannot be read (the file was cut short
// under the group): the group is refused in the system's words, naming the
// file, and the file is left as it is.
TEST_F(GroupTest, AGroupWhoseRecordsCannotBeReadSaysWhy)
{
    DBServer db(path);
    ASSERT_TRUE(db.beginAtomic());
    ASSERT_TRUE(db.goTo(kStored));
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("dopo")));
    const qint64 cut = qint64(before.size()) - 20 * (1 + 6 + 90);
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), cut), 0);
    const QByteArray left = fileBytes(path);
    EXPECT_FALSE(db.endAtomic());
    // The table's clause, made a sentence of its own.
    EXPECT_EQ(db.status(),
        QStringLiteral("Le modifiche non sono state salvate in \"%1\" (%2).")
            .arg(path, systemErrorText(EIO)));
    EXPECT_EQ(fileBytes(path), left);
    EXPECT_FALSE(QFileInfo::exists(journal()));
}

// A disk that refuses the group's records, and what then became of its
// journal: said in one sentence that names the table once, the journal's
// own report taken as a clause of it.
ssize_t refusesEveryWrite(int, const void *, size_t, off_t)
{
    errno = ENOSPC;
    return -1;
}

// A disk gone bad: the refused write changed the table's layout on its way,
// so the journal no longer fits the file and is set aside.
ssize_t spoilsTheLayoutAndRefuses(int fd, const void *, size_t, off_t)
{
    (void)!::pwrite(fd, "XXXX", 4, 32); // the first field's name
    errno = ENOSPC;
    return -1;
}

struct RefusedGroupCase
{
    const char *name;
    ssize_t (*pwrite)(int, const void *, size_t, off_t);
    const char *message; // %1 the table, %2 its journal
};

class RefusedGroup : public GroupTest, public ::testing::WithParamInterface<RefusedGroupCase>
{
};

TEST_P(RefusedGroup, SaysItInOneSentence)
{
    DBServer db(path);
    ASSERT_TRUE(db.beginAtomic());
    ASSERT_TRUE(db.goTo(2));
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("dopo")));
    PosixIo::Calls refusing = PosixIo::calls();
    refusing.pwrite = GetParam().pwrite;
    {
        const Seam io(setPosixIoCalls, refusing);
        EXPECT_FALSE(db.endAtomic());
    }
    EXPECT_EQ(db.status(), QString::fromUtf8(GetParam().message).arg(path, journal()));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedGroup,
    ::testing::Values(
        RefusedGroupCase { "UndoRefusedToo", refusesEveryWrite,
            "Le modifiche non sono state salvate: errore di scrittura in \"%1\": il disco è "
            "pieno; la modifica interrotta non si è potuta annullare: il disco è pieno." },
        RefusedGroupCase { "JournalSetAside", spoilsTheLayoutAndRefuses,
            "Le modifiche non sono state salvate: errore di scrittura in \"%1\": il disco è "
            "pieno; il giornale delle modifiche interrotte della tabella Gruppo.dbf è stato "
            "scritto per un altro file: non è stato usato ed è stato messo da parte in "
            "\"%2-scartato\", e la tabella, lasciata com'è, può contenere una parte della "
            "modifica interrotta." }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GroupTest, NestedGroupsReachTheFileAtTheOutermostEnd)
{
    DBServer db(path);
    ASSERT_TRUE(db.beginAtomic());
    ASSERT_TRUE(db.beginAtomic());
    db.goTo(1);
    ASSERT_TRUE(db.fieldPut("NOTE", QStringLiteral("annidata")));
    ASSERT_TRUE(db.endAtomic());
    EXPECT_EQ(fileBytes(path), before);
    ASSERT_TRUE(db.endAtomic());
    EXPECT_NE(fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(journal()));
}

TEST_F(GroupTest, GroupWithoutChangesLeavesTheFileAlone)
{
    DBServer db(path);
    ASSERT_TRUE(db.beginAtomic());
    db.goTo(5);
    EXPECT_EQ(db.fieldGet("NUM").toInt(), 5);
    ASSERT_TRUE(db.endAtomic());
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(GroupTest, PackIsRefusedWhileAGroupIsUnderWay)
{
    DBServer db(path, false);
    ASSERT_TRUE(db.beginAtomic());
    db.goTo(1);
    ASSERT_TRUE(db.deleteRecord());
    EXPECT_FALSE(db.pack());
    ASSERT_TRUE(db.endAtomic());
    EXPECT_TRUE(db.pack());
    EXPECT_EQ(db.recCount(), kStored - 1);
}

TEST_F(GroupTest, JournalIsAHiddenFileBesideItsTable)
{
    EXPECT_EQ(TableJournal::pathFor("/dati/Vesk/Zolvena/Utente7.irr"),
        QStringLiteral("/dati/Vesk/Zolvena/.Utente7.irr-journal"));
}

// A program killed at a step of the group: the next open finds the table as
// it was before the group, or (killed once the group was wholly on the disk
// and its journal gone) as after it; never anything in between.
struct KillCase
{
    const char *step;
    int occurrence; // killed at this call of the step
    bool after; // the table as after the group, not as before
};

// Runs the group in a child process stopped at the case's step; the status
// of the child, as waitpid gives it.
int runGroupInChild(const QString &path, const KillCase *kill)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (kill)
            KillAtStep::arm(kill->step, kill->occurrence);
        DBServer db(path);
        if (!db.isOpen())
            ::_exit(3);
        runGroup(db);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

class KilledGroupTest : public GroupTest, public ::testing::WithParamInterface<KillCase>
{
};

TEST_P(KilledGroupTest, NextOpenFindsTheTableBeforeOrAfterTheGroup)
{
    const int done = runGroupInChild(path, nullptr);
    ASSERT_TRUE(WIFEXITED(done) && WEXITSTATUS(done) == 0);
    const QByteArray after = fileBytes(path);
    ASSERT_NE(withoutDate(after), withoutDate(before));

    {
        QFile f(path); // the table as before, for the run to be killed
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(before), before.size());
    }
    const KillCase kill = GetParam();
    const int status = runGroupInChild(path, &kill);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child was not stopped at " << kill.step;

    DBServer db(path); // puts back what the killed group left
    ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    EXPECT_TRUE(db.damage().isEmpty()) << db.damage().toStdString();
    db.close();
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(withoutDate(fileBytes(path)), withoutDate(kill.after ? after : before));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledGroupTest,
    ::testing::Values(KillCase { "record", 1, false }, KillCase { "record", 150, false },
        KillCase { "journal-body", 1, false }, KillCase { "journal", 1, false },
        KillCase { "data", 1, false }, KillCase { "data", 3, false }, KillCase { "data", 5, false },
        KillCase { "header", 1, false }, KillCase { "synced", 1, false },
        KillCase { "done", 1, true }),
    [](const auto &info) {
        std::string name = info.param.step;
        std::replace(name.begin(), name.end(), '-', '_');
        return name + "_" + std::to_string(info.param.occurrence);
    });

// A journal written by hand, as a killed group leaves it, over a table that
// the group then half rewrote.
class LeftoverJournalTest : public GroupTest
{
protected:
    void leaveJournal()
    {
        TableJournal::Contents c;
        const int headerLength = 32 + 32 * int(kFields.size()) + 1;
        const int recordLength = 1 + 6 + 90;
        c.header = before.left(headerLength);
        c.fileSize = before.size();
        c.tail = before.right(1); // the end mark, where the first appended record goes
        c.recordLength = recordLength;
        // The group appends one record: that is where it leads the table.
        c.afterCount = kStored + 1;
        c.afterSize = before.size() + recordLength;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(TableJournal::identify(fd, c));
        ::close(fd);
        for (int r : { 2, 3, 40 }) {
            c.recNos.push_back(r);
            c.images.append(before.mid(headerLength + (r - 1) * recordLength, recordLength));
        }
        QString why;
        ASSERT_TRUE(TableJournal::write(journal(), c, why)) << why.toStdString();
        // The group got as far as rewriting record 3 and appending one.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(headerLength + 2 * recordLength);
        f.write(QByteArray(recordLength, 'X'));
        f.seek(before.size() - 1);
        f.write(QByteArray(recordLength, 'Y') + '\x1a');
    }
};

TEST_F(LeftoverJournalTest, OpenPutsTheTableBackAndRemovesTheJournal)
{
    leaveJournal();
    ASSERT_NE(fileBytes(path), before);
    DBServer db(path);
    ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    EXPECT_EQ(db.recCount(), kStored);
    db.goTo(3);
    EXPECT_EQ(db.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 3"));
    db.close();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(journal()));
}

// The open that cannot put the table back says so once, in its sentence
// naming the table, and leaves table and journal for a later open.
TEST_F(LeftoverJournalTest, AnUndoTheDiskRefusesKeepsTheTableClosed)
{
    leaveJournal();
    const QByteArray halfWritten = fileBytes(path);
    PosixIo::Calls refusing = PosixIo::calls();
    refusing.pwrite = refusesEveryWrite;
    std::optional<DBServer> db;
    {
        const Seam io(setPosixIoCalls, refusing);
        db.emplace(path);
    }
    EXPECT_FALSE(db->isOpen());
    EXPECT_EQ(db->status(),
        QStringLiteral("Impossibile aprire la tabella \"%1\": la modifica interrotta non si è "
                       "potuta annullare: il disco è pieno.")
            .arg(path));
    EXPECT_TRUE(QFileInfo::exists(journal()));
    EXPECT_EQ(fileBytes(path), halfWritten);
}

TEST_F(LeftoverJournalTest, JournalOfATableOpenElsewhereIsLeftAlone)
{
    leaveJournal();
    const QByteArray halfWritten = fileBytes(path);
    // Another program holding the table may be putting its own group on the
    // disk: its journal is not ours to play back.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    {
        DBServer db(path);
        EXPECT_TRUE(db.isOpen());
    }
    EXPECT_TRUE(QFileInfo::exists(journal()));
    EXPECT_EQ(fileBytes(path), halfWritten);
    ::close(fd);
    DBServer db(path); // alone now: the journal is played back
    db.close();
    EXPECT_EQ(fileBytes(path), before);
}

// A journal the killed program had not finished writing: the table was not
// touched yet, so it stays as it is and the journal goes.
struct UnfinishedCase
{
    const char *name;
    std::function<void(QByteArray &)> spoil;
};

class UnfinishedJournalTest : public GroupTest, public ::testing::WithParamInterface<UnfinishedCase>
{
};

TEST_P(UnfinishedJournalTest, IsRemovedAndTheTableKept)
{
    TableJournal::Contents c;
    c.header = before.left(32 + 32 * int(kFields.size()) + 1);
    c.fileSize = c.header.size(); // would empty the table, were the journal believed
    c.recordLength = 97;
    QString why;
    ASSERT_TRUE(TableJournal::write(journal(), c, why)) << why.toStdString();
    QFile f(journal());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    GetParam().spoil(bytes);
    f.resize(0);
    f.seek(0);
    f.write(bytes);
    f.close();

    DBServer db(path);
    ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    EXPECT_EQ(db.recCount(), kStored);
    db.close();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(journal()));
}

INSTANTIATE_TEST_SUITE_P(Spoilt, UnfinishedJournalTest,
    ::testing::Values(UnfinishedCase { "empty", [](QByteArray &b) { b.clear(); } },
        UnfinishedCase { "without_end_mark", [](QByteArray &b) { b.chop(8); } },
        UnfinishedCase { "half", [](QByteArray &b) { b.truncate(b.size() / 2); } },
        UnfinishedCase { "scrambled", [](QByteArray &b) { b[40] = char(b[40] ^ 0x55); } }),
    [](const auto &info) { return std::string(info.param.name); });

// The child starts with this program's state, as another program that had
// the table open as well.
TEST_F(GroupTest, AnotherProgramSeesTheGroupAfterItsEnd)
{
    DBServer mine(path);
    mine.goBottom();
    ASSERT_EQ(mine.fieldGet("NUM").toInt(), kStored);
    mine.goTo(2);
    ASSERT_EQ(mine.fieldGet("NOTE").toString().trimmed(), QStringLiteral("prima 2"));

    const int status = runGroupInChild(path, nullptr);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    mine.goTop(); // a move to either end picks up what others committed
    mine.goTo(2);
    EXPECT_EQ(mine.fieldGet("NOTE").toString().trimmed(), QStringLiteral("dopo 2"));
    mine.goBottom();
    EXPECT_EQ(mine.fieldGet("NUM").toInt(), kStored + kAppended);
}

} // namespace
