/*
 * Exercises DBServer on tables the DbfTest fixture creates from kMixed. It covers empty and failed
 * opens, round trips of every field type, write-back on cursor moves, hiding and packing deleted
 * records, and cursor positioning. It also covers aliases, refused values, sync and the
 * live-record list. Each test opens one or more servers on a table and checks positions, values,
 * status() and the fixture's errors list. A second server on the same file shows what the first
 * has already written. A test that changes RuntimeSettings::setDeleted sets it back to true before
 * it ends.
 */
#include "dbf_fixture.h"
#include "runtime/RuntimeSettings.h"

#include <QDate>
#include <QFile>
#include <QtEndian>
#include <functional>

namespace {
// One field of each type, at positions 1 to 4, which fieldGet(int) uses below: character width 10,
// numeric width 7 with 2 decimals, date width 8, logical width 1.
const DBStructure kMixed = { { "NOME", 'C', 10, 0 }, { "VALORE", 'N', 7, 2 },
    { "GIORNO", 'D', 8, 0 }, { "FLAG", 'L', 1, 0 } };
} // namespace

class CoreTest : public DbfTest
{
};

TEST_F(CoreTest, EmptyTableIsAtEofAndBofAfterGoBottom)
{
    createTable("Vuota.dbf", kMixed);
    DBServer db("Vuota.dbf");
    ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    EXPECT_TRUE(db.status().isEmpty());
    EXPECT_TRUE(db.eof());
    EXPECT_EQ(db.recCount(), 0);
    // With no records, recNo is recCount()+1, here 0+1 = 1: the blank record past the end.
    EXPECT_EQ(db.recNo(), 1);
    db.goBottom();
    EXPECT_TRUE(db.bof());
    EXPECT_TRUE(db.eof());
    EXPECT_EQ(db.fieldGet("NOME").toString(), QString(10, ' '));
    EXPECT_EQ(db.fieldGet("VALORE").toDouble(), 0.0);
    EXPECT_TRUE(db.fieldGet("GIORNO").toDate().isNull());
    EXPECT_FALSE(db.fieldPut("NOME", "x")); // the phantom record refuses writes
    // The refused write is the only error reported; opening the empty table reported none.
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(CoreTest, AppendReadRoundTripOfEveryType)
{
    createTable("Misto.dbf", kMixed);
    {
        // The name differs in case from the file created, in both name and extension, and still
        // opens it.
        DBServer db("misto.DBF");
        ASSERT_TRUE(db.isOpen());
        ASSERT_TRUE(db.append());
        EXPECT_TRUE(db.fieldPut("NOME", QStringLiteral("Forlì")));
        EXPECT_TRUE(db.fieldPut("VALORE", -12.345));
        EXPECT_TRUE(db.fieldPut("GIORNO", QDate(2024, 2, 29)));
        EXPECT_TRUE(db.fieldPut("FLAG", true));
        // The second record is left blank, and the first keeps the values put before the append.
        ASSERT_TRUE(db.append());
        EXPECT_EQ(db.recNo(), 2);
        EXPECT_TRUE(db.commit());
    }
    DBServer db("Misto.dbf");
    EXPECT_EQ(db.recCount(), 2);
    // "Forlì" is padded to width 10 with five spaces, the ì counting as one character.
    EXPECT_EQ(db.fieldGet(1).toString(), QStringLiteral("Forlì     "));
    // -12.345 in a width of 7 with 2 decimals is read back rounded to -12.35.
    EXPECT_DOUBLE_EQ(db.fieldGet(2).toDouble(), -12.35);
    EXPECT_EQ(db.fieldGet(3).toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(db.fieldGet(4).toBool());
    db.skip();
    EXPECT_FALSE(db.eof());
    // The blank record's date is null and its logical field false.
    EXPECT_TRUE(db.fieldGet(3).toDate().isNull());
    EXPECT_FALSE(db.fieldGet(4).toBool());
    db.skip();
    EXPECT_TRUE(db.eof());
    // Skipping past record 2 lands on 3 = recCount()+1.
    EXPECT_EQ(db.recNo(), 3);
}

TEST_F(CoreTest, ChangedRecordIsWrittenBackWhenTheCursorMoves)
{
    createTable("Mosse.dbf", kMixed);
    DBServer db("Mosse.dbf");
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("VALORE", i));
    }
    db.goTop();
    ASSERT_TRUE(db.fieldPut("VALORE", 10));
    // Leaving record 1 writes its change without any commit, so a second server opened at the top
    // reads 10 there and counts all three appends.
    db.skip();
    DBServer other("Mosse.dbf");
    EXPECT_DOUBLE_EQ(other.fieldGet("VALORE").toDouble(), 10.0);
    EXPECT_EQ(other.recCount(), 3);
}

