/*
 * Tests DBServer's whole-table operations: appendDelimited importing comma-separated text, copyDB,
 * DBFileSpec creation, zap, and how numbers are fitted into N fields. The kStaging table of four
 * character fields lets imported cells be checked as the stored text, with rows reading every live
 * record as strings. Import tests also check the notified signal and the fixture's error list. One
 * group uses FileSizeLimit to make writes fail part-way, after which every appended record must be
 * taken back from both the table and its index.
 */
#include "dbf_fixture.h"
#include "runtime/SystemErrorText.h"

#include "FileSizeLimit.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {
// All character fields, 3, 10, 5 and 5 wide, so cells are stored as text padded or cut to those
// widths.
const DBStructure kStaging = { { "NPROG", 'C', 3, 0 }, { "DATA", 'C', 10, 0 }, { "MAX", 'C', 5, 0 },
    { "MIN", 'C', 5, 0 } };

void writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Collects each live record as strings in field order; fieldGet is indexed from 1 here. Leaves the
// cursor at end of file.
QList<QStringList> rows(DBServer &db)
{
    QList<QStringList> out;
    for (db.goTop(); !db.eof(); db.skip()) {
        QStringList r;
        for (int i = 1; i <= db.fieldCount(); ++i)
            r << db.fieldGet(i).toString();
        out << r;
    }
    return out;
}
} // namespace

class BulkTest : public DbfTest
{
};

struct DelimitedCase
{
    const char *name;
    QByteArray text;
    QList<QStringList> expected;
};

class DelimitedTest : public BulkTest, public ::testing::WithParamInterface<DelimitedCase>
{
};

TEST_P(DelimitedTest, AppendsOneRecordPerLine)
{
    const DelimitedCase &c = GetParam();
    const QString table = createTable("Appoggio.dbf", kStaging);
    writeText(folder() + "dati.csv", c.text);
    DBServer db(table);
    QSignalSpy spy(&db, &DBServer::notified);
    // appendDelimited returns the number of records appended, one per non-empty line, so an empty
    // file gives 0.
    EXPECT_EQ(db.appendDelimited(folder() + "dati.csv"), c.expected.size());
    EXPECT_EQ(rows(db), c.expected);
    // notified must have carried NotifyFileChange at least once during the import.
    EXPECT_TRUE(spy.contains(QList<QVariant> { int(NotifyFileChange) }));
}

// Each cell is padded with blanks or cut to its field width: "10.5" in MAX becomes "10.5 " and
// "12345" in NPROG becomes "123". Missing cells are all blanks, and a header line is imported like
// any data line.
INSTANTIATE_TEST_SUITE_P(Cases, DelimitedTest,
    ::testing::Values(DelimitedCase { "plain", "1,01/01/2024,10.5,2.0\n2,02/01/2024,11,3\n",
                          { { "1  ", "01/01/2024", "10.5 ", "2.0  " },
                              { "2  ", "02/01/2024", "11   ", "3    " } } },
        DelimitedCase { "short cells are padded, missing cells blank", "7,x\n",
            { { "7  ", "x         ", "     ", "     " } } },
        DelimitedCase { "long cells are cut", "12345,01/01/2024 extra,123456789,1\n",
            { { "123", "01/01/2024", "12345", "1    " } } },
        DelimitedCase { "quoted cells keep commas and quotes", "\"1\",\"a,b\",\"x\"\"y\",4\n",
            { { "1  ", "a,b       ", "x\"y  ", "4    " } } },
        DelimitedCase { "CRLF and a final empty line", "1,a,b,c\r\n2,d,e,f\r\n\r\n",
            { { "1  ", "a         ", "b    ", "c    " },
                { "2  ", "d         ", "e    ", "f    " } } },
        DelimitedCase { "header line is a record too", "NPROG,DATA,MAX,MIN\n",
            { { "NPR", "DATA      ", "MAX  ", "MIN  " } } },
        DelimitedCase { "empty file", "", {} }),
    [](const auto &info) {
        // Turns a case's description into a test name by replacing every character outside letters
        // and digits with '_'.
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        return n.toStdString();
    });

