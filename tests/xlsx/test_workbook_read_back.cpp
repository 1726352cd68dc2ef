// The workbook read back before the export says it is saved: a table of
// damaged workbooks, each built here byte by byte as a zip of a few parts,
// each refused for its own fault; the same workbook sound, and one written
// by libxlsxwriter itself, taken.
#include "FileBytes.h"
#include "TempFolder.h"

#include "xlsx/WorkbookReadBack.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <xlsxwriter.h>
#include <zlib.h>

namespace {

// Appends the low 16 bits little-endian, as zip fields are stored, and drops any higher bits. For
// example, 0x1234 gives the bytes 0x34 then 0x12.
void putU16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8 & 0xff));
}

// Writes the low half first, so the signature 0x04034b50 lands in the file as 50 4b 03 04.
void putU32(QByteArray &out, quint32 value)
{
    putU16(out, value & 0xffff);
    putU16(out, value >> 16);
}

// Negative window bits make zlib write a raw deflate stream with no zlib header or trailer, which
// is the form a zip entry holds. The buffer is sized by deflateBound, so one Z_FINISH call must
// finish the stream. Failures are reported through EXPECT and do not stop the test.
QByteArray rawDeflate(const QByteArray &data)
{
    z_stream stream {};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// This is the CRC-32 that zip headers carry, computed from a starting value of 0 over the unpacked
// content.
quint32 crcOf(const QByteArray &data)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

// The size an entry gives for its part.
enum class SizeGiven {
    // The entry gives the content's real length.
    True,
    OneMore,
    PastInflationBound, // more than its packed bytes could ever give
    Largest,
};

// One part of the workbook, and how its entry lies about it.
struct Part
{
    QByteArray name;
    QByteArray content;
    int method = 8; // 8 deflated, 0 stored
    quint32 crcAdded = 0; // to the checksum both headers give
    SizeGiven size = SizeGiven::True;
    // These bytes are dropped from the end of the written data, while both headers still give the
    // full packed size.
    qsizetype packedBytesLost = 0; // missing from the file, the entry giving them all
    qsizetype localHeaderMovedBy = 0; // the directory's offset of the entry's header, moved
    QByteArray nameInLocalHeader; // when not the part's own
    // Changing this breaks only the local header; the directory keeps its own signature.
    quint32 localSignature = 0x04034b50;
    QByteArray packedAfterTheStream; // counted in its packed size
};

// Every field is read by zipOf, and the defaults give a sound zip.
struct Workbook
{
    QList<Part> parts;
    QByteArray comment; // declared by the end record
    QByteArray trailing; // after the end record and its comment, not declared
    qsizetype directoryBytesLost = 0; // from the directory's tail, the end record as written
    int partsCountedMore = 0; // by the end record, beyond the entries the directory holds
    int directorySizeAdded = 0; // to the size the end record gives
    qsizetype fileCutAt = -1; // the whole file cut there
};

// Forty rows of the same shape compress well, so the sheet's packed stream is much shorter than
// its content. Each cell's value is r times 12.5; row 3 holds 37.5.
QByteArray sheetXml()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                     "main\"><sheetData>";
    for (int r = 1; r <= 40; ++r)
        xml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r)
            + "\"><v>" + QByteArray::number(r * 12.5) + "</v></c></row>";
    return xml + "</sheetData></worksheet>";
}

// The method defaults to 8, so callers pass 0 only for stored parts.
Part part(const QByteArray &name, const QByteArray &content, int method = 8)
{
    Part made;
    made.name = name;
    made.content = content;
    made.method = method;
    return made;
}

