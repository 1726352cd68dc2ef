#include "dbf_fixture.h"

// Texts read again and again from a field (a code, an advice) are handed out
// shared, yet every read gives the text of the record it is on: more
// distinct texts than are kept, texts of equal length, accented letters, and
// a text just changed by a write.
class TextReadTest : public DbfTest
{
};

TEST_F(TextReadTest, EveryRecordReadsItsOwnText)
{
    const QString path = createTable("Testi.dbf", { { "PDF", 'C', 5, 0 }, { "N", 'N', 3, 0 } });
    const QStringList values = { "ASS", "120", "ASS", "Forlì", "120", "Forlá", "xyz", "abc", "def",
        "ASS", "ghi", "Forlì" };
    {
        DBServer db(path);
        for (int i = 0; i < values.size(); ++i) {
            ASSERT_TRUE(db.append());
            ASSERT_TRUE(db.fieldPut("PDF", values[i]));
            ASSERT_TRUE(db.fieldPut("N", i));
        }
    }
    DBServer db(path);
    for (int pass = 0; pass < 2; ++pass) {
        int i = 0;
        for (db.goTop(); !db.eof(); db.skip(), ++i) {
            ASSERT_LT(i, values.size());
            EXPECT_EQ(db.fieldGet(1).toString(), values[i].leftJustified(5)) << i;
            EXPECT_EQ(db.fieldGet(2).toInt(), i);
        }
        EXPECT_EQ(i, values.size());
    }
    ASSERT_TRUE(db.goTo(4));
    EXPECT_EQ(db.fieldGet("PDF").toString(), QStringLiteral("Forlì"));
    ASSERT_TRUE(db.fieldPut("PDF", QStringLiteral("Forlà")));
    EXPECT_EQ(db.fieldGet("PDF").toString(), QStringLiteral("Forlà"));
    DBServer other(path);
    ASSERT_TRUE(other.goTo(4));
    EXPECT_EQ(other.fieldGet("PDF").toString(), QStringLiteral("Forlì"));
    db.skip();
    EXPECT_EQ(other.fieldGet("PDF").toString(), QStringLiteral("Forlà"));
}
