/*
 * Checks the table file layout byte by byte. Tables made by the driver are compared with
 * hand-built headers and descriptors, and hand-built files in the same layout, including cut-short
 * and corrupt ones, are opened through DBServer and read back. The helpers u16, u32 and descriptor
 * read little-endian header words and build 32-byte field descriptors, and handMadeTable puts a
 * whole file together from them. A last test writes records and reads them with the dbfread module
 * for Python, skipping when it is absent, so the layout is also checked by a reader outside the
 * driver.
 */
#include "FileBytes.h"
#include "dbf_fixture.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>

namespace {
// One field of each type. Their lengths give a record of 1 + 6 + 6 + 8 + 1 = 22 bytes, the first
// byte being the deletion flag, and a header of 32 + 4 * 32 + 1 = 161 bytes.
const DBStructure kSample = { { "NOME", 'C', 6, 0 }, { "VALORE", 'N', 6, 2 },
    { "GIORNO", 'D', 8, 0 }, { "FLAG", 'L', 1, 0 } };

quint16 u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Lays out a 32-byte descriptor: the name zero-padded from offset 0, the type at 11, the length at
// 16 and the decimals at 17. The rest stays zero.
QByteArray descriptor(const char *name, char type, int length, int decimals)
{
    QByteArray d(32, '\0');
    d.replace(0, int(qstrlen(name)), name);
    d[11] = type;
    d[16] = char(length);
    d[17] = char(decimals);
    return d;
}

// A table as another program would write it, byte by byte.
QByteArray handMadeTable(quint32 count, const QList<QByteArray> &records)
{
    // Header bytes: 0 is the format byte, 1 to 3 are the year less 1900, the month and the day, 4
    // to 7 the record count, 8 to 9 the header length and 10 to 11 the record length, all little
    // endian.
    QByteArray b(32, '\0');
    b[0] = 0x03;
    b[1] = char(124);
    b[2] = 5;
    b[3] = 17;
    // The count is written as given, not taken from records, so callers can make the header
    // disagree with the data.
    qToLittleEndian<quint32>(count, b.data() + 4);
    qToLittleEndian<quint16>(32 + 4 * 32 + 1, b.data() + 8);
    qToLittleEndian<quint16>(1 + 6 + 6 + 8 + 1, b.data() + 10);
    b[29] = 0x02;
    b += descriptor("NOME", 'C', 6, 0);
    b += descriptor("VALORE", 'N', 6, 2);
    b += descriptor("GIORNO", 'D', 8, 0);
    b += descriptor("FLAG", 'L', 1, 0);
    // 0x0D closes the descriptors. The records follow directly and 0x1A ends the file.
    b += char(0x0D);
    for (const QByteArray &r : records)
        b += r;
    b += char(0x1A);
    return b;
}

} // namespace

class FormatTest : public DbfTest
{
};

TEST_F(FormatTest, NewTableHasADbaseThreeHeader)
{
    const QString path = createTable("Nuova.dbf", kSample);
    const QByteArray b = fileBytes(path);
    const int headerLength = 32 + 4 * 32 + 1;
    // A new table has no records, so the file is the 161-byte header plus the single end byte.
    ASSERT_EQ(b.size(), headerLength + 1);
    EXPECT_EQ(quint8(b[0]), 0x03);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(quint8(b[1]), today.year() - 1900);
    EXPECT_EQ(quint8(b[2]), today.month());
    EXPECT_EQ(quint8(b[3]), today.day());
    EXPECT_EQ(u32(b, 4), 0u);
    EXPECT_EQ(u16(b, 8), headerLength);
    EXPECT_EQ(u16(b, 10), 1 + 6 + 6 + 8 + 1);
    EXPECT_EQ(quint8(b[29]), 0x02); // code page 850
    EXPECT_EQ(b.mid(32, 32), descriptor("NOME", 'C', 6, 0));
    EXPECT_EQ(b.mid(64, 32), descriptor("VALORE", 'N', 6, 2));
    EXPECT_EQ(b.mid(96, 32), descriptor("GIORNO", 'D', 8, 0));
    EXPECT_EQ(b.mid(128, 32), descriptor("FLAG", 'L', 1, 0));
    EXPECT_EQ(b[headerLength - 1], char(0x0D));
    EXPECT_EQ(b[headerLength], char(0x1A));
}

