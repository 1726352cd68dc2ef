/*
 * Exercises DBServer orders: NTX index files made with createIndex or attached with setIndex, and
 * memory orders that write no file. The fixture table holds six provinces in a fixed record order,
 * MODENA first and BOLZANO sixth, so walks, seeks and record numbers can be checked against known
 * values. walk traverses the active order from goTop to eof. readNtx parses a written NTX file
 * without going through DBServer, so its header and key order can be checked byte by byte. Several
 * tests open more than one server on one table to show that orders follow changes made elsewhere.
 */
#include "dbf_fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <functional>

namespace {
// NOME is 20 characters wide, which is the key size expected of every NOME index below.
const DBStructure kProvince
    = { { "NOME", 'C', 20, 0 }, { "BACINO", 'C', 6, 0 }, { "LATITUD", 'C', 4, 0 } };

// Each name goes into a newly appended record, so record numbers follow the order of the list. A
// failed append or write stops the calling test through ASSERT_TRUE.
void addProvinces(DBServer &db, const QStringList &names)
{
    for (const QString &n : names) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("NOME", n));
    }
}

// Collects the trimmed value of one field for each record in the active order, or in record order
// when no order is active. It moves the cursor, which is left at eof.
QStringList walk(DBServer &db, const char *field = "NOME")
{
    QStringList out;
    for (db.goTop(); !db.eof(); db.skip())
        out << db.fieldGet(field).toString().trimmed();
    return out;
}

// One key as stored in the file, with the record it points at; key keeps its padding.
struct NtxEntry
{
    quint32 recNo;
    QByteArray key;
};

// Reads an NTX file the way any other NTX reader would: header, then the
// B-tree in key order.
bool readNtx(
    const QByteArray &bytes, QString &expression, int &keySize, std::vector<NtxEntry> &entries)
{
    // Pages are 1024 bytes, so a file that is smaller or not a whole number of pages is refused
    // before any offset is read.
    if (bytes.size() < 1024 || bytes.size() % 1024 != 0)
        return false;
    const auto u16
        = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32
        = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    if (u16(0) != 6)
        return false;
    keySize = u16(14);
    // Every item is a 4-byte child page, a 4-byte record number and the key, so for NOME the item
    // size stored at offset 12 must be 20 + 8 = 28.
    if (u16(12) != keySize + 8)
        return false;
    // The expression is read as a zero-terminated string starting at offset 22.
    expression = QString::fromLatin1(bytes.constData() + 22);
    // Walks the tree in key order: for each of the count items on a page, the child subtree is
    // visited before the item's own key, and the extra item at index count holds only the
    // rightmost child. The page checks and the depth limit of 20 stop a cycle or a bad offset from
    // looping or reading past the buffer.
    std::function<bool(quint32, int)> visit = [&](quint32 page, int depth) {
        if (page == 0 || page % 1024 != 0 || page >= quint32(bytes.size()) || depth > 20)
            return false;
        const int count = u16(page);
        for (int i = 0; i <= count; ++i) {
            // Each 16-bit slot after the count holds an item's offset from the start of its page.
            const quint32 item = page + u16(page + 2 + 2 * i);
            const quint32 child = u32(item);
            if (child != 0 && !visit(child, depth + 1))
                return false;
            if (i < count)
                entries.push_back({ u32(item + 4), bytes.mid(item + 8, keySize) });
        }
        return true;
    };
    // The root page's offset is the 32-bit value at offset 4.
    return visit(u32(4), 0);
}
} // namespace

// Every test starts from a fresh Province.IRR holding the six provinces. Passing false as the
// second constructor argument asks for an exclusive open.
class OrderTest : public DbfTest
{
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        createTable("Province.IRR", kProvince);
        DBServer db("Province.IRR");
        addProvinces(db, { "MODENA", "BOLOGNA", "FORLI'", "+ MIA", "FERRARA", "BOLZANO" });
    }
};

