#include "dbf_fixture.h"

#include <QFile>

// A value whose text is damaged reads as null and is said once, with the
// table, the record and the field: never 0, never a blank date.
namespace {
struct DamagedCase
{
    const char *text; // as stored in the field
    char type;
    bool damaged;
    QVariant value; // when not damaged
};

void PrintTo(const DamagedCase &c, std::ostream *os)
{
    *os << c.type << " \"" << c.text << "\"";
}
} // namespace

class StrictReadTest : public DbfTest, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(StrictReadTest, ReadsOnlyWhatIsThere)
{
    const DamagedCase &c = GetParam();
    const bool number = c.type == 'N';
    const QString path = createTable("Tabella.dbf",
        { { "NOME", 'C', 4, 0 },
            number ? DBField { "VALORE", 'N', 10, 2 } : DBField { "VALORE", 'D', 8, 0 } });
    {
        DBServer db(path);
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.append());
    }
    // The text goes straight into record 2 of the file, as damage would put it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const int headerLength = 32 + 2 * 32 + 1;
    const int recordLength = 1 + 4 + (number ? 10 : 8);
    QByteArray text = QByteArray(c.text).leftJustified(number ? 10 : 8, ' ', true);
    if (number)
        text = QByteArray(c.text).rightJustified(10, ' ', true);
    f.seek(headerLength + recordLength + 5);
    f.write(text);
    f.close();

    DBServer db(path);
    ASSERT_TRUE(db.goTo(2));
    errors.clear();
    const QVariant v = db.fieldGet("VALORE");
    (void)db.fieldGet("VALORE"); // a second read says nothing more
    if (c.damaged) {
        EXPECT_FALSE(v.isValid());
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first().left(37), "Tabella Tabella.dbf danneggiata al re");
        EXPECT_TRUE(errors.first().contains("record 2")) << errors.first().toStdString();
        EXPECT_TRUE(errors.first().contains("VALORE")) << errors.first().toStdString();
        EXPECT_FALSE(db.status().isEmpty());
    } else {
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(v, c.value);
    }
    // A check of the whole table finds the same record, leaving the cursor.
    EXPECT_EQ(db.firstUnreadableRecord(), c.damaged ? 2 : 0);
    EXPECT_EQ(db.firstUnreadableRecord(2), c.damaged ? 2 : 0);
    EXPECT_EQ(db.firstUnreadableRecord(3), 0);
    EXPECT_EQ(db.recNo(), 2);
}

INSTANTIATE_TEST_SUITE_P(Fields, StrictReadTest,
    ::testing::Values(DamagedCase { "12.50", 'N', false, 12.5 },
        DamagedCase { "-3", 'N', false, -3.0 }, DamagedCase { "", 'N', false, 0.0 },
        DamagedCase { "12x.5", 'N', true, {} }, DamagedCase { "1,50", 'N', true, {} },
        DamagedCase { "abc", 'N', true, {} }, DamagedCase { "12abc", 'N', true, {} },
        DamagedCase { "1e5", 'N', true, {} }, DamagedCase { "**********", 'N', true, {} },
        DamagedCase { "20240301", 'D', false, QDate(2024, 3, 1) },
        DamagedCase { "", 'D', false, QDate() }, DamagedCase { "20240231", 'D', true, {} },
        DamagedCase { "2024O301", 'D', true, {} }, DamagedCase { "ieri", 'D', true, {} }));

class FieldNameTest : public DbfTest
{
};

TEST_F(FieldNameTest, AMisspeltNameIsSaidNotReadAsEmpty)
{
    const QString path = createTable("Nomi.dbf", { { "MAX", 'N', 4, 1 } });
    DBServer db(path);
    ASSERT_TRUE(db.append());
    ASSERT_TRUE(db.fieldPut("MAX", 21.5));
    errors.clear();
    EXPECT_FALSE(db.fieldGet("MASS").isValid());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), "La tabella Nomi.dbf non ha il campo MASS.");
    EXPECT_DOUBLE_EQ(db.fieldGet("max").toDouble(), 21.5);
}

class WholeTableCheckTest : public DbfTest
{
};

// Deleted records are not looked at; the first damaged live one is found
// however far it lies, and a table without one gives 0.
TEST_F(WholeTableCheckTest, FindsTheFirstDamagedLiveRecord)
{
    const QString path = createTable("Controllo.dbf", { { "MAX", 'N', 5, 1 } });
    {
        DBServer db(path);
        for (int i = 0; i < 600; ++i) {
            ASSERT_TRUE(db.append());
            ASSERT_TRUE(db.fieldPut("MAX", 20.5));
        }
        ASSERT_TRUE(db.goTo(3));
        ASSERT_TRUE(db.deleteRecord());
    }
    const auto damage = [&path](int record) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(32 + 32 + 1 + qint64(record - 1) * 6 + 1);
        f.write(" 2x.5");
    };
    EXPECT_EQ(DBServer(path).firstUnreadableRecord(), 0);
    damage(3);
    EXPECT_EQ(DBServer(path).firstUnreadableRecord(), 0); // deleted
    damage(577);
    damage(599);
    DBServer db(path);
    EXPECT_EQ(db.firstUnreadableRecord(), 577);
    EXPECT_EQ(db.firstUnreadableRecord(578), 599);
    EXPECT_EQ(db.firstUnreadableRecord(600), 0);
}