// A small workbook's parts: XML parts deflated, and a stored picture.
Workbook soundWorkbook()
{
    // The order of the parts matters. sheet() and picture() return parts 2 and 3, and some damages
    // reach parts[0] and parts[1] directly.
    Workbook book;
    book.parts.append(part("[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
        "Extension=\"xml\" ContentType=\"application/xml\"/></Types>"));
    book.parts.append(part("_rels/.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"));
    book.parts.append(part("xl/worksheets/sheet1.xml", sheetXml()));
    QByteArray picture;
    // The picture is 300 bytes of i*7 mod 256. Because it is stored with method 0, its packed
    // bytes are exactly its content.
    for (int i = 0; i < 300; ++i)
        picture.append(char(i * 7 % 256));
    book.parts.append(part("xl/media/image1.png", picture, 0));
    return book;
}

// Index 2 is the sheet only while soundWorkbook's order holds.
Part &sheet(Workbook &book)
{
    return book.parts[2];
}

Part &picture(Workbook &book)
{
    return book.parts[3];
}

// The workbook's zip, byte by byte: each part's header and data, then the
// directory and its end record.
QByteArray zipOf(const Workbook &book)
{
    QByteArray file;
    QByteArray directory;
    for (const Part &part : book.parts) {
        // Bytes in packedAfterTheStream follow the deflate stream's end. They are counted in the
        // packed size but are no part of the stream.
        const QByteArray packed = (part.method == 8 ? rawDeflate(part.content) : part.content)
            + part.packedAfterTheStream;
        // The addition wraps modulo 2^32, so adding 0x80000000 flips only the top bit of the
        // checksum.
        const quint32 crc = crcOf(part.content) + part.crcAdded;
        quint32 size = quint32(part.content.size());
        switch (part.size) {
        case SizeGiven::True:
            break;
        case SizeGiven::OneMore:
            ++size;
            break;
        case SizeGiven::PastInflationBound:
            // This size goes past what deflate can expand a stream to, at most about 1032 bytes
            // per packed byte. For a 500-byte packed stream it gives 516065.
            size = quint32(packed.size()) * 1032 + 65;
            break;
        case SizeGiven::Largest:
            size = 0xffffffff;
            break;
        }
        // The offset is taken before the header is written, so it points at the header's
        // signature.
        const quint32 local = quint32(file.size());
        // Both headers give the same: version 2.0, no flags, a fixed date.
        QByteArray common;
        // The fields are: version needed, flags, method, time and date. The directory places these
        // same bytes after its own version-made-by field.
        putU16(common, 20);
        putU16(common, 0);
        putU16(common, quint32(part.method));
        putU16(common, 0);
        putU16(common, 0x5a21);
        putU32(common, crc);
        // The packed size comes from the full packed bytes, before packedBytesLost is removed.
        putU32(common, quint32(packed.size()));
        putU32(common, size);
        // The name length always comes from the part's own name. A different local name stays
        // readable only if it has the same length, as sheet2 does next to sheet1.
        putU16(common, quint32(part.name.size()));
        putU16(common, 0);

        putU32(file, part.localSignature);
        // Cutting the packed bytes here shortens only the file, while the header above still gives
        // the full size.
        file += common + (part.nameInLocalHeader.isEmpty() ? part.name : part.nameInLocalHeader)
            + packed.left(packed.size() - part.packedBytesLost);

        putU32(directory, 0x02014b50);
        putU16(directory, 20);
        directory += common;
        putU16(directory, 0); // comment
        putU16(directory, 0); // disk
        putU16(directory, 0); // internal attributes
        putU32(directory, 0); // external attributes
        // Moving the offset by 1 makes it point one byte into the header, past the start of its
        // signature.
        putU32(directory, quint32(local + part.localHeaderMovedBy));
        directory += part.name;
    }
    // The directory is measured before directoryBytesLost is cut. In DirectoryCutShort the end
    // record therefore still gives the full size, 20 bytes more than the directory that is
    // present.
    const quint32 directoryAt = quint32(file.size());
    const quint32 directorySize = quint32(directory.size() + book.directorySizeAdded);
    file += directory.left(directory.size() - book.directoryBytesLost);
    // A count below the real number of entries, such as a partsCountedMore of -1, tells a reader
    // to stop before the last entry.
    const quint32 parts = quint32(book.parts.size() + book.partsCountedMore);
    // The end record takes 22 bytes before its comment: signature, two disk numbers, two entry
    // counts, directory size, directory offset and comment length.
    putU32(file, 0x06054b50);
    putU16(file, 0);
    putU16(file, 0);
    putU16(file, parts);
    putU16(file, parts);
    putU32(file, directorySize);
    putU32(file, directoryAt);
    putU16(file, quint32(book.comment.size()));
    // The trailing bytes are not counted in the comment length, so the record's declared extent
    // ends before the file does.
    file += book.comment + book.trailing;
    // The cut comes last, so fileCutAt 0 leaves an empty file. In FileCutInTheDirectory, cutting
    // 40 bytes removes the 22-byte end record and the directory's last 18 bytes.
    return book.fileCutAt >= 0 ? file.left(book.fileCutAt) : file;
}