TEST_F(CoreTest, DeletedRecordsAreHiddenAndPackRemovesThem)
{
    createTable("Canc.dbf", kMixed);
    DBServer db("Canc.dbf");
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("VALORE", i));
    }
    db.goTo(2);
    EXPECT_TRUE(db.deleteRecord());
    EXPECT_TRUE(db.deleted());
    db.goTo(4);
    ASSERT_TRUE(db.deleteRecord());
    QList<double> seen;
    for (db.goTop(); !db.eof(); db.skip())
        seen << db.fieldGet("VALORE").toDouble();
    EXPECT_EQ(seen, (QList<double> { 1, 3 }));
    // goBottom skips the deleted record 4 and lands on the last visible one, 3.
    db.goBottom();
    EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), 3.0);

    // Records 2 and 4 go, and the survivors are renumbered, so the value 3 is now record 2.
    ASSERT_TRUE(db.pack());
    EXPECT_EQ(db.recCount(), 2);
    db.goBottom();
    EXPECT_EQ(db.recNo(), 2);
    EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), 3.0);
}

TEST_F(CoreTest, FailedOpenIsHarmless)
{
    // After the failed open, every call below answers false, 0 or an invalid value without adding
    // a second error.
    DBServer db("NonCEsiste.dbf");
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.status().isEmpty());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(db.eof());
    EXPECT_TRUE(db.bof());
    EXPECT_FALSE(db.append());
    EXPECT_FALSE(db.fieldPut(1, 3));
    EXPECT_FALSE(db.fieldGet(1).isValid());
    EXPECT_EQ(db.fieldPos("NOME"), 0);
    EXPECT_FALSE(db.goTop());
    EXPECT_FALSE(db.skip());
    EXPECT_FALSE(db.commit());
    EXPECT_FALSE(db.pack());
    EXPECT_EQ(db.recCount(), 0);
    EXPECT_EQ(errors.size(), 1); // told once
}

TEST_F(CoreTest, FieldPositionOfMissingFieldIsZero)
{
    createTable("Pos.dbf", kMixed);
    DBServer db("Pos.dbf");
    // Field names are matched without regard to case.
    EXPECT_EQ(db.fieldPos("valore"), 2);
    EXPECT_EQ(db.fieldPos("NIENTE"), 0);
    EXPECT_FALSE(db.fieldGet("NIENTE").isValid());
    // Positions run from 1, so 0 and 99 both give an invalid value.
    EXPECT_FALSE(db.fieldGet(0).isValid());
    EXPECT_FALSE(db.fieldGet(99).isValid());
    EXPECT_EQ(db.dbStruct(), kMixed);
}

namespace {
// One move case: the moves run on a five-record table whose cursor is on the last appended record,
// and the recNo, eof and bof expected afterwards. The name becomes the test's suffix.
struct MoveCase
{
    const char *name;
    std::function<void(DBServer &)> moves;
    int recNo;
    bool eof;
    bool bof;
};

// A failing ASSERT here returns only from this helper. After it the cursor stays on the deleted
// record 2.
void dropTwo(DBServer &db)
{
    db.goTo(2);
    ASSERT_TRUE(db.deleteRecord());
}
} // namespace