TEST_F(FormatTest, RecordsAreStoredAsFixedText)
{
    const QString path = createTable("Rec.dbf", kSample);
    {
        // The braces close this DBServer before the bytes are read, so the test relies on what it
        // wrote being on disk by then.
        DBServer db(path);
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("NOME", QStringLiteral("Forlì")));
        // 3.14159 in a field 6 wide with 2 decimals is stored right-justified as "  3.14".
        ASSERT_TRUE(db.fieldPut("VALORE", 3.14159));
        ASSERT_TRUE(db.fieldPut("GIORNO", QDate(2024, 2, 29)));
        ASSERT_TRUE(db.fieldPut("FLAG", true));
        // The second record only gets VALORE and is then deleted. Its flag byte becomes '*', NOME
        // and GIORNO stay blank, and FLAG stays a blank rather than 'F'.
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("VALORE", -1.5));
        ASSERT_TRUE(db.deleteRecord());
    }
    const QByteArray b = fileBytes(path);
    const int data = 32 + 4 * 32 + 1;
    EXPECT_EQ(u32(b, 4), 2u);
    // 161 header bytes, two 22-byte records and the end byte: 206.
    ASSERT_EQ(b.size(), data + 2 * 22 + 1);
    // The leading space is the live flag. The accented letter takes one byte in the table's code
    // page, so "Forlì" plus one blank fills the 6-wide name.
    EXPECT_EQ(b.mid(data, 22), QByteArray(" Forl\x8D ") + "  3.14" + "20240229" + "T");
    EXPECT_EQ(b.mid(data + 22, 22), QByteArray("*      ") + " -1.50" + "        " + " ");
    EXPECT_EQ(b[data + 44], char(0x1A));
}

TEST_F(FormatTest, HandMadeFileIsReadRight)
{
    const QString path = folder() + "Fatta.dbf";
    // The escape is split from "bano" because a hex escape would go on through the letters b and
    // a, which are hex digits. The three records are: a live one, a deleted one with a blank date
    // and 'F', and a live one with a blank number, a blank date and a '?' flag.
    writeFileBytes(path,
        handMadeTable(3,
            { QByteArray(" \x8A"
                         "bano  12.50")
                    + "20230115" + "T",
                QByteArray("*Cancel -0.25") + "        " + "F",
                QByteArray(" Vuoto ") + "      " + "        " + "?" }));
    DBServer db(path);
    ASSERT_TRUE(db.isOpen()) << db.status().toStdString();
    EXPECT_EQ(db.dbStruct(), kSample);
    EXPECT_EQ(db.recCount(), 3);
    ASSERT_TRUE(db.setOrder(0));
    db.goTo(1);
    EXPECT_EQ(db.fieldGet("NOME").toString(), QStringLiteral("èbano "));
    EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), 12.5);
    EXPECT_EQ(db.fieldGet("GIORNO").toDate(), QDate(2023, 1, 15));
    EXPECT_TRUE(db.fieldGet("FLAG").toBool());
    // goTo still reaches the deleted record by its number; only the goTop and skip walk below
    // passes over it.
    db.goTo(2);
    EXPECT_TRUE(db.deleted());
    EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), -0.25);
    db.goTo(3);
    EXPECT_DOUBLE_EQ(db.fieldGet("VALORE").toDouble(), 0.0);
    EXPECT_TRUE(db.fieldGet("GIORNO").toDate().isNull());
    // A '?' flag byte reads as false, like a blank one.
    EXPECT_FALSE(db.fieldGet("FLAG").toBool());
    QStringList visible;
    for (db.goTop(); !db.eof(); db.skip())
        visible << db.fieldGet("NOME").toString().trimmed();
    EXPECT_EQ(visible, (QStringList { QStringLiteral("èbano"), "Vuoto" }));
}

TEST_F(FormatTest, FileCutShortKeepsTheRecordsItHolds)
{
    const QString path = folder() + "Corta.dbf";
    // The header claims 5 records, but only one full 22-byte record follows.
    QByteArray b = handMadeTable(5, { QByteArray(" UNO      1.00") + "20230101" + "T" });
    b.chop(1); // no end marker either
    writeFileBytes(path, b);
    DBServer db(path);
    ASSERT_TRUE(db.isOpen());
    // recCount gives the records the file fully holds, 1, not the header's 5.
    EXPECT_EQ(db.recCount(), 1);
    EXPECT_EQ(db.fieldGet("NOME").toString().trimmed(), "UNO");
    // A record added would set the header's count and cut the file to it:
    // refused, and the file keeps its bytes.
    EXPECT_FALSE(db.append());
    EXPECT_EQ(db.status(),
        "Impossibile aggiungere un record: il file \"Corta.dbf\" è danneggiato: registra 5 "
        "record ma ne contiene per intero solo 1.");
    db.close();
    // Byte-for-byte equality shows the refused append wrote nothing, the header count included.
    EXPECT_EQ(fileBytes(path), b);
}