TEST_F(OrderTest, CreateIndexOrdersTheWalkAndWritesAnNtxFile)
{
    DBServer db("Province.IRR", false);
    // The index named Province becomes Province.ntx in the table's folder and is made the active
    // order, number 1.
    ASSERT_TRUE(db.createIndex("Province", "_Field->Nome"));
    EXPECT_EQ(db.order(), 1);
    // "+ MIA" comes first because '+' sorts before every letter.
    EXPECT_EQ(
        walk(db), (QStringList { "+ MIA", "BOLOGNA", "BOLZANO", "FERRARA", "FORLI'", "MODENA" }));
    EXPECT_TRUE(QFile::exists(folder() + "Province.ntx"));
    // Order 0 is record order, so the walk starts again at record 1, MODENA.
    ASSERT_TRUE(db.setOrder(0));
    EXPECT_EQ(walk(db).first(), "MODENA");
}

// Whether an index file already holds what createIndex would write: only
// then may a start leave it alone.
TEST_F(OrderTest, AnIndexIsCurrentOnlyWhenItsBytesAreWhatCreateIndexWrites)
{
    const QString ntx = folder() + "Province.ntx";
    {
        DBServer db("Province.IRR", false);
        EXPECT_FALSE(db.indexIsCurrent("Province", "_Field->Nome")); // no file yet
        ASSERT_TRUE(db.createIndex("Province", "_Field->Nome"));
        EXPECT_TRUE(db.indexIsCurrent("Province", "_Field->Nome"));
        // A full path to the file is accepted as well as the bare index name.
        EXPECT_TRUE(db.indexIsCurrent(ntx, "_Field->Nome"));
        // Another key, or a key spelt otherwise, is stored otherwise in the file.
        EXPECT_FALSE(db.indexIsCurrent("Province", "BACINO"));
        EXPECT_FALSE(db.indexIsCurrent("Province", "NOME"));
        EXPECT_FALSE(db.indexIsCurrent("Province", "_Field->Nessuno"));
    }
    // The file's bytes right after createIndex, kept to show that later checks leave the file
    // untouched.
    const QByteArray written = [&] {
        QFile f(ntx);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        // A record changed behind the index's back (another program, a bit flip).
        DBServer db("Province.IRR", false);
        // With no order active, the write below leaves the index file as it was, so the file no
        // longer matches the records it was built from.
        db.clearOrders();
        db.goTo(2);
        ASSERT_TRUE(db.fieldPut("NOME", "AOSTA"));
        ASSERT_TRUE(db.commit());
        EXPECT_FALSE(db.indexIsCurrent("Province", "_Field->Nome"));
    }
    // Asking changes nothing.
    QFile f(ntx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), written);
    f.close();
    {
        // Cut short by one byte: not what the program writes.
        ASSERT_TRUE(f.resize(written.size() - 1));
        DBServer db("Province.IRR", false);
        db.goTo(2);
        // Putting BOLOGNA back makes the records match the index again, so only the shortened
        // length can make this check fail.
        ASSERT_TRUE(db.fieldPut("NOME", "BOLOGNA"));
        ASSERT_TRUE(db.commit());
        EXPECT_FALSE(db.indexIsCurrent("Province", "_Field->Nome"));
    }
}

// One seek case: the key to look for, whether the seek is soft, the expected found flag and the
// name the cursor should end on.
struct SeekCase
{
    const char *key;
    bool soft;
    bool found;
    const char *landsOn; // "" for end of file
};

class SeekTest : public OrderTest, public ::testing::WithParamInterface<SeekCase>
{
};