TEST_F(BulkTest, DelimitedCellsConvertToTypedFields)
{
    const QString table = createTable(
        "Tipi.dbf", { { "DATA", 'D', 8, 0 }, { "PREC", 'N', 5, 1 }, { "NOTE", 'C', 4, 0 } });
    // Both dd/mm/yyyy and yyyymmdd dates are taken. "città" is cut to four characters for the
    // 4-wide NOTE field.
    writeText(folder() + "p.csv", "01/03/2024,12.25,città\n20240302,123.456,x\nxx/yy,abc,z\n");
    DBServer db(table);
    EXPECT_EQ(db.appendDelimited(folder() + "p.csv"), 3);
    db.goTop();
    EXPECT_EQ(db.fieldGet("DATA").toDate(), QDate(2024, 3, 1));
    // 12.25 into one decimal is stored as 12.3.
    EXPECT_DOUBLE_EQ(db.fieldGet("PREC").toDouble(), 12.3);
    EXPECT_EQ(db.fieldGet("NOTE").toString(), QStringLiteral("citt"));
    db.skip();
    EXPECT_EQ(db.fieldGet("DATA").toDate(), QDate(2024, 3, 2));
    EXPECT_DOUBLE_EQ(db.fieldGet("PREC").toDouble(), 123.4); // cut to five characters first
    db.skip();
    EXPECT_TRUE(db.fieldGet("DATA").toDate().isNull()); // a bad date is left blank
    // "abc" gives 0 without a report of its own: the single error is the bad date's.
    EXPECT_DOUBLE_EQ(db.fieldGet("PREC").toDouble(), 0.0);
    EXPECT_EQ(errors.size(), 1); // and reported, with the line
    EXPECT_TRUE(errors.value(0).contains("riga 3"));
}

TEST_F(BulkTest, AppendDelimitedOfAMissingFileFails)
{
    DBServer db(createTable("A.dbf", kStaging));
    // A file that cannot be read gives -1, leaves the table empty and is reported once.
    EXPECT_EQ(db.appendDelimited(folder() + "manca.csv"), -1);
    EXPECT_EQ(db.recCount(), 0);
    EXPECT_EQ(errors.size(), 1);
}

namespace {
struct FailedAppendCase
{
    const char *name;
    int lines; // appended by the text file
    int room; // bytes the file may still grow by
};
} // namespace

class FailedAppendTest : public BulkTest, public ::testing::WithParamInterface<FailedAppendCase>
{
};