struct BadFileCase
{
    const char *name;
    QByteArray bytes;
};

class BadFileTest : public FormatTest, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(BadFileTest, OpenFailsWithAStatus)
{
    const QString path = folder() + "Rotta.dbf";
    writeFileBytes(path, GetParam().bytes);
    DBServer db(path);
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.status().isEmpty());
    // errors is the fixture's list of reported messages: each bad file must be reported exactly
    // once, and the cursor of an unopened table sits at end of file.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(db.eof());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFileTest,
    ::testing::Values(BadFileCase { "empty", QByteArray() },
        BadFileCase { "text", QByteArray("NPROG,DATA,MAX,MIN\n1,2,3,4\n") },
        BadFileCase { "header_too_long",
            [] {
                QByteArray b = handMadeTable(0, {});
                // Claims a 4000-byte header in a file of only 162 bytes (161 plus the end byte).
                qToLittleEndian<quint16>(4000, b.data() + 8);
                return b;
            }() },
        BadFileCase { "record_length_wrong",
            [] {
                QByteArray b = handMadeTable(0, {});
                // 30 disagrees with the 22 bytes the four descriptors add up to.
                qToLittleEndian<quint16>(30, b.data() + 10);
                return b;
            }() }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormatTest, DbfreadReadsWhatWeWrite)
{
    QProcess probe;
    probe.start(DbfTest::systemPython(), { "-c", "import dbfread" });
    // The probe only imports dbfread, so a non-zero exit means the module or Python is missing,
    // and the test is skipped rather than failed.
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-dbfread is not installed";

    const QString path = createTable("Utente77.irr", balanceFields());
    {
        DBServer db(path);
        for (int day = 1; day <= 3; ++day) {
            ASSERT_TRUE(db.append());
            ASSERT_TRUE(db.fieldPut("NPROG", day));
            ASSERT_TRUE(db.fieldPut("DATA", QDate(2024, 4, day)));
            ASSERT_TRUE(db.fieldPut("MAX", 20.25 + day));
            ASSERT_TRUE(db.fieldPut("MIN", -3.5));
            ASSERT_TRUE(db.fieldPut("RA", 12.345));
            ASSERT_TRUE(db.fieldPut("KC", 0.5));
            ASSERT_TRUE(db.fieldPut("PDF", "ASS"));
            ASSERT_TRUE(db.fieldPut("PREC", day == 2 ? 10.0 : 0.0));
            ASSERT_TRUE(db.fieldPut("DEFICIT", -12.5 * day));
            // "Più" carries a character outside ASCII, so the strict decode in the script checks
            // that the driver stored it in the code page the header declares.
            ASSERT_TRUE(db.fieldPut("RISULTATO", day == 3 ? "*** IRRIGA" : QStringLiteral("Più")));
        }
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.deleteRecord()); // dbfread leaves deleted records out too
    }
    // char_decode_errors='strict' makes the script fail on any byte the declared code page cannot
    // decode. default=str lets json print dates as ISO text, which the 'D' case compares against
    // ours.
    const char *script = "import dbfread, json, sys\n"
                         "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                         "print(json.dumps({'encoding': t.encoding, 'records': "
                         "[dict(r) for r in t]}, default=str))\n";
    QProcess python;
    python.start(DbfTest::systemPython(), { "-c", script, path });
    ASSERT_TRUE(python.waitForFinished(20000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(result["encoding"].toString(), "cp850");
    const QJsonArray records = result["records"].toArray();

    DBServer db(path);
    ASSERT_EQ(records.size(), 3);
    db.goTop();
    for (const auto &value : records) {
        const QJsonObject r = value.toObject();
        ASSERT_FALSE(db.eof());
        for (const DBField &f : db.dbStruct()) {
            const QVariant ours = db.fieldGet(f.name);
            const QJsonValue theirs = r[f.name];
            SCOPED_TRACE(f.name.toStdString());
            // L fields are not compared. C values are compared with our trailing blanks trimmed,
            // and a number the script gives as null, a blank field, must read as 0 on our side.
            switch (f.type) {
            case 'C':
                EXPECT_EQ(theirs.toString(), ours.toString().trimmed());
                break;
            case 'N':
                if (theirs.isNull())
                    EXPECT_EQ(ours.toDouble(), 0.0);
                else
                    EXPECT_DOUBLE_EQ(theirs.toDouble(), ours.toDouble());
                break;
            case 'D':
                EXPECT_EQ(theirs.toString(), ours.toDate().toString(Qt::ISODate));
                break;
            }
        }
        db.skip();
    }
}
