#include "dbf_fixture.h"
#include "runtime/RuntimeSettings.h"

#include <QDate>

namespace {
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
    EXPECT_EQ(db.recNo(), 1);
    db.goBottom();
    EXPECT_TRUE(db.bof());
    EXPECT_TRUE(db.eof());
    EXPECT_EQ(db.fieldGet("NOME").toString(), QString(10, ' '));
    EXPECT_EQ(db.fieldGet("VALORE").toDouble(), 0.0);
    EXPECT_TRUE(db.fieldGet("GIORNO").toDate().isNull());
    EXPECT_FALSE(db.fieldPut("NOME", "x")); // the phantom record refuses writes
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(CoreTest, AppendReadRoundTripOfEveryType)
{
    createTable("Misto.dbf", kMixed);
    {
        DBServer db("misto.DBF");
        ASSERT_TRUE(db.isOpen());
        ASSERT_TRUE(db.append());
        EXPECT_TRUE(db.fieldPut("NOME", QStringLiteral("Forlì")));
        EXPECT_TRUE(db.fieldPut("VALORE", -12.345));
        EXPECT_TRUE(db.fieldPut("GIORNO", QDate(2024, 2, 29)));
        EXPECT_TRUE(db.fieldPut("FLAG", true));
        ASSERT_TRUE(db.append());
        EXPECT_EQ(db.recNo(), 2);
        EXPECT_TRUE(db.commit());
    }
    DBServer db("Misto.dbf");
    EXPECT_EQ(db.recCount(), 2);
    EXPECT_EQ(db.fieldGet(1).toString(), QStringLiteral("Forlì     "));
    EXPECT_DOUBLE_EQ(db.fieldGet(2).toDouble(), -12.35);
    EXPECT_EQ(db.fieldGet(3).toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(db.fieldGet(4).toBool());
    db.skip();
    EXPECT_FALSE(db.eof());
    EXPECT_TRUE(db.fieldGet(3).toDate().isNull());
    EXPECT_FALSE(db.fieldGet(4).toBool());
    db.skip();
    EXPECT_TRUE(db.eof());
    EXPECT_EQ(db.recNo(), 3);
}

TEST_F(CoreTest, ChangedRecordIsWrittenBackWhenTheCursorMoves)
{
    createTable("Mosse.dbf", kMixed);
    DBServer db("Mosse.dbf");
    for (int i = 1; i <= 3; ++i) {
        db.append();
        db.fieldPut("VALORE", i);
    }
    db.goTop();
    db.fieldPut("VALORE", 10);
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
        db.append();
        db.fieldPut("VALORE", i);
    }
    db.goTo(2);
    EXPECT_TRUE(db.deleteRecord());
    EXPECT_TRUE(db.deleted());
    db.goTo(4);
    db.deleteRecord();
    QList<double> seen;
    for (db.goTop(); !db.eof(); db.skip())
        seen << db.fieldGet("VALORE").toDouble();
    EXPECT_EQ(seen, (QList<double> { 1, 3 }));
    db.goBottom();
    EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), 3.0);

    ASSERT_TRUE(db.pack());
    EXPECT_EQ(db.recCount(), 2);
    db.goBottom();
    EXPECT_EQ(db.recNo(), 2);
    EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), 3.0);
}

TEST_F(CoreTest, FailedOpenIsHarmless)
{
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
    EXPECT_EQ(db.fieldPos("valore"), 2);
    EXPECT_EQ(db.fieldPos("NIENTE"), 0);
    EXPECT_FALSE(db.fieldGet("NIENTE").isValid());
    EXPECT_FALSE(db.fieldGet(0).isValid());
    EXPECT_FALSE(db.fieldGet(99).isValid());
    EXPECT_EQ(db.dbStruct(), kMixed);
}