class MoveTest : public CoreTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(MoveTest, LandsWhereExpected)
{
    createTable("Cinque.dbf", kMixed);
    DBServer db("Cinque.dbf");
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("VALORE", i));
    }
    const MoveCase &c = GetParam();
    c.moves(db);
    EXPECT_EQ(db.recNo(), c.recNo);
    EXPECT_EQ(db.eof(), c.eof);
    EXPECT_EQ(db.bof(), c.bof);
    // No case reports an error, not even the moves that run past an end.
    EXPECT_TRUE(errors.isEmpty());
}

// goTo(9) on five records lands on 6 = recCount()+1 with eof set, while goTo(2) lands on the
// deleted record 2 even though skips pass over it.
INSTANTIATE_TEST_SUITE_P(Cases, MoveTest,
    ::testing::Values(MoveCase { "goTop", [](DBServer &db) { db.goTop(); }, 1, false, false },
        MoveCase { "goBottom", [](DBServer &db) { db.goBottom(); }, 5, false, false },
        MoveCase { "skipBackFromFirstStays",
            [](DBServer &db) {
                db.goTop();
                // From record 1 a step back stays on 1 and sets bof instead of leaving the table.
                db.skip(-1);
            },
            1, false, true },
        MoveCase { "skipPastLast",
            [](DBServer &db) {
                db.goBottom();
                db.skip();
            },
            6, true, false },
        MoveCase { "skipBackFromEof",
            [](DBServer &db) {
                db.goBottom();
                db.skip();
                // One step back from the blank record 6 reaches 5 and clears eof.
                db.skip(-1);
            },
            5, false, false },
        MoveCase { "skipSeveral",
            [](DBServer &db) {
                db.goTop();
                db.skip(3);
            },
            4, false, false },
        MoveCase { "skipTooMany",
            [](DBServer &db) {
                db.goTop();
                // Ten steps from 1 stop at 6, the record past the end.
                db.skip(10);
            },
            6, true, false },
        MoveCase { "skipOverDeleted",
            [](DBServer &db) {
                dropTwo(db);
                db.goTop();
                // The hidden record 2 is passed, so one step from 1 reaches 3.
                db.skip();
            },
            3, false, false },
        MoveCase { "skipBackOverDeleted",
            [](DBServer &db) {
                dropTwo(db);
                db.goTo(3);
                // Going back from 3 passes the deleted 2 and lands on 1.
                db.skip(-1);
            },
            1, false, false },
        MoveCase { "goToOutOfRange", [](DBServer &db) { db.goTo(9); }, 6, true, false },
        MoveCase { "goToDeletedIsAllowed", [](DBServer &db) { dropTwo(db); }, 2, false, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CoreTest, DeletedRecordsAreVisibleWhenTheSettingSaysSo)
{
    createTable("Vedi.dbf", kMixed);
    DBServer db("Vedi.dbf");
    ASSERT_TRUE(db.append());
    ASSERT_TRUE(db.deleteRecord());
    ASSERT_TRUE(db.append());
    // With deleted records shown, goTop lands on the deleted record 1, and recall undeletes it.
    RuntimeSettings::setDeleted(false);
    db.goTop();
    EXPECT_EQ(db.recNo(), 1);
    EXPECT_TRUE(db.deleted());
    EXPECT_TRUE(db.recall());
    // Hidden again, record 1 is still the top, because it is no longer deleted.
    RuntimeSettings::setDeleted(true);
    db.goTop();
    EXPECT_EQ(db.recNo(), 1); // recalled: visible again
    EXPECT_FALSE(db.deleted());
}

TEST_F(CoreTest, FieldAliasReachesTheField)
{
    createTable("Alias.dbf", kMixed);
    DBServer db("Alias.dbf");
    // The alias is matched without regard to case, while fieldName still gives the real name.
    db.setFieldAlias(2, "Importo");
    EXPECT_EQ(db.fieldPos("IMPORTO"), 2);
    EXPECT_EQ(db.fieldName(2), "VALORE");
    ASSERT_TRUE(db.append());
    EXPECT_TRUE(db.fieldPut("Importo", 4));
    EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), 4.0);
}