// Comparing names with EXPECT_STREQ prints a readable fault on failure. "?" covers any value
// outside the listed ones.
const char *faultName(WorkbookFault fault)
{
    switch (fault) {
    case WorkbookFault::None:
        return "None";
    case WorkbookFault::NoDirectoryEnd:
        return "NoDirectoryEnd";
    case WorkbookFault::DirectoryCut:
        return "DirectoryCut";
    case WorkbookFault::NoParts:
        return "NoParts";
    case WorkbookFault::LocalHeaderBroken:
        return "LocalHeaderBroken";
    case WorkbookFault::PartCut:
        return "PartCut";
    case WorkbookFault::PartTooLarge:
        return "PartTooLarge";
    case WorkbookFault::PartWrongSize:
        return "PartWrongSize";
    case WorkbookFault::UnknownMethod:
        return "UnknownMethod";
    case WorkbookFault::ChecksumWrong:
        return "ChecksumWrong";
    case WorkbookFault::XmlCut:
        return "XmlCut";
    }
    return "?";
}

struct ReadBackOf
{
    ReadBack readBack;
    WorkbookFault fault;
    int errnum;
};

// readBack takes the function's return value, and errnum and fault take whatever it leaves through
// the pointers. The path is passed in the local 8-bit encoding.
ReadBackOf readBackOf(const QString &path)
{
    ReadBackOf found { ReadBack::Whole, WorkbookFault::None, 0 };
    found.readBack = readWorkbookBack(QFile::encodeName(path), &found.errnum, &found.fault);
    return found;
}

// Each id becomes the name of the test instance, so ids must be unique and valid as test names.
struct Damage
{
    const char *id;
    void (*damage)(Workbook &book);
    WorkbookFault fault; // None: the workbook is sound
};

// Printing only the id keeps gtest from dumping the struct's bytes and function pointer.
void PrintTo(const Damage &c, std::ostream *os)
{
    *os << c.id;
}

class WorkbookReadBackTest : public ::testing::TestWithParam<Damage>
{
protected:
    // Every call in a test writes the same file name, so a later write replaces the earlier file.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("bilancio.xlsx"));
        writeFileBytes(path, bytes);
        return path;
    }

    TempFolder m_dir;
};

} // namespace

// The sound workbook is damaged in place, zipped and read back. Whole is expected only when no
// fault is; otherwise the result is Incomplete and must name the expected fault.
TEST_P(WorkbookReadBackTest, EachDamageIsRefusedForItsFault)
{
    Workbook book = soundWorkbook();
    GetParam().damage(book);
    const ReadBackOf found = readBackOf(write(zipOf(book)));
    const WorkbookFault expected = GetParam().fault;
    EXPECT_EQ(
        found.readBack, expected == WorkbookFault::None ? ReadBack::Whole : ReadBack::Incomplete);
    EXPECT_STREQ(faultName(found.fault), faultName(expected));
}

