/*
 * Checks that the bytes of the current record can be saved with recordBytes and written back whole
 * with restoreRecord. The fixture table has three rows, holding riga1 to riga3, 1.5 times the row
 * number, and 1 to 3 May 2024. Restores must also be refused wherever a field write would be.
 */
#include "dbf_fixture.h"

#include <QDate>

// A caller that rewrites several fields of a record keeps its bytes first and
// puts them back whole when the table refuses one of the values.
namespace {
const DBStructure kDay
    = { { "NOME", 'C', 6, 0 }, { "VALORE", 'N', 5, 1 }, { "GIORNO", 'D', 8, 0 } };
} // namespace

class RecordCopyTest : public DbfTest
{
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        path = createTable("Copia.dbf", kDay);
        DBServer db(path);
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(db.append());
            ASSERT_TRUE(db.fieldPut("NOME", QStringLiteral("riga%1").arg(i)));
            ASSERT_TRUE(db.fieldPut("VALORE", i * 1.5));
            ASSERT_TRUE(db.fieldPut("GIORNO", QDate(2024, 5, i)));
        }
    }
    QString path;
};

TEST_F(RecordCopyTest, RestoredBytesUndoEveryChangeAndAreWrittenBack)
{
    {
        DBServer db(path);
        ASSERT_TRUE(db.goTo(2));
        const QByteArray before = db.recordBytes();
        // The record is one deletion flag byte followed by the field widths 6, 5 and 8. A space in
        // the flag marks a live record.
        EXPECT_EQ(before.size(), 1 + 6 + 5 + 8);
        EXPECT_EQ(before.at(0), ' ');
        ASSERT_TRUE(db.fieldPut("NOME", QStringLiteral("altro")));
        ASSERT_TRUE(db.fieldPut("VALORE", 99.9));
        // 123456.0 does not fit in five characters with one decimal, so this write fails.
        EXPECT_FALSE(db.fieldPut("VALORE", 123456.0)); // too wide: the caller gives up
        ASSERT_TRUE(db.restoreRecord(before));
        EXPECT_EQ(db.recordBytes(), before);
        EXPECT_EQ(db.fieldGet("NOME").toString(), QStringLiteral("riga2 "));
        EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), 3.0);
        // Moving off the record writes the restored bytes back, and the reopened server below
        // reads them.
        db.skip(1);
    }
    DBServer db(path);
    ASSERT_TRUE(db.goTo(2));
    EXPECT_EQ(db.fieldGet("NOME").toString(), QStringLiteral("riga2 "));
    EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), 3.0);
    EXPECT_EQ(db.fieldGet("GIORNO").toDate(), QDate(2024, 5, 2));
}

TEST_F(RecordCopyTest, ARestoreIsRefusedWhereAWriteWouldBe)
{
    DBServer db(path);
    ASSERT_TRUE(db.goTo(1));
    const QByteArray first = db.recordBytes();

    errors.clear();
    // A copy one byte short of the record size is refused and leaves the record unchanged.
    EXPECT_FALSE(db.restoreRecord(first.left(first.size() - 1)));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(db.recordBytes(), first);

    db.goBottom();
    db.skip(1); // EOF: no current record
    errors.clear();
    EXPECT_FALSE(db.restoreRecord(first));
    EXPECT_EQ(errors.size(), 1);

    // Opened read-only, so its restore is refused and record 3 keeps riga3.
    DBServer reader(path, std::nullopt, true);
    ASSERT_TRUE(reader.goTo(3));
    errors.clear();
    EXPECT_FALSE(reader.restoreRecord(first));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(reader.fieldGet("NOME").toString(), QStringLiteral("riga3 "));

    DBServer closed;
    EXPECT_TRUE(closed.recordBytes().isEmpty());
    EXPECT_FALSE(closed.restoreRecord(first));
}
