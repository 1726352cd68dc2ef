/*
 * Checks TableSalvage against table files built byte by byte. inspect must tell a table from other
 * bytes, read the record count its header states, count the whole records that follow, and call
 * the file damaged when these differ or bytes trail the end mark. mended must then write the
 * header with the whole-record count and the given date, keep the field bytes, keep only whole
 * records and end with the end mark. For anything not a table, mended gives empty bytes.
 */
#include "runtime/DbfFormat.h"
#include "runtime/TableSalvage.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>

// What the bytes of a table file say about the records it really holds, and
// the file mended to count exactly those: a byte-exact fixture of three
// records of one C 4 field (record length 5, header 65 bytes).

namespace {

const DbfFormat::Layout kLayout = DbfFormat::makeLayout({ { "NOME", 'C', 4, 0 } });

// Records go in as given, so a header count that disagrees with them is easy to build; endMark
// false ends the file on the last record byte.
QByteArray table(quint32 count, const QByteArray &records, bool endMark = true)
{
    QByteArray bytes = DbfFormat::buildHeader(kLayout, count, QDate(2020, 1, 2)) + records;
    if (endMark)
        bytes += DbfFormat::kFileEnd;
    return bytes;
}

// The '*' record still counts as whole and is kept byte for byte in the mended file.
const QByteArray kThree = QByteArray(" ANNA") + "*BICE" + " CARA";

struct SalvageCase
{
    const char *name;
    QByteArray file;
    bool isTable;
    qint64 headerCount;
    int wholeRecords;
    bool damaged;
    QByteArray mendedRecords; // what the mended file holds after its header
};

void PrintTo(const SalvageCase &c, std::ostream *os)
{
    *os << c.name;
}

class TableSalvageTest : public ::testing::TestWithParam<SalvageCase>
{
};

TEST_P(TableSalvageTest, FindsTheWholeRecordsAndMendsTheCount)
{
    const SalvageCase &c = GetParam();
    const TableSalvage::Finding f = TableSalvage::inspect(c.file);
    EXPECT_EQ(f.isTable, c.isTable) << f.error.toStdString();
    // An error text is expected exactly when the bytes are not a table.
    EXPECT_EQ(f.error.isEmpty(), c.isTable);
    EXPECT_EQ(f.damaged(), c.damaged);
    if (!c.isTable) {
        EXPECT_TRUE(TableSalvage::mended(c.file, f, QDate(2026, 5, 6)).isEmpty());
        return;
    }
    EXPECT_EQ(f.headerCount, c.headerCount);
    // In the cut case 12 record bytes follow the 65-byte header; 12 / 5 leaves 2 whole records and
    // 2 stray bytes.
    EXPECT_EQ(f.wholeRecords, c.wholeRecords);

    const QByteArray mended = TableSalvage::mended(c.file, f, QDate(2026, 5, 6));
    const int head = kLayout.headerLength;
    // The mended file is header, whole records and one end-mark byte: for the cut case 65 + 10 + 1
    // = 76.
    ASSERT_EQ(mended.size(), head + c.mendedRecords.size() + 1);
    EXPECT_EQ(qFromLittleEndian<quint32>(mended.constData() + 4), quint32(c.wholeRecords));
    EXPECT_EQ(mended.mid(1, 3), QByteArray("\x7e\x05\x06", 3)); // 2026-05-06 (year - 1900)
    EXPECT_EQ(mended.mid(8, head - 8), c.file.mid(8, head - 8)); // the fields as they were
    EXPECT_EQ(mended.mid(head, c.mendedRecords.size()), c.mendedRecords);
    EXPECT_EQ(mended.back(), DbfFormat::kFileEnd);
    // Inspecting the mended bytes again must find them sound, with the same record count.
    const TableSalvage::Finding again = TableSalvage::inspect(mended);
    EXPECT_FALSE(again.damaged());
    EXPECT_EQ(again.wholeRecords, c.wholeRecords);
}

INSTANTIATE_TEST_SUITE_P(Files, TableSalvageTest,
    ::testing::Values(SalvageCase { "sound", table(3, kThree), true, 3, 3, false, kThree },
        SalvageCase {
            "sound without end mark", table(3, kThree, false), true, 3, 3, false, kThree },
        SalvageCase { "count too small", table(1, kThree), true, 1, 3, true, kThree },
        SalvageCase { "count too large", table(7, kThree), true, 7, 3, true, kThree },
        SalvageCase { "cut in the third record", table(3, kThree).left(65 + 12), true, 3, 2, true,
            kThree.left(10) },
        SalvageCase { "header only", table(3, {}, false), true, 3, 0, true, {} },
        SalvageCase { "count near the 32-bit limit", table(0xFFFFFFFFu, kThree), true, 0xFFFFFFFFll,
            3, true, kThree },
        SalvageCase {
            "junk after the end mark", table(3, kThree) + "xxxxxxxx", true, 3, 3, true, kThree },
        SalvageCase {
            "text", QByteArray("nessuna tabella qui, solo testo lungo"), false, 0, 0, false, {} },
        SalvageCase {
            "shorter than a header's start", QByteArray("\x03\x01", 2), false, 0, 0, false, {} },
        SalvageCase {
            "header longer than the file", table(3, kThree).left(40), false, 0, 0, false, {} }),
    [](const ::testing::TestParamInfo<SalvageCase> &info) {
        std::string name = info.param.name;
        for (char &ch : name) {
            // isalnum on a negative char is undefined, so each byte is cast to unsigned char
            // first; gtest only accepts letters, digits and underscores in test names.
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

} // namespace