// The name generator turns each Damage's id into its test name.
INSTANTIATE_TEST_SUITE_P(WorkbookReadBack, WorkbookReadBackTest,
    ::testing::Values(Damage { "Sound", [](Workbook &) {}, WorkbookFault::None },
        Damage { "SoundWithItsComment",
            [](Workbook &book) {
                // A comment may hold the end record's own signature.
                book.comment = QByteArray("scritto da un test PK\x05\x06", 23)
                    + QByteArray(18, '\0') + "fine";
            },
            WorkbookFault::None },
        Damage { "EntryCutShort", [](Workbook &book) { sheet(book).packedBytesLost = 10; },
            WorkbookFault::PartCut },
        Damage { "StoredEntryCutShort", [](Workbook &book) { picture(book).packedBytesLost = 1; },
            WorkbookFault::PartCut },
        Damage { "ChecksumWrongSizeRight", [](Workbook &book) { sheet(book).crcAdded = 1; },
            WorkbookFault::ChecksumWrong },
        Damage { "StoredChecksumWrongSizeRight",
            [](Workbook &book) { picture(book).crcAdded = 0x80000000; },
            WorkbookFault::ChecksumWrong },
        Damage { "XmlCutMidElement",
            [](Workbook &book) {
                QByteArray &xml = sheet(book).content;
                // Adding 7 keeps "<row r=", so the XML ends inside a start tag, just before the
                // quote.
                xml.truncate(xml.indexOf("<row r=\"3\"") + 7);
            },
            WorkbookFault::XmlCut },
        Damage { "XmlOfNothing", [](Workbook &book) { book.parts[1].content.clear(); },
            WorkbookFault::XmlCut },
        Damage { "SizePastTheInflationBound",
            [](Workbook &book) { sheet(book).size = SizeGiven::PastInflationBound; },
            WorkbookFault::PartTooLarge },
        Damage { "SizeTheLargest", [](Workbook &book) { sheet(book).size = SizeGiven::Largest; },
            WorkbookFault::PartTooLarge },
        Damage { "SizeOneMore", [](Workbook &book) { sheet(book).size = SizeGiven::OneMore; },
            WorkbookFault::PartWrongSize },
        Damage { "StoredSizeOneMore",
            [](Workbook &book) { picture(book).size = SizeGiven::OneMore; },
            WorkbookFault::PartWrongSize },
        Damage { "UnknownMethod", [](Workbook &book) { book.parts[0].method = 12; },
            WorkbookFault::UnknownMethod },
        Damage { "LocalHeaderMissed", [](Workbook &book) { sheet(book).localHeaderMovedBy = 1; },
            WorkbookFault::LocalHeaderBroken },
        Damage { "LocalHeaderWithoutItsSignature",
            [](Workbook &book) { sheet(book).localSignature = 0x04034b51; },
            WorkbookFault::LocalHeaderBroken },
        Damage { "PackedBytesAfterTheStream",
            [](Workbook &book) { sheet(book).packedAfterTheStream = "PK"; },
            WorkbookFault::PartWrongSize },
        Damage { "LocalHeaderOfAnotherPart",
            [](Workbook &book) { sheet(book).nameInLocalHeader = "xl/worksheets/sheet2.xml"; },
            WorkbookFault::LocalHeaderBroken },
        Damage { "CommentNotDeclared",
            [](Workbook &book) { book.trailing = "commento dopo la directory"; },
            WorkbookFault::NoDirectoryEnd },
        Damage { "OldDirectoryEndAfterTheNew",
            [](Workbook &book) {
                // What a workbook written over a longer one without
                // truncating it would leave: the old end record last, its
                // directory no longer before it.
                Workbook old = soundWorkbook();
                // The old workbook has a fifth part, so its directory is longer. The offset and
                // size in its end record do not match the new file's layout.
                old.parts.append(old.parts[2]);
                old.parts.last().name = "xl/worksheets/sheet2.xml";
                // The old zip has no comment, so its last 22 bytes are exactly its end record,
                // placed after the new record as undeclared trailing bytes.
                book.trailing = zipOf(old).right(22);
            },
            WorkbookFault::DirectoryCut },
        Damage { "DirectoryCutShort", [](Workbook &book) { book.directoryBytesLost = 20; },
            WorkbookFault::DirectoryCut },
        Damage { "DirectoryOneEntryShort", [](Workbook &book) { book.partsCountedMore = 1; },
            WorkbookFault::DirectoryCut },
        Damage { "DirectoryOneEntryMore", [](Workbook &book) { book.partsCountedMore = -1; },
            WorkbookFault::DirectoryCut },
        Damage { "DirectorySizeWrong", [](Workbook &book) { book.directorySizeAdded = 1; },
            WorkbookFault::DirectoryCut },
        Damage { "NoParts", [](Workbook &book) { book.parts.clear(); }, WorkbookFault::NoParts },
        Damage { "FileCutInTheDirectory",
            [](Workbook &book) { book.fileCutAt = zipOf(book).size() - 40; },
            WorkbookFault::NoDirectoryEnd },
        Damage { "FileCutInAPart", [](Workbook &book) { book.fileCutAt = 200; },
            WorkbookFault::NoDirectoryEnd },
        Damage { "EmptyFile", [](Workbook &book) { book.fileCutAt = 0; },
            WorkbookFault::NoDirectoryEnd }),
    [](const ::testing::TestParamInfo<Damage> &info) { return std::string(info.param.id); });