TEST_P(FailedAppendTest, AFailurePartWayTakesBackEveryAppendedRecord)
{
    const FailedAppendCase &c = GetParam();
    // Two committed records, with NPROG "1" and "2", are the state every failed import must return
    // to.
    const QString table = createTable("Appoggio.dbf", kStaging);
    {
        DBServer db(table);
        for (const char *n : { "1", "2" }) {
            ASSERT_TRUE(db.append());
            ASSERT_TRUE(db.fieldPut("NPROG", QString::fromLatin1(n)));
        }
        ASSERT_TRUE(db.commit());
    }
    QByteArray text;
    for (int i = 0; i < c.lines; ++i)
        text += QByteArray::number(100 + i % 800) + ",01/01/2024,10.5,2.0\n";
    writeText(folder() + "dati.csv", text);
    const QByteArray before = fileBytes(table);

    DBServer db(table);
    // The index over NPROG must also lose every key the import added.
    ASSERT_TRUE(db.createIndex(folder() + "Appoggio.ntx", "NPROG"));
    QSignalSpy spy(&db, &DBServer::notified);
    int appended = 0;
    {
        // The limit holds only inside this block, letting the table grow by c.room bytes past its
        // size before the import.
        FileSizeLimit limit(before.size() + c.room);
        appended = db.appendDelimited(folder() + "dati.csv");
    }
    EXPECT_EQ(appended, -1);
    EXPECT_EQ(db.recCount(), 2);
    EXPECT_FALSE(db.status().isEmpty());
    // The table or its index, whichever write the disk refused first.
    EXPECT_TRUE(db.status().contains("Appoggio.dbf") || db.status().contains("Appoggio.ntx"))
        << db.status().toStdString();
    EXPECT_TRUE(db.status().contains(kDiskFullText)) << db.status().toStdString();
    EXPECT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(spy.contains(QList<QVariant> { int(NotifyFileChange) }));
    // The order holds only the records that are left.
    EXPECT_FALSE(db.seek(QStringLiteral("100")));
    EXPECT_TRUE(db.seek(QStringLiteral("2")));
    db.close();
    // The file is as it was: header count, records and end, the day of the
    // last change aside.
    const QByteArray after = fileBytes(table);
    ASSERT_EQ(after.size(), before.size());
    // Bytes 0 to 3, the format byte and the date of the last change, are left out. From the count
    // onward the file must be identical.
    EXPECT_EQ(after.mid(4), before.mid(4));
    DBServer reopened(table);
    EXPECT_EQ(reopened.recCount(), 2);
    EXPECT_TRUE(reopened.damage().isEmpty()) << reopened.damage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedAppendTest,
    ::testing::Values(
        // The write of the last few records, at the end, is cut half-way.
        FailedAppendCase { "AtTheFinalWrite", 5, 30 },
        // A full buffer of records is written in the middle of the text.
        FailedAppendCase { "WhileWritingABufferMidway", 12000, 100 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BulkTest, CopyDbLeavesOutDeletedRecordsAndReplacesTheTarget)
{
    DBServer db(createTable("Utente1.irr", balanceFields()));
    for (int day = 1; day <= 4; ++day) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("NPROG", day));
        ASSERT_TRUE(db.fieldPut("DATA", QDate(2024, 1, day)));
        ASSERT_TRUE(db.fieldPut("RISULTATO", "*   ASPETTA"));
    }
    // Record 2 is deleted, so the copy holds days 1, 3 and 4.
    db.goTo(2);
    ASSERT_TRUE(db.deleteRecord());
    // An existing Copia.SAV with another structure must be replaced, not added to.
    createTable("Copia.SAV", { { "X", 'C', 1, 0 } }); // something already there
    ASSERT_TRUE(db.copyDB(folder() + "Copia.SAV"));

    // Opened under different letter case than it was written; the test expects it to name the same
    // file.
    DBServer copy(folder() + "copia.sav");
    ASSERT_TRUE(copy.isOpen());
    EXPECT_EQ(copy.dbStruct(), balanceFields());
    EXPECT_EQ(copy.recCount(), 3);
    QList<int> days;
    for (copy.goTop(); !copy.eof(); copy.skip())
        days << copy.fieldGet("NPROG").toInt();
    EXPECT_EQ(days, (QList<int> { 1, 3, 4 }));
    copy.goTop();
    // The copied text keeps its trailing blanks out to the field's width.
    EXPECT_EQ(copy.fieldGet("RISULTATO").toString(), "*   ASPETTA  ");
    // Only Utente1.irr and Copia.SAV remain in the folder.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 2); // no temporary left behind
}

TEST_F(BulkTest, CopyDbWithChosenFields)
{
    DBServer db(createTable("Utente2.irr", balanceFields()));
    ASSERT_TRUE(db.append());
    ASSERT_TRUE(db.fieldPut("DATA", QDate(2024, 5, 1)));
    ASSERT_TRUE(db.fieldPut("DEFICIT", -12.5));
    // Chosen fields are copied in the order listed, each keeping its own definition.
    ASSERT_TRUE(db.copyDB(folder() + "Excel.dbf", { "DEFICIT", "DATA" }));
    DBServer copy(folder() + "Excel.dbf");
    EXPECT_EQ(copy.dbStruct(), (DBStructure { { "DEFICIT", 'N', 8, 2 }, { "DATA", 'D', 8, 0 } }));
    EXPECT_DOUBLE_EQ(copy.fieldGet(1).toDouble(), -12.5);
    EXPECT_EQ(copy.fieldGet(2).toDate(), QDate(2024, 5, 1));
    // An unknown field name makes the copy fail.
    EXPECT_FALSE(db.copyDB(folder() + "Bad.dbf", { "NIENTE" }));
}

TEST_F(BulkTest, CopyDbRefusesAnOpenTargetAndItself)
{
    DBServer db(createTable("Src.dbf", kStaging));
    DBServer busy(createTable("Busy.dbf", kStaging));
    EXPECT_FALSE(db.copyDB(folder() + "Busy.dbf"));
    // The source's own name in other letter case is refused as the source itself. Both refusals
    // are reported.
    EXPECT_FALSE(db.copyDB(folder() + "SRC.DBF"));
    EXPECT_EQ(errors.size(), 2);
}