TEST_P(SeekTest, SeekOnName)
{
    const SeekCase c = GetParam();
    DBServer db("Province.IRR");
    // Indexed on the bare field name, so the keys are the 20-byte NOME values.
    ASSERT_TRUE(db.createIndex("Province", "NOME"));
    // A key shorter than 20 bytes matches as a prefix, while a key padded to 20 must match the
    // whole stored value.
    EXPECT_EQ(db.seek(QString::fromLatin1(c.key), c.soft), c.found);
    EXPECT_EQ(db.found(), c.found);
    EXPECT_EQ(db.eof(), QByteArray(c.landsOn).isEmpty());
    EXPECT_EQ(db.fieldGet("NOME").toString().trimmed(), QString::fromLatin1(c.landsOn));
}

// "BOL" lands on BOLOGNA, the first of the two BOL keys. A padded "FERRAR" fails because the
// stored key has 'A' where the pad has a space. "ferrara" fails because bytes compare case by
// case. A soft "CESENA" stops on the next key, FERRARA, and a soft seek past every key ends at
// eof.
INSTANTIATE_TEST_SUITE_P(Cases, SeekTest,
    ::testing::Values(SeekCase { "FERRARA             ", false, true, "FERRARA" },
        SeekCase { "FERRARA", false, true, "FERRARA" }, SeekCase { "BOL", false, true, "BOLOGNA" },
        SeekCase { "BOLZ", false, true, "BOLZANO" }, SeekCase { "+ ", false, true, "+ MIA" },
        SeekCase { "FERRAR              ", false, false, "" },
        SeekCase { "FERRARAX", false, false, "" }, SeekCase { "ferrara", false, false, "" },
        SeekCase { "ZZZ", false, false, "" }, SeekCase { "CESENA", true, false, "FERRARA" },
        SeekCase { "ZZZ", true, false, "" }));

TEST_F(OrderTest, TextKeysCompareInCodePage850ByteOrder)
{
    DBServer db("Province.IRR");
    // zap empties the table, so only the four mixed-case names are indexed.
    ASSERT_TRUE(db.zap());
    addProvinces(db, { "alfa", QStringLiteral("Ébano"), "Zeta", "Alfa" });
    // Upper-case letters, 0x41 to 0x5A, sort before lower-case ones, so "Zeta" comes before
    // "alfa".
    ASSERT_TRUE(db.createIndex("Nomi", "NOME"));
    // 'É' is 0x90 in code page 850: after every ASCII letter.
    EXPECT_EQ(walk(db), (QStringList { "Alfa", "Zeta", "alfa", QStringLiteral("Ébano") }));
}

TEST_F(OrderTest, OrdersFollowAppendKeyChangeDeleteAndPack)
{
    DBServer db("Province.IRR", false);
    ASSERT_TRUE(db.createIndex("Province", "NOME"));
    addProvinces(db, { "ANCONA" });
    EXPECT_TRUE(db.seek("ANCONA"));
    // The appended record is number 7 after SetUp's six, and the open index takes its key at once.
    EXPECT_EQ(db.recNo(), 7);

    ASSERT_TRUE(db.seek("MODENA"));
    ASSERT_TRUE(db.fieldPut("NOME", "CARPI"));
    db.goTop(); // the change is written back and the order follows
    EXPECT_FALSE(db.seek("MODENA"));
    EXPECT_TRUE(db.seek("CARPI"));

    ASSERT_TRUE(db.seek("BOLOGNA"));
    ASSERT_TRUE(db.deleteRecord());
    EXPECT_FALSE(db.seek("BOLOGNA"));
    EXPECT_TRUE(db.seek("BOL")); // the hidden record is passed over
    EXPECT_EQ(db.fieldGet("NOME").toString().trimmed(), "BOLZANO");

    // Packing drops deleted record 2, so the records after it move down. FERRARA, record 5 before,
    // becomes record 4, and the count falls from 7 to 6.
    ASSERT_TRUE(db.pack());
    EXPECT_EQ(db.recCount(), 6);
    EXPECT_EQ(
        walk(db), (QStringList { "+ MIA", "ANCONA", "BOLZANO", "CARPI", "FERRARA", "FORLI'" }));
    EXPECT_TRUE(db.seek("FERRARA"));
    EXPECT_EQ(db.recNo(), 4);
}