TEST_F(CoreTest, WrongValuesAreRefusedAndReported)
{
    createTable("Tipi.dbf", kMixed);
    DBServer db("Tipi.dbf");
    ASSERT_TRUE(db.append());
    // Text that is not a number, 31 February, an unknown name and position 0 are each refused with
    // one error, four in all.
    EXPECT_FALSE(db.fieldPut("VALORE", "dodici"));
    EXPECT_FALSE(db.fieldPut("GIORNO", "31/02/2024"));
    EXPECT_FALSE(db.fieldPut("NESSUNO", 1));
    EXPECT_FALSE(db.fieldPut(0, 1));
    EXPECT_EQ(errors.size(), 4);
    EXPECT_FALSE(db.status().isEmpty());
    EXPECT_TRUE(db.fieldPut("GIORNO", "01/02/2024")); // date text is read as dd/mm/yyyy
    EXPECT_EQ(db.fieldGet("GIORNO").toDate(), QDate(2024, 2, 1));
    // A null QDate is taken as a blank date.
    EXPECT_TRUE(db.fieldPut("GIORNO", QDate()));
    EXPECT_TRUE(db.fieldGet("GIORNO").toDate().isNull());
}

TEST_F(CoreTest, TableNameWithoutExtensionFindsTheDbfFile)
{
    createTable("Temperature.dbf", kMixed);
    // A bare name, in another case, finds the .dbf file.
    DBServer db("TEMPERATURE");
    EXPECT_TRUE(db.isOpen());
}

TEST_F(CoreTest, SyncPutsAppendedRecordsAndTheirCountInTheFile)
{
    createTable("Sync.dbf", kMixed);
    DBServer db("Sync.dbf");
    ASSERT_TRUE(db.append());
    EXPECT_TRUE(db.fieldPut("NOME", QStringLiteral("Adria")));
    ASSERT_TRUE(db.append());
    EXPECT_TRUE(db.sync());
    // The header's count is on the file itself, not only in this server.
    QFile file(db.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Bytes 4 to 7 of the header hold the record count as a little-endian 32-bit number.
    const QByteArray head = file.read(8);
    EXPECT_EQ(qFromLittleEndian<quint32>(head.constData() + 4), 2u);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CoreTest, SyncOfAClosedServerFails)
{
    // A default-constructed server has no table to sync.
    DBServer db;
    EXPECT_FALSE(db.sync());
}

// The rows a grid lists are the records a walk visits, with deleted records
// hidden or shown, appended ones (pending or written by another server)
// included, and an empty or unopened table listing none.
TEST_F(CoreTest, LiveRecordsAreWhatAWalkVisits)
{
    createTable("Righe.dbf", kMixed);
    DBServer db("Righe.dbf");
    DBServer none;
    EXPECT_TRUE(none.liveRecords().empty());
    EXPECT_TRUE(db.liveRecords().empty());
    for (int i = 0; i < 2000; ++i) // more than one read-ahead block
        ASSERT_TRUE(db.append());
    ASSERT_TRUE(db.commit());
    // Four of the 2000 records are deleted: the first two, one in the middle and the next to last.
    for (int r : { 1, 2, 700, 1999 }) {
        ASSERT_TRUE(db.goTo(r));
        ASSERT_TRUE(db.deleteRecord());
    }
    DBServer other("Righe.dbf");
    ASSERT_TRUE(other.append()); // record 2001, not yet written to the file
    const auto walk = [&db] {
        std::vector<int> visited;
        for (db.goTop(); !db.eof(); db.skip())
            visited.push_back(db.recNo());
        return visited;
    };
    for (const bool hidden : { true, false }) {
        RuntimeSettings::setDeleted(hidden);
        const std::vector<int> live = db.liveRecords();
        EXPECT_EQ(live, walk()) << "deleted hidden: " << hidden;
        // Hidden: 2000 - 4 + 1 pending = 1997 records. Shown: all 2001.
        EXPECT_EQ(live.size(), hidden ? 1997u : 2001u);
        // The other server's pending append, 2001, is listed by db too, and comes last.
        EXPECT_EQ(live.back(), 2001);
    }
    // Deleted records are hidden again for the tests that follow.
    RuntimeSettings::setDeleted(true);
}