struct NumberCase
{
    int length;
    int decimals;
    double value;
    const char *stored; // nullptr: refused
};

class NumberFitTest : public BulkTest, public ::testing::WithParamInterface<NumberCase>
{
};

TEST_P(NumberFitTest, NumbersNeverSpillIntoTheNextField)
{
    const NumberCase c = GetParam();
    const QString path
        = createTable("Num.dbf", { { "N", 'N', c.length, c.decimals }, { "NEXT", 'C', 2, 0 } });
    {
        DBServer db(path);
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("NEXT", "ok"));
        EXPECT_EQ(db.fieldPut("N", c.value), c.stored != nullptr);
        ASSERT_TRUE(db.commit());
    }
    const QByteArray bytes = fileBytes(path);
    const int data = 32 + 2 * 32 + 1;
    // Data starts after the 97-byte header (32 + 2 * 32 + 1), and N begins one byte later, after
    // the deletion flag.
    const QByteArray field = bytes.mid(data + 1, c.length);
    if (c.stored)
        EXPECT_EQ(field, QByteArray(c.stored));
    else
        EXPECT_EQ(field, QByteArray(c.length, ' '));
    // NEXT must still hold "ok" whatever was or was not written into N.
    EXPECT_EQ(bytes.mid(data + 1 + c.length, 2), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberFitTest,
    ::testing::Values(NumberCase { 4, 1, -10.0, " -10" }, NumberCase { 4, 1, 9.95, "10.0" },
        NumberCase { 4, 1, -9.95, " -10" }, NumberCase { 4, 1, 12.34, "12.3" },
        NumberCase { 4, 1, 1234.0, "1234" }, NumberCase { 4, 1, 12345.0, nullptr },
        NumberCase { 7, 2, 2.675, "   2.68" }, NumberCase { 7, 2, -2.675, "  -2.68" },
        NumberCase { 7, 2, 1.005, "   1.01" }, NumberCase { 3, 0, 0.5, "  1" },
        NumberCase { 3, 0, -0.4, "  0" }, NumberCase { 8, 2, -1234.5, "-1234.50" },
        NumberCase { 3, 0, 1000, nullptr }));

TEST_F(BulkTest, CreateRefusesBadFieldsAndReplacesAnExistingFile)
{
    DBFileSpec spec;
    // Each of these is refused: no fields, an over-long name, an unknown type, 3 decimals in a
    // width of 4, and two names equal but for case. None leaves a file behind.
    EXPECT_FALSE(spec.create(folder() + "Bad.dbf", {}));
    EXPECT_FALSE(spec.create(folder() + "Bad.dbf", { { "NOME TROPPO LUNGO", 'C', 5, 0 } }));
    EXPECT_FALSE(spec.create(folder() + "Bad.dbf", { { "A", 'X', 5, 0 } }));
    EXPECT_FALSE(spec.create(folder() + "Bad.dbf", { { "A", 'N', 4, 3 } }));
    EXPECT_FALSE(spec.create(folder() + "Bad.dbf", { { "A", 'C', 5, 0 }, { "a", 'C', 5, 0 } }));
    EXPECT_FALSE(spec.error().isEmpty());
    EXPECT_FALSE(QFile::exists(folder() + "Bad.dbf"));

    const QString path = createTable("Due.dbf", kStaging);
    {
        DBServer db(path);
        ASSERT_TRUE(db.append());
    }
    // Replacing a closed table that holds a record gives an empty table of the new structure.
    ASSERT_TRUE(spec.create(path, { { "SOLO", 'C', 1, 0 } }));
    DBServer db(path);
    EXPECT_EQ(db.recCount(), 0);
    EXPECT_EQ(db.fieldCount(), 1);
    EXPECT_FALSE(spec.create(path, kStaging)); // open now: not replaced under its user
    EXPECT_EQ(db.fieldCount(), 1);
}

TEST_F(BulkTest, ZapEmptiesTheTable)
{
    DBServer db(createTable("Z.dbf", kStaging));
    ASSERT_TRUE(db.append());
    ASSERT_TRUE(db.append());
    // zap leaves the table open with no records and the cursor at end of file.
    ASSERT_TRUE(db.zap());
    EXPECT_EQ(db.recCount(), 0);
    EXPECT_TRUE(db.eof());
}