TEST_F(OrderTest, WrittenNtxFileHoldsEveryKeyInOrder)
{
    DBServer db("Province.IRR");
    for (int i = 0; i < 1500; ++i) { // enough for a tree of several levels
        ASSERT_TRUE(db.append());
        // 7919 shares no factor with 1500, so i * 7919 mod 1500 hits every value from 0 to 1499
        // once. The names are distinct and appended out of key order; i = 1 gives P00419.
        ASSERT_TRUE(db.fieldPut(
            "NOME", QStringLiteral("P%1").arg((i * 7919) % 1500, 5, 10, QLatin1Char('0'))));
    }
    // Here the name carries its extension, and the file written is Grande.ntx.
    ASSERT_TRUE(db.createIndex("Grande.ntx", "_Field->Nome"));
    QString expression;
    int keySize = 0;
    std::vector<NtxEntry> entries;
    ASSERT_TRUE(readNtx(fileBytes(folder() + "Grande.ntx"), expression, keySize, entries));
    EXPECT_EQ(expression, "_Field->Nome");
    EXPECT_EQ(keySize, 20);
    // One entry per record shows that no key was lost or duplicated across pages.
    ASSERT_EQ(entries.size(), size_t(db.recCount()));
    for (size_t i = 1; i < entries.size(); ++i)
        ASSERT_LE(entries[i - 1].key, entries[i].key);
    for (const NtxEntry &e : entries) {
        db.goTo(int(e.recNo));
        // The field, read back with its padding, must equal the stored 20-byte key, so each record
        // number points at its own key.
        ASSERT_EQ(db.fieldGet("NOME").toString().toLatin1(), e.key);
    }
}

TEST_F(OrderTest, NtxFileIsRewrittenOnCommitAfterChanges)
{
    DBServer db("Province.IRR");
    ASSERT_TRUE(db.createIndex("Province", "NOME"));
    // AAA is the second entry in the file because "+ MIA" sorts before it. Its record number is 7.
    addProvinces(db, { "AAA" });
    // The commit is what writes the index file after the append.
    ASSERT_TRUE(db.commit());
    QString expression;
    int keySize = 0;
    std::vector<NtxEntry> entries;
    ASSERT_TRUE(readNtx(fileBytes(folder() + "Province.ntx"), expression, keySize, entries));
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[1].key.trimmed(), "AAA");
    EXPECT_EQ(entries[1].recNo, 7u);
}

TEST_F(OrderTest, SetIndexReadsTheKeyFromTheFileAndRebuildsAStaleOrder)
{
    {
        DBServer db("Province.IRR");
        ASSERT_TRUE(db.createIndex("PROVINCE", "_Field->Nome"));
    }
    {
        DBServer db("Province.IRR"); // appends without the index: the file goes stale
        addProvinces(db, { "AOSTA" });
    }
    DBServer db("Province.IRR");
    // No key expression is given here; it is read from the file. The name differs in case and
    // carries the extension, yet the file written above must be found.
    ASSERT_TRUE(db.setIndex("province.ntx"));
    EXPECT_EQ(db.orderCount(), 1);
    EXPECT_EQ(db.order(), 1);
    EXPECT_TRUE(db.seek("AOSTA"));
    // AOSTA was appended while no index was attached, and it sorts right after "+ MIA". That shows
    // the order was rebuilt from the records and not taken from the stale file.
    EXPECT_EQ(walk(db).mid(0, 2), (QStringList { "+ MIA", "AOSTA" }));
}