TEST_F(WorkbookReadBackTest, AWorkbookLibxlsxwriterWroteIsWhole)
{
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("scritto.xlsx")));
    // This writes a real workbook to its own file, apart from bilancio.xlsx.
    lxw_workbook *workbook = workbook_new(path.constData());
    ASSERT_NE(workbook, nullptr);
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, nullptr);
    ASSERT_NE(worksheet, nullptr);
    ASSERT_EQ(worksheet_write_string(worksheet, 0, 0, "PREC", nullptr), LXW_NO_ERROR);
    // Together with the string at A1, this fills 201 cells of column A; row r holds r times 0.5.
    for (lxw_row_t r = 1; r <= 200; ++r)
        ASSERT_EQ(worksheet_write_number(worksheet, r, 0, r * 0.5, nullptr), LXW_NO_ERROR);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

    const ReadBackOf found = readBackOf(QFile::decodeName(path));
    EXPECT_EQ(found.readBack, ReadBack::Whole);
    EXPECT_STREQ(faultName(found.fault), "None");

    // The same bytes one short, or with one more, are not.
    const QByteArray bytes = readFileBytes(QFile::decodeName(path));
    // Checking the size first ensures there is a real zip to damage. A smaller result would mean
    // libxlsxwriter wrote something unexpected.
    ASSERT_GT(bytes.size(), 1000);
    // Dropping the last byte cuts into the end record. Adding one zero byte leaves an undeclared
    // byte after it, as in CommentNotDeclared. Both must give NoDirectoryEnd.
    for (const QByteArray &damaged : { bytes.left(bytes.size() - 1), bytes + '\0' }) {
        const ReadBackOf cut = readBackOf(write(damaged));
        EXPECT_EQ(cut.readBack, ReadBack::Incomplete);
        EXPECT_STREQ(faultName(cut.fault), "NoDirectoryEnd");
    }
}

TEST_F(WorkbookReadBackTest, AFileThatCannotBeReadSaysWhy)
{
    // The file is never created, so opening it must fail. The errno is reported through errnum,
    // not as a fault.
    const ReadBackOf found = readBackOf(m_dir.filePath(QStringLiteral("manca.xlsx")));
    EXPECT_EQ(found.readBack, ReadBack::Unreadable);
    EXPECT_EQ(found.errnum, ENOENT);
}
