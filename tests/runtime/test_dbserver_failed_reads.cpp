#include "dbf_fixture.h"

#include "FailingReads.h"

#include <QFile>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// A record the file does not give (cut short under the program, a disk that
// fails a read) is never passed off as a record: every move onto it answers
// false, leaves the blank record past the end current, counts it and says
// why.

namespace {

constexpr int kRecords = 5;

// How the records from a number on stop being readable once the server has
// the table open.
enum class Guasto { FileCutShort, DiskError };

struct MoveCase
{
    const char *name;
    int startAt; // the record the cursor stands on first (0: where the open left it)
    int unreadableFrom; // the first record that cannot be read, and the one the move reads
    std::function<bool(DBServer &db)> move;
};

void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailedReadTest : public DbfTest
{
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        m_path = createTable("Dati.dbf", { { "NPROG", 'N', 5, 0 }, { "NOME", 'C', 10, 0 } });
        DBServer db(m_path);
        for (int i = 1; i <= kRecords; ++i)
            ASSERT_TRUE(db.append() && db.fieldPut(1, i)
                && db.fieldPut(2, QStringLiteral("giorno %1").arg(i)));
        ASSERT_TRUE(db.commit());
        ASSERT_TRUE(FailingReads::recordLayout(m_path, m_header, m_record));
    }

    // The records from `from` on cannot be read from now on.
    void breakFrom(Guasto guasto, int from)
    {
        if (guasto == Guasto::FileCutShort) {
            ASSERT_TRUE(QFile::resize(m_path, m_header + qint64(from - 1) * m_record));
        } else {
            m_disk = FailingReads::ofRecords(m_path, from);
            ASSERT_TRUE(m_disk);
        }
    }

    QString reason(Guasto guasto, int record) const
    {
        return guasto == Guasto::FileCutShort
            ? QStringLiteral("il file finisce prima del record %1").arg(record)
            : QStringLiteral("errore di lettura o scrittura del disco");
    }

    QString m_path;
    qint64 m_header = 0;
    qint64 m_record = 0;
    std::unique_ptr<FailingReads> m_disk;
};

class MoveOntoAnUnreadableRecord
    : public FailedReadTest,
      public ::testing::WithParamInterface<std::tuple<MoveCase, Guasto>>
{
};

TEST_P(MoveOntoAnUnreadableRecord, AnswersFalseOnTheBlankRecordAndSaysWhy)
{
    const auto &[c, guasto] = GetParam();
    DBServer db(m_path);
    ASSERT_TRUE(db.isOpen());
    ASSERT_TRUE(db.createIndex("Dati", "NPROG"));
    if (c.startAt > 0) {
        // From the far end, so that the driver reads that record alone and
        // holds none of its neighbours read ahead.
        ASSERT_TRUE(c.startAt <= kRecords / 2 ? db.goBottom() : db.goTop());
        ASSERT_TRUE(db.goTo(c.startAt));
    }
    const int failedBefore = db.failedReads();
    ASSERT_NO_FATAL_FAILURE(breakFrom(guasto, c.unreadableFrom));
    errors.clear();

    EXPECT_FALSE(c.move(db));
    EXPECT_FALSE(db.found());
    EXPECT_TRUE(db.eof());
    EXPECT_EQ(db.recNo(), kRecords + 1);
    EXPECT_EQ(db.failedReads(), failedBefore + 1);
    const QString said = QStringLiteral("Errore di lettura in \"%1\": %2.")
                             .arg(m_path, reason(guasto, c.unreadableFrom));
    EXPECT_EQ(db.status().toStdString(), said.toStdString());
    EXPECT_EQ(errors, QStringList { said });
    // What is current is the blank record, not the one left nor the one
    // not read, and it takes no change.
    EXPECT_EQ(db.fieldGet(1).toDouble(), 0.0);
    EXPECT_EQ(db.fieldGet(2).toString(), QString(10, ' '));
    EXPECT_FALSE(db.fieldPut(2, QStringLiteral("scritto")));
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveOntoAnUnreadableRecord,
    ::testing::Combine(
        ::testing::Values(MoveCase { "GoTop", 0, 1, [](DBServer &db) { return db.goTop(); } },
            MoveCase { "GoBottom", 0, kRecords, [](DBServer &db) { return db.goBottom(); } },
            MoveCase { "GoTo", 0, 3, [](DBServer &db) { return db.goTo(3); } },
            MoveCase { "SkipForward", 2, 3, [](DBServer &db) { return db.skip(1); } },
            MoveCase { "SkipForwardMore", 1, 3, [](DBServer &db) { return db.skip(3); } },
            MoveCase { "SkipBack", 4, 3, [](DBServer &db) { return db.skip(-1); } },
            MoveCase { "Seek", 0, 3, [](DBServer &db) { return db.seek(3.0); } },
            MoveCase { "SoftSeek", 0, 3, [](DBServer &db) { return db.seek(2.5, true); } }),
        ::testing::Values(Guasto::FileCutShort, Guasto::DiskError)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == Guasto::FileCutShort ? "_FileCutShort" : "_DiskError");
    });

// A seek that finds no key, and moves that reach an end, read no record
// that is not there: no failure to count.
TEST_F(FailedReadTest, AnAbsentKeyOrAnEndIsNoFailedRead)
{
    DBServer db(m_path);
    ASSERT_TRUE(db.createIndex("Dati", "NPROG"));
    EXPECT_FALSE(db.seek(9.0));
    EXPECT_TRUE(db.eof());
    ASSERT_TRUE(db.goBottom());
    EXPECT_TRUE(db.skip(1));
    EXPECT_TRUE(db.eof());
    ASSERT_TRUE(db.goTop());
    EXPECT_TRUE(db.skip(-1));
    EXPECT_TRUE(db.bof());
    EXPECT_FALSE(db.goTo(kRecords + 1)); // no such record
    EXPECT_EQ(db.failedReads(), 0);
    EXPECT_TRUE(db.status().isEmpty()) << db.status().toStdString();
}

// A walk reads every record the file still holds whole, even when the
// block it reads ahead runs past the end of a file cut short; it fails at
// the first record that is not there.
TEST_F(FailedReadTest, AWalkReadsEveryWholeRecordOfAFileCutShort)
{
    DBServer db(m_path);
    ASSERT_TRUE(db.goTop());
    ASSERT_NO_FATAL_FAILURE(breakFrom(Guasto::FileCutShort, 4));
    std::vector<int> read { db.fieldGet(1).toInt() };
    bool moved = true;
    while ((moved = db.skip(1)) && !db.eof())
        read.push_back(db.fieldGet(1).toInt());
    EXPECT_EQ(read, (std::vector<int> { 1, 2, 3 }));
    EXPECT_FALSE(moved);
    EXPECT_EQ(db.failedReads(), 1);
    EXPECT_EQ(db.status().toStdString(),
        QStringLiteral("Errore di lettura in \"%1\": il file finisce prima del record 4.")
            .arg(m_path)
            .toStdString());
}

// The list a grid shows its rows by ends where a walk would, and says so.
TEST_F(FailedReadTest, TheListOfLiveRecordsEndsAtOneTheDiskCannotRead)
{
    DBServer db(m_path);
    ASSERT_NO_FATAL_FAILURE(breakFrom(Guasto::DiskError, 4));
    errors.clear();
    EXPECT_EQ(db.liveRecords(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(db.failedReads(), 1);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(db.status().toStdString(), FailingReads::sentenceFor(m_path).toStdString());
}

} // namespace