TEST_F(OrderTest, IndexFailuresAreRefused)
{
    DBServer db("Province.IRR");
    EXPECT_FALSE(db.setIndex("Manca"));
    EXPECT_FALSE(db.createIndex("Altro", "_Field->Nessuno"));
    EXPECT_FALSE(db.seek("BOLOGNA")); // no active order
    EXPECT_TRUE(db.eof());
    EXPECT_FALSE(db.setOrder(3));
    // Four calls fail above but only three messages are expected, so one of those failures reports
    // nothing.
    EXPECT_EQ(errors.size(), 3);
}

TEST_F(OrderTest, NumericAndDateKeysSeekExactly)
{
    // NPROG holds a day of the year, and DATA the matching date in 2023.
    createTable("Tem.TEM", { { "NPROG", 'N', 3, 0 }, { "DATA", 'D', 8, 0 }, { "MAX", 'N', 4, 1 } });
    DBServer db("Tem.TEM");
    for (int day : { 120, 5, 366, 60, 1 }) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("NPROG", day));
        ASSERT_TRUE(db.fieldPut("DATA", QDate(2023, 1, 1).addDays(day - 1)));
    }
    ASSERT_TRUE(db.createIndex("Tem", "_Field->NProg"));
    // Numeric keys sort by value; as text the order would be 1, 120, 366, 5, 60.
    EXPECT_EQ(walk(db, "NPROG"), (QStringList { "1", "5", "60", "120", "366" }));
    EXPECT_TRUE(db.seek(60));
    EXPECT_DOUBLE_EQ(db.fieldGet("NPROG").toDouble(), 60);
    // A double finds the same key as an int.
    EXPECT_TRUE(db.seek(5.0));
    EXPECT_FALSE(db.seek(6));
    EXPECT_FALSE(db.seek(12)); // not the first key beginning with "12"
    EXPECT_TRUE(db.seek(120));

    ASSERT_TRUE(db.createIndex("Date", "DATA"));
    // Day 60 of 2023 is 1 March: January's 31 days plus February's 28 make 59, and 1 January is
    // day 1. So the seek lands on NPROG 60. 2 March, day 61, is not in the table.
    EXPECT_TRUE(db.seek(QDate(2023, 3, 1)));
    EXPECT_DOUBLE_EQ(db.fieldGet("NPROG").toDouble(), 60);
    EXPECT_FALSE(db.seek(QDate(2023, 3, 2)));
}

TEST_F(OrderTest, AnOrderFollowsChangesMadeThroughAnotherServer)
{
    DBServer indexed("Province.IRR");
    // indexed holds the order on NOME. plain opens the same table with no order, so it has no
    // index of its own to update.
    ASSERT_TRUE(indexed.createIndex("Province", "NOME"));
    DBServer plain("Province.IRR");
    addProvinces(plain, { "AREZZO" });
    // In record order the top is record 1, MODENA.
    plain.goTop();
    ASSERT_TRUE(plain.fieldPut("NOME", "CARPI")); // was MODENA
    ASSERT_TRUE(plain.commit());
    EXPECT_TRUE(indexed.seek("AREZZO"));
    EXPECT_TRUE(indexed.seek("CARPI"));
    EXPECT_FALSE(indexed.seek("MODENA"));

    DBServer second("Province.IRR");
    ASSERT_TRUE(second.setIndex("Province")); // the same order, shared
    EXPECT_TRUE(second.seek("AREZZO"));
}

TEST_F(OrderTest, MemoryOrderSeeksAndWalksWithoutWritingAFile)
{
    // Listed before the server opens, to compare with the folder after close.
    const QStringList before = QDir(folder()).entryList(QDir::Files);
    DBServer db("Province.IRR");
    ASSERT_TRUE(db.setMemoryOrder("_Field->Nome"));
    EXPECT_EQ(db.order(), 1);
    EXPECT_EQ(
        walk(db), (QStringList { "+ MIA", "BOLOGNA", "BOLZANO", "FERRARA", "FORLI'", "MODENA" }));
    EXPECT_TRUE(db.seek("FERRARA"));
    // FERRARA is record 5 in SetUp's order.
    EXPECT_EQ(db.recNo(), 5);
    addProvinces(db, { "ANCONA" });
    ASSERT_TRUE(db.commit());
    EXPECT_TRUE(db.seek("ANCONA"));
    // Asked again, the same order is made active, not added twice.
    ASSERT_TRUE(db.setOrder(0));
    // "NOME" and "_Field->Nome" name the same field, and the test expects them to share one order.
    ASSERT_TRUE(db.setMemoryOrder("NOME"));
    EXPECT_EQ(db.orderCount(), 1);
    EXPECT_EQ(db.order(), 1);
    db.close();
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), before);
}

