/*
 * Opens tables built by rawTable with shapes the driver's own creator is not used for here: a
 * 40-wide number and dates 6 and 10 long. Each must be either fully handled through read, write,
 * index and import, or refused at open with a message naming the file and field, after which every
 * operation fails. Further tests drive skip with the extreme int counts, and patch header counts
 * so they disagree with the data, checking that the damage is named once per open file.
 */
#include "FileBytes.h"
#include "dbf_fixture.h"

#include <QFile>
#include <QtEndian>
#include <climits>

// Tables written by other programs may carry structures our own creator never
// makes: wide numbers, dates of odd length. The driver must either handle
// them completely or refuse them at open, never write outside a field.
namespace {
struct RawField
{
    const char *name;
    char type;
    int length;
    int decimals;
};

// The header length is 32 + 32 per field + 1, and the record length is 1 for the deletion flag
// plus each field's length. The count is the number of records passed; callers overwrite it where
// they need a mismatch.
QByteArray rawTable(const QList<RawField> &fields, const QList<QByteArray> &records)
{
    int recordLength = 1;
    for (const RawField &f : fields)
        recordLength += f.length;
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray b(32, '\0');
    b[0] = 0x03;
    b[1] = char(124);
    b[2] = 1;
    b[3] = 1;
    qToLittleEndian<quint32>(quint32(records.size()), b.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), b.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), b.data() + 10);
    for (const RawField &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(f.name)), f.name);
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        b += d;
    }
    b += char(0x0D);
    for (const QByteArray &r : records)
        b += r;
    b += char(0x1A);
    return b;
}

} // namespace

class MemorySafetyTest : public DbfTest
{
};

TEST_F(MemorySafetyTest, AWideNumberFieldIsWrittenIndexedAndAppendedWhole)
{
    const QString path = folder() + "Largo.dbf";
    // The one record is the live flag, "uno " in the 4-wide name, and "7.50" right-justified in 40
    // characters.
    writeFileBytes(path,
        rawTable({ { "NOME", 'C', 4, 0 }, { "GRANDE", 'N', 40, 2 } },
            { QByteArray(" uno ") + QByteArray(36, ' ') + "7.50" }));
    DBServer db(path);
    ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    EXPECT_DOUBLE_EQ(db.fieldGet("GRANDE").toDouble(), 7.5);

    // A 15-digit value with two decimals, far wider than the text read at open, is written back
    // into the same 40-wide field.
    ASSERT_TRUE(db.fieldPut("GRANDE", 123456789012.25));
    ASSERT_TRUE(db.commit());
    ASSERT_TRUE(db.createIndex("Largo", "GRANDE"));
    writeFileBytes(folder() + "righe.csv", "due,-3.25\ntre,100000000000000000000\n");
    // Both lines are appended, the second with a 21-digit number the wide field can take.
    EXPECT_EQ(db.appendDelimited(folder() + "righe.csv"), 2);

    QStringList names;
    QList<double> values;
    for (db.goTop(); !db.eof(); db.skip())
        names << db.fieldGet("NOME").toString().trimmed(),
            values << db.fieldGet("GRANDE").toDouble();
    // Walking the GRANDE index gives -3.25, then 123456789012.25, then 1e20, so the names come out
    // in that order rather than the order of the records.
    EXPECT_EQ(names, QStringList({ "due", "uno", "tre" }));
    EXPECT_DOUBLE_EQ(values.value(1), 123456789012.25);
    EXPECT_NEAR(values.value(2), 1e20, 1e6);
    EXPECT_TRUE(db.seek(-3.25));
    EXPECT_EQ(db.fieldGet("NOME").toString().trimmed(), "due");
}

TEST_F(MemorySafetyTest, ADateFieldNotEightLongIsRefusedAtOpenByName)
{
    // 6 and 10 lie on either side of the 8 characters a date text has.
    for (const int length : { 6, 10 }) {
        SCOPED_TRACE(length);
        const QString path = folder() + "Date.dbf";
        writeFileBytes(path,
            rawTable({ { "NOME", 'C', 4, 0 }, { "QUANDO", 'D', length, 0 } },
                { QByteArray(" uno ") + QByteArray(length, '2') }));
        // errors collects across rounds of the loop, so it is cleared before each open is counted.
        errors.clear();
        DBServer db(path);
        EXPECT_FALSE(db.isOpen());
        EXPECT_TRUE(db.status().contains("Date.dbf")) << db.status().toStdString();
        EXPECT_TRUE(db.status().contains("QUANDO")) << db.status().toStdString();
        EXPECT_EQ(errors.size(), 1);
        // Nothing a caller then does may touch memory or the file.
        EXPECT_FALSE(db.append());
        EXPECT_FALSE(db.fieldPut("QUANDO", QDate(2024, 3, 1)));
        EXPECT_FALSE(db.createIndex("Date", "QUANDO"));
        writeFileBytes(folder() + "d.csv", "due,01/03/2024\n");
        // -1 is the failure result, distinct from a count of 0 appended.
        EXPECT_EQ(db.appendDelimited(folder() + "d.csv"), -1);
    }
}

TEST_F(MemorySafetyTest, SkipsOfAnyCountStayInsideTheTable)
{
    const QString path = createTable("Corta.dbf", { { "N", 'N', 3, 0 } });
    DBServer db(path);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut(1, i));
    }
    db.goBottom();
    // From the last of 3 records, the lowest int count stops on record 1 with bof set.
    EXPECT_TRUE(db.skip(INT_MIN));
    EXPECT_TRUE(db.bof());
    EXPECT_EQ(db.recNo(), 1);
    EXPECT_TRUE(db.skip(INT_MAX));
    EXPECT_TRUE(db.eof());
    // -INT_MAX from end of file also lands on record 1.
    EXPECT_TRUE(db.skip(-INT_MAX));
    EXPECT_EQ(db.recNo(), 1);
}

TEST_F(MemorySafetyTest, AFileThatDisagreesWithItsHeaderCountIsSaidByName)
{
    struct Case
    {
        quint32 count;
        int records;
        const char *damage;
    };
    // The cases: header and data agree (no damage, an empty text); the header claims more records
    // than are there; the header claims fewer, whose message drops "solo".
    const Case cases[] = {
        { 3, 3, "" },
        { 21, 10,
            "Il file \"Conta.dbf\" è danneggiato: registra 21 record ma ne contiene per intero "
            "solo 10." },
        { 3, 32,
            "Il file \"Conta.dbf\" è danneggiato: registra 3 record ma ne contiene per intero "
            "32." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        QList<QByteArray> records;
        for (int i = 0; i < c.records; ++i)
            records << QByteArray(" ") + QByteArray::number(i % 10).rightJustified(3, ' ');
        QByteArray bytes = rawTable({ { "N", 'N', 3, 0 } }, records);
        qToLittleEndian<quint32>(c.count, bytes.data() + 4);
        writeFileBytes(folder() + "Conta.dbf", bytes);
        errors.clear();
        DBServer db(folder() + "Conta.dbf");
        // The table opens despite the mismatch. The damage is kept as text in damage() and
        // reported once through errors.
        ASSERT_TRUE(db.isOpen());
        EXPECT_EQ(db.damage(), QString::fromUtf8(c.damage));
        EXPECT_EQ(errors, c.damage[0] ? QStringList { c.damage } : QStringList());
        // A second server on the same file while the first is open adds no further report.
        DBServer second(folder() + "Conta.dbf");
        EXPECT_EQ(errors.size(), c.damage[0] ? 1 : 0) << "said once per open file";
    }
}