TEST_F(OrderTest, MemoryOrderFollowsChangesMadeWhileNoServerHoldsIt)
{
    DBServer window("Province.IRR"); // keeps the table open, as the balance window does
    {
        DBServer first("Province.IRR");
        // first builds the order and closes, so from here no server holds it, while window keeps
        // the table open.
        ASSERT_TRUE(first.setMemoryOrder("NOME"));
    }
    {
        DBServer plain("Province.IRR");
        addProvinces(plain, { "AREZZO" });
        ASSERT_TRUE(plain.goTop());
        ASSERT_TRUE(plain.fieldPut("NOME", "CARPI")); // was MODENA
        ASSERT_TRUE(plain.goTo(2)); // BOLOGNA
        ASSERT_TRUE(plain.deleteRecord());
        ASSERT_TRUE(plain.commit());
    }
    DBServer later("Province.IRR");
    ASSERT_TRUE(later.setMemoryOrder("NOME"));
    // CARPI replaces MODENA and AREZZO appears. BOLOGNA is missing because deleted records are
    // left out of the walk.
    EXPECT_EQ(
        walk(later), (QStringList { "+ MIA", "AREZZO", "BOLZANO", "CARPI", "FERRARA", "FORLI'" }));
    EXPECT_FALSE(later.seek("MODENA"));
    EXPECT_FALSE(later.seek("BOLOGNA")); // deleted, so hidden
    EXPECT_TRUE(later.seek("AREZZO"));
    // AREZZO is record 7, the first one appended after SetUp's six.
    EXPECT_EQ(later.recNo(), 7);
}

TEST_F(OrderTest, MemoryOrderFollowsPackAndZap)
{
    DBServer db("Province.IRR", false);
    ASSERT_TRUE(db.setMemoryOrder("NOME"));
    ASSERT_TRUE(db.seek("BOLOGNA"));
    ASSERT_TRUE(db.deleteRecord());
    // BOLOGNA was record 2, so MODENA is still record 1 after the pack.
    ASSERT_TRUE(db.pack());
    EXPECT_EQ(walk(db), (QStringList { "+ MIA", "BOLZANO", "FERRARA", "FORLI'", "MODENA" }));
    EXPECT_TRUE(db.seek("MODENA"));
    EXPECT_EQ(db.recNo(), 1);
    ASSERT_TRUE(db.zap());
    EXPECT_FALSE(db.seek("MODENA"));
    db.goTop();
    // After zap the order holds no keys, and goTop lands straight on eof.
    EXPECT_TRUE(db.eof());
}

TEST_F(OrderTest, MemoryOrderGoesWithTheTableAndIsBuiltAgainFromTheFile)
{
    {
        DBServer db("Province.IRR");
        // The order is built, then every server on the table closes.
        ASSERT_TRUE(db.setMemoryOrder("NOME"));
    }
    createTable("Province.IRR", kProvince); // another program replaces the closed file
    {
        DBServer db("Province.IRR");
        addProvinces(db, { "TRENTO", "ASTI" });
    }
    DBServer db("Province.IRR");
    ASSERT_TRUE(db.setMemoryOrder("NOME"));
    // Only the new file's two records appear, so the order was built again from the file and not
    // reused.
    EXPECT_EQ(walk(db), (QStringList { "ASTI", "TRENTO" }));
    EXPECT_FALSE(db.seek("MODENA"));
}

TEST_F(OrderTest, MemoryOrderOnAnUnknownFieldIsRefused)
{
    DBServer db("Province.IRR");
    EXPECT_FALSE(db.setMemoryOrder("_Field->Nessuno"));
    EXPECT_EQ(db.order(), 0);
    // The unknown field is refused with one error message. The last call, on a default-constructed
    // server, only has to return false.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(DBServer().setMemoryOrder("NOME")); // a server that is not open
}

// Days kept out of date order (as a table another program wrote may hold
// them), one date twice: a seek finds the day, the first of the two in record
// order, and skips one that is deleted.
TEST_F(OrderTest, MemoryOrderOnDatesOutOfRecordOrder)
{
    createTable("Giorni.dbf", { { "DATA", 'D', 8, 0 }, { "PREC", 'N', 5, 1 } });
    DBServer db("Giorni.dbf");
    const QDate primo(2026, 6, 1);
    // Each pair is a day offset from 1 June and a PREC value. PREC runs 1 to 6 and so equals the
    // record number.
    const std::vector<std::pair<int, double>> giorni
        = { { 3, 1 }, { 0, 2 }, { 2, 3 }, { 1, 4 }, { 2, 5 }, { 5, 6 } };
    for (const auto &[giorno, prec] : giorni) {
        ASSERT_TRUE(db.append());
        ASSERT_TRUE(db.fieldPut("DATA", primo.addDays(giorno)));
        ASSERT_TRUE(db.fieldPut("PREC", prec));
    }
    ASSERT_TRUE(db.setMemoryOrder("_Field->Data"));
    // Sorted by date, offsets 0, 1, 2, 2, 3, 5 carry PREC 2, 4, 3, 5, 1, 6. The two records on
    // offset 2 keep record order, 3 before 5.
    EXPECT_EQ(walk(db, "PREC"), (QStringList { "2", "4", "3", "5", "1", "6" }));
    ASSERT_TRUE(db.seek(primo.addDays(2)));
    EXPECT_DOUBLE_EQ(db.fieldGet("PREC").toDouble(), 3);
    ASSERT_TRUE(db.deleteRecord());
    // With record 3 deleted, the same seek now lands on record 5.
    ASSERT_TRUE(db.seek(primo.addDays(2)));
    EXPECT_DOUBLE_EQ(db.fieldGet("PREC").toDouble(), 5);
    // No record falls on offset 4.
    EXPECT_FALSE(db.seek(primo.addDays(4)));
    EXPECT_TRUE(db.seek(primo.addDays(5)));
}

TEST_F(OrderTest, PreparedMemoryOrderLeavesTheServerInRecordOrder)
{
    DBServer window("Province.IRR");
    EXPECT_FALSE(window.prepareMemoryOrder("_Field->Nessuno"));
    EXPECT_TRUE(errors.isEmpty()); // silent
    ASSERT_TRUE(window.prepareMemoryOrder("_Field->Nome"));
    // Preparing builds the order without making it active, so orderCount stays 0 and the walk runs
    // in record order.
    EXPECT_EQ(window.orderCount(), 0);
    EXPECT_EQ(walk(window).first(), "MODENA");
    addProvinces(window, { "ANCONA" }); // kept in step from now on
    ASSERT_TRUE(window.commit());
    DBServer entry("Province.IRR");
    // entry picks up the prepared order, which already holds ANCONA, sorted right after "+ MIA".
    ASSERT_TRUE(entry.setMemoryOrder("NOME"));
    EXPECT_EQ(walk(entry).mid(0, 2), (QStringList { "+ MIA", "ANCONA" }));
    // A server that is not open cannot prepare an order.
    EXPECT_FALSE(DBServer().prepareMemoryOrder("NOME"));
}
